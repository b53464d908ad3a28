#include "cmm/transform/sampling/gray_axis.h"

#include "base/util/arithmetic.h"
#include "cmm/icc/maths/grid_layout.h"

namespace kova::cmm {
namespace {

constexpr size_t CHANNELS = 3;

using Rgb = std::array<int32_t, CHANNELS>;
using CellColours = std::array<Rgb, 1 << CHANNELS>;

// The three corners at the same distance from the cell's first, which weigh the same for a gray input.
using CornerGroup = std::array<int, 3>;
constexpr std::array<CornerGroup, 2> CORNER_GROUPS = {{{1, 2, 4}, {3, 5, 6}}};

Rgb ReadNode(const ColourGrid& grid, int32_t offset) {
    const int32_t shift = grid.format == EntryFormat::Byte ? 0 : 8;
    return {grid.entries[offset] >> shift, grid.entries[offset + 1] >> shift, grid.entries[offset + 2] >> shift};
}

void WriteNode(ColourGrid& grid, int32_t offset, const Rgb& colour) {
    for (const int32_t value : colour)
        grid.entries[offset++] = grid.format == EntryFormat::Byte ? value
                                 : value == UINT8_MAX             ? TABLE_MAX
                                                                  : value * 256;
}

// Takes `excess` off the group's sum: evenly, and the remainder from the corner that strays furthest that way.
void SpreadCorrection(CellColours& cell, const CornerGroup& group, size_t channel, int32_t excess) {
    for (const int corner : group) cell[corner][channel] -= excess / 3;
    const auto deviation = [&](int corner) {
        return cell[corner >> channel & 1 ? FAR_CUBE_CORNER : 0][channel] - cell[corner][channel];
    };
    const int32_t remainder = excess % 3;
    const int corner = remainder < 0 ? std::ranges::max(group, {}, deviation) : std::ranges::min(group, {}, deviation);
    cell[corner][channel] -= remainder;
}

// What a corner has beyond the byte range goes to the first other corner that has room for it.
void RepairRange(CellColours& cell, const CornerGroup& group, size_t channel) {
    for (const int corner : group) {
        int32_t& value = cell[corner][channel];
        const int32_t overflow = value - std::clamp(value, 0, UINT8_MAX);
        if (overflow == 0) continue;
        value -= overflow;
        const auto receiver = std::ranges::find_if(group, [&](int other) {
            const int32_t sum = cell[other][channel] + overflow;
            return other != corner && (overflow < 0 ? sum > 0 : sum <= UINT8_MAX);
        });
        if (receiver != group.end()) cell[*receiver][channel] += overflow;
    }
}

void NeutraliseGroup(CellColours& cell, const CornerGroup& group) {
    Rgb sums{};
    for (const int corner : group)
        for (size_t channel = 0; channel < CHANNELS; ++channel) sums[channel] += cell[corner][channel];
    const int32_t mean = SaturatingCast((sums[0] + sums[1] + sums[2]) / 3.0 + 0.5);
    for (size_t channel = 0; channel < CHANNELS; ++channel) {
        SpreadCorrection(cell, group, channel, sums[channel] - mean);
        RepairRange(cell, group, channel);
    }
}

}  // namespace

void NeutraliseGrayAxis(ColourGrid& grid) {
    const std::vector<int32_t> corners = BuildCornerOffsets(NodeStrides(grid.points, CHANNELS));
    const int32_t diagonal_step = corners[FAR_CUBE_CORNER];
    const int32_t points = std::ranges::min(grid.points);
    for (int32_t i = 0; i < points; ++i) {
        const auto [r, g, b] = ReadNode(grid, i * diagonal_step);
        if (r != g || g != b) return;
    }

    for (int32_t i = 0; i + 1 < points; ++i) {
        CellColours cell;
        for (size_t corner = 0; corner < cell.size(); ++corner)
            cell[corner] = ReadNode(grid, i * diagonal_step + corners[corner]);
        for (const CornerGroup& group : CORNER_GROUPS) NeutraliseGroup(cell, group);
        for (size_t corner = 0; corner < cell.size(); ++corner)
            WriteNode(grid, i * diagonal_step + corners[corner], cell[corner]);
    }
}

}  // namespace kova::cmm
