#include "cmm/transform/grid/uniform_grid.h"

#include <functional>

#include "base/util/arithmetic.h"
#include "cmm/icc/maths/grid_layout.h"

namespace kova::cmm {
namespace {

constexpr int32_t WEIGHT_BITS = 15;
constexpr int32_t CURVE_INPUT_BITS = 15;

struct AxisWeight {
    int32_t cell;
    int32_t upper;  // has one bit less than the input
};

AxisWeight Locate(int32_t input, int64_t points, int32_t input_bits) {
    const int64_t position = (points - 1) * std::max(input, 0);
    if (position >> input_bits > points - 2) return {static_cast<int32_t>(points - 2), 1 << (input_bits - 1)};
    return {static_cast<int32_t>(position >> input_bits), static_cast<int32_t>(position % (1 << input_bits) >> 1)};
}

// Indexed by the two axes' bits of the corner number.
std::array<int32_t, 4> PairWeights(int32_t first, int32_t second) {
    constexpr int32_t ONE = 1 << WEIGHT_BITS;
    return {(ONE - first) * (ONE - second) >> WEIGHT_BITS, first * (ONE - second) >> WEIGHT_BITS,
            (ONE - first) * second >> WEIGHT_BITS, first * second >> WEIGHT_BITS};
}

template <size_t Outputs>
std::array<int32_t, Outputs> InterpolateFourInputs(const CornerOffsetTable& table, const Cmyk& input) {
    const int32_t* first_node = table.entries;
    std::array<int32_t, 4> upper;
    for (size_t axis = 0; axis < input.size(); ++axis) {
        const AxisWeight weight = Locate(input[axis], table.points, TABLE_BITS);
        first_node += weight.cell * table.strides[axis];
        upper[axis] = weight.upper;
    }
    const auto near_pair = PairWeights(upper[0], upper[1]);
    const auto far_pair = PairWeights(upper[2], upper[3]);

    std::array<int64_t, Outputs> sums{};
    for (size_t corner = 0; corner < table.corners.size(); ++corner) {
        const int64_t weight = near_pair[corner % 4] * far_pair[corner / 4] >> WEIGHT_BITS;
        for (size_t channel = 0; channel < Outputs; ++channel)
            sums[channel] += weight * first_node[table.corners[corner] + channel];
    }
    std::array<int32_t, Outputs> output;
    for (size_t channel = 0; channel < Outputs; ++channel)
        output[channel] = static_cast<int32_t>((sums[channel] + (1 << (WEIGHT_BITS - 1))) >> WEIGHT_BITS);
    return output;
}

}  // namespace

bool HasShape(const ColourGrid& grid, size_t inputs, int32_t outputs) {
    return grid.points.size() == inputs && grid.outputs == outputs;
}

bool HasEqualAxes(const ColourGrid& grid) {
    return std::ranges::adjacent_find(grid.points, std::not_equal_to{}) == grid.points.end();
}

CornerOffsetTable BuildCornerOffsetTable(const ColourGrid& grid) {
    CornerOffsetTable table = {grid.entries.data(), grid.points.front()};
    std::ranges::copy(NodeStrides(grid.points, grid.outputs), table.strides.begin());
    std::ranges::copy(BuildCornerOffsets(table.strides), table.corners.begin());
    return table;
}

std::array<int32_t, 3> InterpolateGrid4to3Fixed(const CornerOffsetTable& table, const Cmyk& input) {
    return InterpolateFourInputs<3>(table, input);
}

Cmyk InterpolateGrid4to4Fixed(const CornerOffsetTable& table, const Cmyk& input) {
    return InterpolateFourInputs<4>(table, input);
}

int32_t InterpolateCurveFixed(std::span<const int32_t> table, int32_t input) {
    constexpr int32_t BITS = CURVE_INPUT_BITS - 1;
    const auto [cell, upper] = Locate(input, std::ssize(table), CURVE_INPUT_BITS);
    return static_cast<int32_t>((int64_t{(1 << BITS) - upper} * table[cell] + int64_t{upper} * table[cell + 1]) >>
                                BITS);
}

bool InterpolateGridDouble(const ColourGrid& grid, std::span<const double> input, std::span<double> output) {
    const auto supported = [](size_t count) { return count == 3 || count == 4; };
    if (!supported(input.size()) || !supported(output.size())) return false;
    if (!HasShape(grid, input.size(), static_cast<int32_t>(output.size()))) return false;

    const std::vector<int32_t> strides = NodeStrides(grid.points, grid.outputs);
    const int32_t* first_node = grid.entries.data();
    std::array<double, 4> fractions{};
    for (size_t axis = 0; axis < input.size(); ++axis) {
        const double position = input[axis] > 0 ? (grid.points[axis] - 1) * input[axis] : 0;
        const int32_t cell = std::min(SaturatingCast(position), grid.points[axis] - 2);
        fractions[axis] = std::min(position - cell, 1.0);
        first_node += cell * strides[axis];
    }

    const double full = PowerOfTwo(grid.value_bits) - 1;
    const std::vector<int32_t> corners = BuildCornerOffsets(strides);
    std::ranges::fill(output, 0);
    for (size_t corner = 0; corner < corners.size(); ++corner) {
        double weight = 1;
        for (size_t axis = 0; axis < input.size(); ++axis)
            weight *= corner >> axis & 1 ? fractions[axis] : 1 - fractions[axis];
        for (size_t channel = 0; channel < output.size(); ++channel)
            output[channel] += weight * (first_node[corners[corner] + channel] / full);
    }
    return true;
}

}  // namespace kova::cmm
