// Multilinear interpolation of grids whose axes all have the same number of evenly spaced points. Negative inputs
// count as 0.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "cmm/transform/grid/colour_grid.h"

namespace kova::cmm {

using Cmyk = std::array<int32_t, 4>;

bool HasShape(const ColourGrid& grid, size_t inputs, int32_t outputs);
bool HasEqualAxes(const ColourGrid& grid);

// What the fixed-point interpolators need of a grid with four equal axes, worked out once. It borrows the entries.
struct CornerOffsetTable {
    const int32_t* entries = nullptr;
    int32_t points = 0;
    std::array<int32_t, 4> strides{};
    std::array<int32_t, 16> corners{};
};

CornerOffsetTable BuildCornerOffsetTable(const ColourGrid& grid);

// 65536 is the last node. The corner weights are truncated, so they can sum to a little less than 1.
std::array<int32_t, 3> InterpolateGrid4to3Fixed(const CornerOffsetTable& table, const Cmyk& input);
Cmyk InterpolateGrid4to4Fixed(const CornerOffsetTable& table, const Cmyk& input);

// 32768 is the last entry.
int32_t InterpolateCurveFixed(std::span<const int32_t> table, int32_t input);

// Both sides run from 0 to 1. False, with nothing written, unless the grid has as many inputs and outputs as the two
// spans, and three or four of each.
bool InterpolateGridDouble(const ColourGrid& grid, std::span<const double> input, std::span<double> output);

}  // namespace kova::cmm
