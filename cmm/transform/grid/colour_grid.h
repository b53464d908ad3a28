#pragma once

#include <cstdint>
#include <vector>

#include "cmm/icc/maths/fixed_point.h"

namespace kova::cmm {

// The range that a grid's entries were stored in. It chooses clamps and roundings; in memory every entry has 32 bits.
enum class EntryFormat : int32_t { Byte, Word, Int32 };

// Colours at the nodes of a grid, laid out as grid_layout.h describes. Every axis has at least two points.
struct ColourGrid {
    std::vector<int32_t> points;  // one count for each input
    int32_t outputs = 0;
    std::vector<int32_t> entries;
    EntryFormat format = EntryFormat::Int32;
    int32_t value_bits = TABLE_BITS;
    // Only for EntryFormat::Byte: the 8-bit position of every node of every axis. Empty for even spacing.
    std::vector<std::vector<int32_t>> node_positions;
};

// A sampled chain of operations.
struct CmmGrid : ColourGrid {
    SpaceId input_space = SpaceId::Rgb;
    SpaceId output_space = SpaceId::Rgb;
    // CMYK outputs close to the black axis, when they were asked for; the axes are BLACK_RAMP_POINTS.
    std::vector<int32_t> black_ramp;
};

// C, M and Y at 0 and 1/16, K in sixteenths.
inline constexpr std::array<int32_t, 4> BLACK_RAMP_POINTS = {2, 2, 2, 17};

}  // namespace kova::cmm
