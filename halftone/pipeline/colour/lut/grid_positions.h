// Where the nodes of a colour grid lie on an input axis, and the tables that turn an input level into a place between
// two of them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "halftone/pipeline/colour/conversion_model.h"

namespace kova::halftone {

// For each 8-bit input level: the index of the node at or below it, followed by some fraction bits.
using CoordinateTable = std::array<uint32_t, 256>;

inline constexpr int RESOURCE_FRACTION_BITS = 7;
inline constexpr int DENSE_FRACTION_BITS = 8;
// Both tables of a 16-bit grid, whose node levels run from 0 to 65280.
inline constexpr int WIDE_FRACTION_BITS = 16;

// The input levels of the nodes of a dense grid.
using GridNodePositions = std::span<const uint8_t>;

// For RGB with 32 or 64 nodes, CMYK with 32 and gray with 256. Empty for any other combination.
GridNodePositions GetGridNodePositions(int nodes, LutKind kind);

// The same, as levels on a scale on which an input level counts `level_unit`.
std::vector<uint32_t> GetGridNodeLevels(int nodes, LutKind kind, uint32_t level_unit = 1);

// `levels` never falls. Input level x stands at `level_unit` times x on their scale. The first form rounds a fraction
// to the nearest and serves interpolation; the second rounds it up and serves the dithered look-up.
CoordinateTable BuildResourceCoordinates(std::span<const uint32_t> levels, uint32_t level_unit = 1,
                                         int fraction_bits = RESOURCE_FRACTION_BITS);
CoordinateTable BuildDenseCoordinates(std::span<const uint32_t> levels, uint32_t level_unit = 1,
                                      int fraction_bits = DENSE_FRACTION_BITS);

// The coordinate of a 16-bit level, interpolated between the two entries around it.
constexpr uint32_t CoordinateOfWideLevel(const CoordinateTable& table, uint32_t level) {
    const uint32_t entry = level >> 8;
    if (entry >= table.size() - 1) return table.back();
    return table[entry] + ((table[entry + 1] - table[entry]) * (level & 0xFF) >> 8);
}

}  // namespace kova::halftone
