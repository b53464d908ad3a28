/*
 * Looks up ink values at a point between LUT nodes. Init checks the grid once and turns it into
 * strides; Evaluate finds the cell that holds the point, adds up the offsets to its lowest node,
 * and blends the cube corners in one or two slices of the fourth axis. Evaluate repeats none of
 * Init's checks, so it depends on a successful one.
 */
#include "cmm/converter/lut_interpolator.h"

#include <algorithm>
#include <utility>

#include "cmm/converter/cube_weights.h"

namespace kova::cmm {
namespace {

constexpr size_t SLICE_AXIS = CUBE_AXES;

bool IsUsableAxis(const std::vector<int32_t>& values) {
    return values.size() >= 2 && std::ranges::is_sorted(values) && values.front() < values.back();
}

}  // namespace

bool LutInterpolator::Init(const Grid& grid, size_t outputs, std::vector<int32_t> nodes, SliceMode mode,
                           NodeOrder order) {
    uint64_t stride = outputs;
    for (size_t step = 0; step < INPUTS; ++step) {
        const size_t axis = order == NodeOrder::FirstAxisFastest ? step : INPUTS - 1 - step;
        // With 3 outputs, two points per axis and the last axis fastest, the strides of axes 0 to
        // 3 are 24, 12, 6 and 3, and 48 values are needed. A stride beyond the number of values
        // ends the check before it is multiplied further.
        if (!IsUsableAxis(grid[axis]) || stride > nodes.size()) return false;
        m_Strides[axis] = static_cast<size_t>(stride);
        stride *= grid[axis].size();
    }
    if (stride != nodes.size()) return false;
    m_Grid = grid;
    m_Nodes = std::move(nodes);
    m_Mode = mode;
    return true;
}

// The first interval that reaches the coordinate. A cube needs a width along each of its axes; two slices do not.
LutInterpolator::Interval LutInterpolator::FindInterval(size_t axis, double coordinate) const {
    const std::vector<int32_t>& values = m_Grid[axis];
    // The search has no end test: it relies on a coordinate clamped to the grid and on an axis
    // with some width. With {0, 64, 128} a coordinate of 64 falls in the interval from 0 to 64.
    size_t upper = 1;
    while (values[upper] < coordinate || (axis != SLICE_AXIS && values[upper] == values[upper - 1])) ++upper;
    return {(upper - 1) * m_Strides[axis], static_cast<double>(values[upper - 1]), static_cast<double>(values[upper])};
}

void LutInterpolator::Evaluate(Point point, std::span<double> outputs) const {
    std::array<Interval, INPUTS> cell;
    const int32_t* first_node = m_Nodes.data();
    for (size_t axis = 0; axis < INPUTS; ++axis) {
        point[axis] = std::clamp<double>(point[axis], m_Grid[axis].front(), m_Grid[axis].back());
        cell[axis] = FindInterval(axis, point[axis]);
        first_node += cell[axis].offset;
    }

    const Cube cube = {.low = {cell[0].low, cell[1].low, cell[2].low},
                       .high = {cell[0].high, cell[1].high, cell[2].high}};
    const Vector3 inside = {point[0], point[1], point[2]};
    // The weights depend only on the place in the cube, so one blend serves both slices and every
    // output.
    const CornerWeights blend =
        m_Mode == SliceMode::Tetrahedral ? TetrahedralWeights(cube, inside) : TrilinearWeights(cube, inside);
    const auto slice_value = [&](const int32_t* origin) {
        double sum = 0;
        for (const auto& [corner, weight] : blend.Used()) {
            const size_t offset =
                IsHigh(corner, 0) * m_Strides[0] + IsHigh(corner, 1) * m_Strides[1] + IsHigh(corner, 2) * m_Strides[2];
            sum += weight * origin[offset];
        }
        return sum;
    };

    const Interval& slices = cell[SLICE_AXIS];
    for (size_t output = 0; output < outputs.size(); ++output) {
        const double lower = slice_value(first_node + output);
        outputs[output] = lower;
        // Besides saving a blend, this avoids a division by zero when the first two slices share a
        // coordinate.
        if (point[SLICE_AXIS] == slices.low) continue;
        const double upper = slice_value(first_node + m_Strides[SLICE_AXIS] + output);
        // Values of 40 and 60 on slices 0 and 64 give 45 at 16.
        outputs[output] += (upper - lower) / (slices.high - slices.low) * (point[SLICE_AXIS] - slices.low);
    }
}

}  // namespace kova::cmm
