// Screening by patterns: every cell of the screen has, for each range of input levels, one pattern that says which of
// its pixels print a large, medium or small dot. The engine has no kernel for these; they go into the ABR tables.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "halftone/pipeline/colour/tone/double_gamma.h"
#include "halftone/pipeline/stage/halftone_curves.h"
#include "halftone/pipeline/stage/screen_tables.h"

namespace kova::halftone {

struct DotLevelTable {
    ScreenDescriptor::Geometry geometry;
    int32_t entries_per_cell;  // 32 or 64

    // For each cell, `entries_per_cell` of each: the levels up to a bound, and above the one before it, print the
    // pattern with that index. The last bound in use is 255; the entries behind it are 0.
    std::span<const uint8_t> bounds;
    std::span<const uint16_t> pattern_indexes;

    // 256 for cells of 8 pixels, 1024 for 16. Bits 2r and 2r + 1 hold the dot code of the pixel with rank r.
    std::span<const uint32_t> patterns;

    // For each cell, 8 bytes little-endian: the ranks of its pixels at 3 or 4 bits each, the first lowest.
    std::span<const uint8_t> rank_patterns;
};

// By colour-code index. Planes with the same screen element and dots share a table.
using DotLevelTables = std::array<const DotLevelTable*, MAX_INKS>;

// Lives in the pool. There is one screen row, which serves every row number.
struct DotLevelTableSet {
    DotLevelTables tables{};
    int32_t built_count = 0;

    const DotLevelTables* GetDotLevelTables(int32_t row) const { return row >= 0 ? &tables : nullptr; }
};

enum class DotLevelLayout { ByCellSize = 1, Entries32 = 2, Entries64 = 3 };

// `gamma` is that of the group's colour table, null when it has none. With `tone_mapping` the dot tables go through
// their tone curves first. Null when the screens lack descriptors, have several rows or need too many entries.
const DotLevelTableSet* CreateDotLevelTableSet(const GammaTables* gamma, const HalftoneCurves& curves,
                                               const ScreenTables& screens, DotLevelLayout layout, bool tone_mapping,
                                               const InkSetList& ink_set, MemoryPool& pool);

}  // namespace kova::halftone
