// The kernel and the running error of one plane that is halftoned by error diffusion. Lines carry their error on only
// while they follow each other; any other line starts from noise.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "halftone/pipeline/stage/diffusion_kernels.h"
#include "halftone/pipeline/stage/dot_size_table.h"
#include "halftone/pipeline/stage/noise_rows.h"

namespace kova::halftone {

// None for a ratio of resolutions that has no filter, or a bit code other than 1 and 2.
std::optional<ErrorDiffusionKernel> SelectDiffusionKernel(const NqmHalftone& halftone, int level_mode);

// Lives in the pool.
class ErrorDiffusionMethod {
public:
    ErrorDiffusionMethod(ErrorDiffusionKernel kernel, int32_t padded_width, int32_t colour_code, MemoryPool& pool)
        : m_Kernel(kernel), m_Errors(padded_width, colour_code, pool) {}

    // Before the first row, and whenever the plane's level table has changed.
    void SetLevelTable(LevelTable table) { BuildDiffusionLevels(m_Kernel, table, m_Levels); }

    void ReseedMethodNoise(int32_t line) { m_Errors.FillNoiseRow(line); }

    // One line is SwitchDiffusionPasses, DiffusePass for each pass, then SetDiffusionLastLine. A pass whose row lacks
    // its dots or its ink writes nothing.
    void SwitchDiffusionPasses(int pass_count) { m_Errors.SwitchDiffusionPasses(pass_count); }
    void DiffusePass(const HalftoneRow& row, int32_t line, int pass);
    void SetDiffusionLastLine(int32_t line) { m_LastLine = line; }

private:
    int32_t* GetNoiseRow(int32_t line, int pass);

    ErrorDiffusionKernel m_Kernel;
    DiffusionLevels m_Levels;
    NoiseRows m_Errors;
    int32_t m_LastLine = -1;
};

// `tables` are the ink's, of every plane group and pass; the smallest of the first three sizes that any of them uses is
// diffused. Null when one uses none of the three, or when the job has no kernel.
ErrorDiffusionMethod* CreateErrorDiffusionMethod(const NqmHalftone& halftone, int32_t colour_code,
                                                 std::span<const DotSizeTable* const> tables, int32_t padded_width,
                                                 MemoryPool& pool);

}  // namespace kova::halftone
