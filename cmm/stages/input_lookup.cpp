#include "cmm/stages/input_lookup.h"

#include <algorithm>
#include <functional>

#include "base/util/arithmetic.h"

namespace kova::cmm {
namespace {

constexpr int32_t MAX_NODES = 256;
constexpr int32_t NEAREST_UNITS_PER_CELL = 255;

// The source level of each node of an axis, from 0 to `top`; empty when they do not rise.
std::vector<int32_t> NodeLevels(const GridDescription& grid, size_t axis, double scale, int32_t top) {
    const int32_t points = grid.grid_points[axis];
    if (points > MAX_NODES) return {};
    const bool byte_grid = std::holds_alternative<std::span<const uint8_t>>(grid.entries);
    const double spacing = PowerOfTwo(byte_grid ? 8 : TABLE_BITS) / (points - 1);

    std::vector<int32_t> levels(points);
    for (int32_t node = 1; node < points - 1; ++node) {
        const int32_t position =
            grid.node_positions.empty() ? SaturatingCast(spacing * node) : grid.node_positions[axis][node];
        levels[node] = SaturatingCast(position * scale + 0.5);
    }
    // A last node on the level of the one before it is never reached, and does no harm.
    levels.pop_back();
    if (std::ranges::adjacent_find(levels, std::greater_equal{}) != levels.end() || levels.back() > top) return {};
    if (levels.back() < top) levels.push_back(top);
    return levels;
}

std::vector<uint32_t> FillNearestLookup(const std::vector<int32_t>& levels) {
    std::vector<uint32_t> table(levels.back() + 1);
    for (size_t cell = 0; cell + 1 < levels.size(); ++cell) {
        const int32_t width = levels[cell + 1] - levels[cell];
        for (int32_t step = 0; step <= width; ++step)
            table[levels[cell] + step] =
                static_cast<uint32_t>(cell) * NEAREST_UNITS_PER_CELL + step * NEAREST_UNITS_PER_CELL / width;
    }
    return table;
}

// Each cell overwrites the far end of the one before it, so only the last node is reached with a full fraction.
std::vector<CellPosition> FillCellLookup(const std::vector<int32_t>& levels) {
    const int32_t top = levels.back();
    std::vector<CellPosition> table(top + 1);
    for (size_t cell = 0; cell + 1 < levels.size(); ++cell) {
        const int32_t width = levels[cell + 1] - levels[cell];
        for (int32_t step = 0; step <= width; ++step)
            table[levels[cell] + step] = {static_cast<uint16_t>(cell),
                                          static_cast<uint16_t>(static_cast<double>(step) / width * top + 0.5)};
    }
    return table;
}

}  // namespace

std::optional<InputLookup> BuildInputLookupTables(const GridDescription& grid, int32_t source_bits) {
    InputLookup lookup;
    if (grid.grid_points.size() == 1 && grid.grid_points[0] == int64_t{1} << source_bits) return lookup;

    const bool nearest = grid.method == GridMethod::Nearest;
    const double scale = nearest ? 1.0 / 256 : PowerOfTwo(source_bits) / PowerOfTwo(grid.node_bits);
    const int32_t top = nearest || source_bits <= 8 ? UINT8_MAX : UINT16_MAX;
    for (size_t axis = 0; axis < grid.grid_points.size(); ++axis) {
        const std::vector<int32_t> levels = NodeLevels(grid, axis, scale, top);
        if (levels.empty()) return std::nullopt;
        if (nearest) {
            lookup.nearest.push_back(FillNearestLookup(levels));
        } else {
            lookup.cells.push_back(FillCellLookup(levels));
        }
    }
    return lookup;
}

}  // namespace kova::cmm
