#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace kova::halftone {

// The resolution of a table's levels and values.
enum class LutDepth : int32_t {
    Bytes = 1,  // 8-bit levels and ink values
    Words = 2,  // levels times 256, and ink amounts
};

// What an 8-bit input level counts on the scale of a depth.
constexpr uint32_t LevelUnit(LutDepth depth) {
    return depth == LutDepth::Bytes ? 1 : 256;
}

// The highest level, and full ink.
constexpr uint32_t TopValue(LutDepth depth) {
    return 255 * LevelUnit(depth);
}

// In percent.
constexpr bool IsInputGamma(int32_t gamma) {
    return gamma >= 50 && gamma <= 300;
}

// The index of node (i, i, i) in a grid of three axes.
constexpr size_t DiagonalNode(size_t i, size_t nodes_per_axis) {
    return (i * nodes_per_axis + i) * nodes_per_axis + i;
}

// A place between the levels `lower` and `lower + 1` of a table.
struct LevelCell {
    uint32_t lower;
    uint32_t offset;
    uint32_t size;

    uint32_t Blend(uint64_t at_lower, uint64_t at_upper) const {
        return static_cast<uint32_t>((at_lower * (size - offset) + at_upper * offset) / size);
    }
};

// A grid or a gray axis of a colour set while job start works on it: one row of inks, in LUT order, for each node.
struct LevelTable {
    LutDepth depth = LutDepth::Bytes;
    int dimension = 1;
    int ink_count = 0;
    int32_t gamma = 0;             // of the input that it was made for
    std::vector<uint32_t> levels;  // of the nodes along an axis: at least two, from 0 to TopValue, never falling
    std::vector<uint16_t> values;  // the first axis varies slowest

    int LevelCount() const { return static_cast<int>(levels.size()); }
    size_t RowCount() const { return values.size() / ink_count; }
    std::span<uint16_t> Row(size_t row) { return std::span(values).subspan(row * ink_count, ink_count); }
    std::span<const uint16_t> Row(size_t row) const { return std::span(values).subspan(row * ink_count, ink_count); }

    // The first cell that reaches a level. It is without extent only when the table begins with two zeros.
    LevelCell FindCell(uint32_t level) const {
        const auto upper = std::lower_bound(levels.begin() + 1, levels.end() - 1, level);
        const auto lower = upper - 1;
        return {static_cast<uint32_t>(lower - levels.begin()), level - *lower, *upper - *lower};
    }
};

}  // namespace kova::halftone
