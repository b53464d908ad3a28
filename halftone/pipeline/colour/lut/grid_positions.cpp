/*
 * Holds the fixed node positions of the dense grids and builds the tables that map an 8-bit input
 * level to a node index with a fraction. Both public builders share BuildCoordinates and differ
 * only in how they round. The node levels and the `level_unit` given to a builder must be on the
 * same scale, or inputs would land in the wrong cells.
 */
#include "halftone/pipeline/colour/lut/grid_positions.h"

#include <algorithm>
#include <numeric>

namespace kova::halftone {
namespace {

// Closer together towards paper white, where a step in ink shows most.
constexpr uint8_t RGB_32_POSITIONS[] = {0,   8,   17,  26,  35,  44,  53,  62,  71,  80,  89,  98,  107, 116, 125, 134,
                                        143, 152, 161, 170, 179, 188, 197, 206, 215, 224, 233, 239, 244, 248, 252, 255};
constexpr uint8_t RGB_64_POSITIONS[] = {0,   5,   10,  15,  20,  24,  28,  32,  37,  41,  45,  49,  54,  58,  62,  66,
                                        71,  75,  79,  83,  88,  92,  96,  100, 105, 109, 113, 117, 122, 126, 130, 134,
                                        139, 143, 147, 151, 156, 160, 164, 168, 173, 177, 181, 185, 190, 194, 198, 202,
                                        207, 211, 215, 219, 223, 227, 231, 234, 237, 240, 243, 246, 249, 251, 253, 255};
constexpr uint8_t CMYK_POSITIONS[] = {0,   4,   9,   15,  21,  28,  36,  44,  53,  61,  70,  78,  87,  95,  104, 112,
                                      121, 129, 138, 146, 155, 164, 173, 182, 191, 200, 209, 218, 227, 236, 245, 255};
// Each input level is a node of its own here.
constexpr auto GRAY_POSITIONS = [] {
    std::array<uint8_t, GRAY_TABLE_ROWS> positions{};
    std::iota(positions.begin(), positions.end(), uint8_t{0});
    return positions;
}();

// `rounding` gives what is added to a fraction before it is divided by the cell's size. Input levels outside the
// nodes go to the nearest one.
CoordinateTable BuildCoordinates(std::span<const uint32_t> levels, uint32_t level_unit, int fraction_bits,
                                 uint32_t (*rounding)(uint32_t cell_size)) {
    CoordinateTable table{};
    for (uint32_t input = 0; input < table.size(); ++input) {
        const uint32_t level = input * level_unit;
        // This finds the first node strictly above the level. Of several equal nodes the last one
        // therefore becomes `below`, and the cell size cannot be 0.
        const auto above = std::ranges::upper_bound(levels, level);
        if (above == levels.begin()) continue;

        const auto below = above - 1;
        table[input] = static_cast<uint32_t>(below - levels.begin()) << fraction_bits;
        // At or beyond the last node the entry is that node's index without a fraction.
        if (above == levels.end()) continue;

        const uint32_t cell_size = *above - *below;
        // With nodes at 0, 8 and 17, input 10 lies 2 into a cell of 9 behind node 1. Rounded to
        // nearest with 7 bits, that is 128 + (256 + 4) / 9 = 156; rounded up with 8 bits, 256 +
        // (512 + 8) / 9 = 313.
        table[input] += (((level - *below) << fraction_bits) + rounding(cell_size)) / cell_size;
    }
    return table;
}

}  // namespace

GridNodePositions GetGridNodePositions(int nodes, LutKind kind) {
    const auto if_sized = [&](GridNodePositions positions) {
        return std::ssize(positions) == nodes ? positions : GridNodePositions{};
    };
    switch (kind) {
        // Any count other than RGB_GRID_NODES tries the table of 32, and if_sized turns a mismatch
        // into an empty result.
        case LutKind::Rgb: return nodes == RGB_GRID_NODES ? if_sized(RGB_64_POSITIONS) : if_sized(RGB_32_POSITIONS);
        case LutKind::Cmyk: return if_sized(CMYK_POSITIONS);
        case LutKind::Gray: return if_sized(GRAY_POSITIONS);
        default: return {};
    }
}

std::vector<uint32_t> GetGridNodeLevels(int nodes, LutKind kind, uint32_t level_unit) {
    std::vector<uint32_t> levels;
    for (const uint8_t position : GetGridNodePositions(nodes, kind)) levels.push_back(position * level_unit);
    return levels;
}

CoordinateTable BuildResourceCoordinates(std::span<const uint32_t> levels, uint32_t level_unit, int fraction_bits) {
    return BuildCoordinates(levels, level_unit, fraction_bits, [](uint32_t cell_size) { return cell_size / 2; });
}

CoordinateTable BuildDenseCoordinates(std::span<const uint32_t> levels, uint32_t level_unit, int fraction_bits) {
    return BuildCoordinates(levels, level_unit, fraction_bits, [](uint32_t cell_size) { return cell_size - 1; });
}

}  // namespace kova::halftone
