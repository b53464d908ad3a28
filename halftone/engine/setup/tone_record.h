// The record of a set-up product that holds one ink's dot sizes and amounts, and what the printer needs to correct
// them.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "halftone/engine/setup/setup_writer.h"
#include "halftone/pipeline/stage/tone_curve.h"
#include "halftone/resources/hlc_table.h"
#include "halftone/resources/ink_resource.h"
#include "halftone/resources/mode_table.h"

namespace kova::halftone {

// Where the printer finds the measured density of each dot size, and how it weighs that.
struct DensityExtras {
    struct Entry {
        HlcEntry positions;
        InkSegment line{};
    };

    int32_t position_size = 0;  // in bytes
    std::array<Entry, MAX_DOT_SIZES> entries{};
};

// The resources that a job's density extras come from.
class DensitySource {
public:
    // Either resource may be null.
    DensitySource(const HlcTable* hlc_table, const InkResource* ink_resource, const ModeSelection& mode,
                  const NqmHalftone& halftone);

    // The extras of `count` dot sizes from `first` on. None unless the job has both resources and an HL<c block.
    std::optional<DensityExtras> Read(int32_t ink_code, int32_t first, int32_t count, const InkSetList& ink_set) const;

private:
    const InkResource* m_InkResource;
    std::optional<HlcBlock> m_Block;
    int32_t m_PositionSize = 0;
};

inline constexpr int32_t PLAIN_TONE_VERSION = 2;
inline constexpr int32_t EXTENDED_TONE_VERSION = 3;

struct ToneRecord {
    // What the extended version has beyond the plain one.
    struct Extension {
        bool by_level;  // a row for each level, not a column for each dot size
        bool no_extras;
        int32_t table_type;
    };

    const DotSizeTable& table;
    std::span<const DotAmounts> levels;  // the table's own, or a finer form of them
    const InkToneCurves& curves;
    std::optional<DensityExtras> densities;
    std::optional<Extension> extension;
};

// Returns the record's size.
int32_t WriteToneRecord(SetupWriter& out, uint32_t tag, const ToneRecord& record);

}  // namespace kova::halftone
