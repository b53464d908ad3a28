// How much of each dot size an ink lays down at each input level. Amounts are in 1/4080 of full coverage.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "halftone/common/ink_set_list.h"
#include "halftone/common/memory_pool.h"
#include "halftone/resources/dot_description.h"

namespace kova::halftone {

inline constexpr int32_t FULL_COVERAGE = 4080;
inline constexpr int32_t HALFTONE_LEVEL_COUNT = 256;
inline constexpr int32_t LAST_HALFTONE_LEVEL = HALFTONE_LEVEL_COUNT - 1;

// A position is a level in 8.8 fixed point.
inline constexpr int32_t POSITIONS_PER_LEVEL = 256;
inline constexpr uint32_t LAST_LEVEL_POSITION = LAST_HALFTONE_LEVEL * POSITIONS_PER_LEVEL;

struct LevelAndFraction {
    uint32_t level;
    uint32_t fraction;
};

constexpr LevelAndFraction SplitPosition(uint32_t position) {
    return {position / POSITIONS_PER_LEVEL, position % POSITIONS_PER_LEVEL};
}

// One plane prints at most three sizes. An ink with more is split between a light and a dark plane.
inline constexpr int32_t PLANE_DOT_SIZES = 3;

// One level: an amount for each size, and 0 for the sizes that the ink lacks.
using DotAmounts = std::array<uint16_t, MAX_DOT_SIZES>;

struct DotSizeTable {
    int32_t size_count = 0;
    std::array<int32_t, MAX_DOT_SIZES> sizes{};  // drop volumes; those other than 0 do not decrease
    std::array<DotAmounts, HALFTONE_LEVEL_COUNT> levels{};
    DoubleGammaPair double_gamma;  // the curve that the levels were made for
};

// By ink index, in the pool.
using DotSizeTableSet = std::span<DotSizeTable>;

// None for a description that does not fit the inks, or that covers a level more than fully.
std::optional<DotSizeTableSet> LoadDotSizeTableSet(const DotDescription& description, const InkSetList& ink_set,
                                                   EngineBuild build, MemoryPool& pool);

// Whether every ink has the same sizes in both. The amounts may differ.
bool SameDotSizeTables(std::span<const DotSizeTable> first, std::span<const DotSizeTable> second);

// Whether the sizes and all amounts are the same.
bool SameLevelRecords(const DotSizeTable& first, const DotSizeTable& second);

// Whether any level prints the size.
bool UsesDotSize(const DotSizeTable& table, int32_t size);

// The coverage of all sizes together.
int32_t TotalAmount(const DotAmounts& amounts);

// The amounts at a position; those of the last level from there on. This spreads a table over 16-bit samples.
DotAmounts AmountsAtPosition(const DotSizeTable& table, uint16_t position);

// The table as seen through a gray table, which has `row_stride` such positions for each of 256 gray levels.
DotSizeTable ResampleDotSizeTable(const DotSizeTable& table, std::span<const uint32_t> gray_table, int32_t column,
                                  int32_t row_stride);

// Twice the levels, with a new one behind each of the table's.
using UpsampledLevels = std::array<DotAmounts, 2 * HALFTONE_LEVEL_COUNT>;
UpsampledLevels UpsampleDotSizeTable(const DotSizeTable& table);

// Makes each amount that of its size and all larger ones.
void AccumulateDotSizes(DotAmounts& amounts);
void AccumulateDotSizes(DotSizeTable& table);

// Keeps the share of one plane of an ink with more than three sizes: the first three for the light plane, the others
// for the dark one. A table of fewer sizes stays as it is.
void SplitDotSizes(DotSizeTable& table, bool light);

// The first of the sizes that SplitDotSizes keeps.
constexpr int32_t FirstSizeOfPlane(int32_t size_count, bool light) {
    return size_count > PLANE_DOT_SIZES && !light ? PLANE_DOT_SIZES : 0;
}

}  // namespace kova::halftone
