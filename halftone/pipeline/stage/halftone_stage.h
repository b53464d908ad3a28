// The last step of the pixel pipeline: it turns the ink planes of one or two lines into rows of 1-bit or 2-bit dot
// codes, with a screen or by error diffusion.
//
// A job creates the stage, builds its tables as the stage asks, binds them and, for error diffusion, creates the
// methods. The stage lives in the pool and borrows the ink set and the tables. False means that a call was refused;
// the last error may then say why.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "halftone/pipeline/colour/conversion_model.h"
#include "halftone/pipeline/colour/ink_plane_buffer.h"
#include "halftone/pipeline/stage/data_shift.h"
#include "halftone/pipeline/stage/halftone_curves.h"
#include "halftone/pipeline/stage/level_table_cache.h"
#include "halftone/pipeline/stage/plane_methods.h"
#include "halftone/pipeline/stage/screen_kernels.h"
#include "halftone/pipeline/stage/screen_switch.h"
#include "halftone/pipeline/stage/screen_tables.h"

namespace kova::halftone {

class ErrorDiffusionMethod;

// The screens and dot tables of plane group 0 halftone every pixel, whatever its attribute. The curves of group 1
// only have a say in which dot size is diffused.
struct HalftoneTables {
    using PassCurves = std::array<const HalftoneCurves*, PASS_COUNT>;

    const ScreenTables* screens = nullptr;
    std::array<PassCurves, MAX_PLANE_GROUPS> curves{};  // all but [0][0] may be null
    std::span<const uint32_t> gray_table;               // with the gray model: 256 rows of a value for each LUT channel
};

enum class SwitchingChange { Create, Update };

class HalftoneStage {
public:
    HalftoneStage(const NqmHalftone& halftone, ConversionModel model, int32_t width, int sample_bytes,
                  ScreenKernel screen_kernel, const InkSetList& ink_set);

    // How the screen tables are to be built.
    ScreenBuild GetScreenBuild() const;
    // Whether every plane wants dot-level tables, and whether those are to follow the tone curves.
    bool IsMethod4Only() const;
    bool GetStageToneMappingFlag() const { return false; }

    int GetStageOutputBits() const { return BitsOfBitCode(m_Halftone.bit_per_color); }
    // The pixels of an output row, a multiple of 8.
    int32_t GetStagePaddedWidth() const { return m_PaddedWidth; }
    int32_t GetStageColourCodeCount() const { return m_InkSet->GetColourCodeCount(); }
    int32_t FindStageInkByClass(int32_t ink_code) const { return m_InkSet->FindInkIndex(ink_code); }

    // Refuses a group whose two passes have different dot sizes.
    bool BindHalftoneTables(const HalftoneTables& tables, MemoryPool& pool);

    // After binding. Fails when no plane can be diffused; a single plane that cannot fails the page instead.
    bool CreateDiffusionMethods(const InkPlaneBuffer& planes, MemoryPool& pool);

    // Both accept only "no function".
    bool SetBrsFunction(const int32_t* function);
    bool SetDataShiftFunction(const int32_t* function_pair);

    // At page start: Create, then ReseedDiffusionNoise.
    bool SetSwitchingPositions(const HtSwitch* positions, SwitchingChange change, MemoryPool& pool);
    bool ReseedDiffusionNoise();

    // Halftones the written range of one or two lines. `output_rows` holds, line after line, a row for each colour
    // code; null rows, and those without ink, are skipped. The generate flag, if any, becomes -1 on success.
    bool HalftoneBandRows(const InkPlaneBuffer& planes, uint8_t* const* output_rows, int32_t* generate_flag,
                          int32_t line_count, int32_t first_line);

private:
    // One for each colour code.
    struct Plane {
        PlaneMethod method = PlaneMethod::None;
        int32_t colour_code = -1;
        int32_t ink_index = -1;
        int32_t lut_index = -1;
        LevelTableCache levels;
        ErrorDiffusionMethod* diffusion = nullptr;
    };

    // One line of the band.
    struct Line {
        const InkPlaneBuffer& planes;
        int row;  // in the buffer
        int32_t number;
        int32_t screen_row;
    };

    std::span<Plane> Planes() { return std::span(m_Planes).first(m_InkSet->GetColourCodeCount()); }
    bool BindLevelTables(Plane& plane, std::span<const uint32_t> gray_table, MemoryPool& pool) const;
    bool CanHalftone(const Plane& plane) const;
    bool HalftonePlane(Plane& plane, const Line& line, uint8_t* const* first_pass_row, int32_t rows_per_pass);
    bool HalftonePass(Plane& plane, const HalftoneCurves& curves, const HalftoneRow& row, int32_t line, int pass) const;

    NqmHalftone m_Halftone;
    ConversionModel m_Model;
    int32_t m_PaddedWidth;
    int m_SampleBytes;
    ScreenKernel m_ScreenKernel;
    const InkSetList* m_InkSet;
    HalftoneTables m_Tables;  // no curves are missing once it is bound
    ScreenSwitchState m_Switching;
    DataShiftState m_DataShift;
    BrsSlot m_Brs;
    std::array<Plane, MAX_INKS> m_Planes;
};

// `width` is in output pixels. Null for a halftone type, bit code or sample size that has no kernel.
HalftoneStage* CreateHalftoneStage(const NqmHalftone& halftone, ConversionModel model, int32_t width, int sample_bytes,
                                   const InkSetList& ink_set, MemoryPool& pool);

}  // namespace kova::halftone
