#include "cmm/transform/grid/grid_interpolation.h"

#include "cmm/icc/maths/grid_layout.h"

namespace kova::cmm {
namespace {

constexpr int32_t COORDINATE_ONE = 1 << TABLE_BITS;
constexpr int32_t MAX_FRACTION = COORDINATE_ONE - 1;
constexpr int32_t WEIGHT_BITS = 15;
constexpr int64_t HALF_WEIGHT = 1 << (WEIGHT_BITS - 1);

struct AxisPosition {
    int32_t cell;
    int32_t fraction;
};

int32_t ReachLastNode(int32_t coordinate) {
    return coordinate == TABLE_MAX ? COORDINATE_ONE : coordinate;
}

int32_t Rescale(int32_t value, int32_t from_bits, int32_t to_bits) {
    return to_bits < from_bits ? ShiftRightRounded(value, from_bits - to_bits)
                               : ShiftLeftSaturated(value, to_bits - from_bits);
}

int32_t MultilinearCoordinate(int32_t value, int32_t bits) {
    value = std::max(value, 0);
    return ReachLastNode(bits == 8 ? Saturate32(int64_t{value} * BYTE_TO_TABLE) : Rescale(value, bits, TABLE_BITS));
}

int32_t TetrahedralCoordinate(int32_t value, int32_t bits) {
    value = std::max(value, 0);
    return bits > TABLE_BITS ? ReachLastNode(value >> (bits - TABLE_BITS)) : Rescale(value, bits, TABLE_BITS);
}

AxisPosition LocateEvenly(int32_t coordinate, int64_t points) {
    const int64_t position = coordinate * (points - 1);
    if (position >> TABLE_BITS >= points - 1) return {static_cast<int32_t>(points - 2), MAX_FRACTION};
    return {static_cast<int32_t>(position >> TABLE_BITS), static_cast<int32_t>(position & MAX_FRACTION)};
}

AxisPosition LocateAmong(int32_t coordinate, std::span<const int32_t> positions) {
    const int32_t level = std::min(ShiftRightRounded(coordinate, 8), UINT8_MAX);
    const auto above = std::upper_bound(positions.begin() + 1, positions.end(), level);
    const auto cell = static_cast<int32_t>(above - positions.begin() - 1);
    if (above == positions.end()) return {cell - 1, MAX_FRACTION};
    return {cell, (coordinate - 256 * above[-1]) * UINT8_MAX / (above[0] - above[-1])};
}

int32_t Blend(int64_t lower, int64_t upper, int32_t fraction) {
    const int64_t sum = ((COORDINATE_ONE - fraction) >> 1) * lower + ((fraction + 1) >> 1) * upper;
    return static_cast<int32_t>((sum + HALF_WEIGHT) >> WEIGHT_BITS);
}

std::array<int32_t, 4> HalvedWeights(const Tetrahedron& shape, EntryFormat format) {
    const int32_t whole = format == EntryFormat::Word ? MAX_FRACTION : COORDINATE_ONE;
    const int32_t rounding = format == EntryFormat::Int32 ? 1 : 0;
    return {(whole - shape.high) >> 1, (shape.high - shape.middle + rounding) >> 1,
            (shape.middle - shape.low + rounding) >> 1, (shape.low + rounding) >> 1};
}

int32_t BlendTetrahedron(const std::array<int32_t, 4>& vertices, const std::array<int32_t, 4>& weights) {
    int64_t sum = HALF_WEIGHT;
    for (size_t i = 0; i < vertices.size(); ++i) sum += int64_t{vertices[i]} * weights[i];
    return static_cast<int32_t>(sum >> WEIGHT_BITS);
}

}  // namespace

GridInterpolator::GridInterpolator(const ColourGrid& grid)
    : m_Grid(grid),
      m_EntryScale(grid.format == EntryFormat::Byte ? 1 << (TABLE_BITS - grid.value_bits) : 1),
      m_Strides(NodeStrides(grid.points, grid.outputs)),
      m_CornerOffsets(BuildCornerOffsets(m_Strides)),
      m_CornerValues(m_CornerOffsets.size()) {}

GridInterpolator::Cell GridInterpolator::Locate(const ColourValues& coordinates) const {
    const bool placed = m_Grid.format == EntryFormat::Byte && !m_Grid.node_positions.empty();
    Cell cell = {m_Grid.entries.data()};
    for (size_t axis = 0; axis < m_Strides.size(); ++axis) {
        const AxisPosition position = placed ? LocateAmong(coordinates[axis], m_Grid.node_positions[axis])
                                             : LocateEvenly(coordinates[axis], m_Grid.points[axis]);
        cell.first_node += position.cell * m_Strides[axis];
        cell.fractions[axis] = position.fraction;
    }
    return cell;
}

void GridInterpolator::InterpolateMultilinear(ColourValues& values, BitDepths bits) {
    const size_t inputs = m_Strides.size();
    for (size_t axis = 0; axis < inputs; ++axis) values[axis] = MultilinearCoordinate(values[axis], bits.in);
    const Cell cell = Locate(values);

    for (int32_t channel = 0; channel < m_Grid.outputs; ++channel) {
        for (size_t corner = 0; corner < m_CornerValues.size(); ++corner)
            m_CornerValues[corner] = Widen(cell.first_node[m_CornerOffsets[corner] + channel]);
        for (size_t axis = 0; axis < inputs; ++axis)
            for (size_t i = 0; i < m_CornerValues.size() >> (axis + 1); ++i)
                m_CornerValues[i] = Blend(m_CornerValues[2 * i], m_CornerValues[2 * i + 1], cell.fractions[axis]);
        values[channel] = Rescale(m_CornerValues[0], TABLE_BITS, bits.out);
    }
}

void GridInterpolator::InterpolateTetrahedral(ColourValues& values, BitDepths bits) const {
    for (int32_t& value : FirstThree(values)) value = TetrahedralCoordinate(value, bits.in);
    const Cell cell = Locate(values);
    const Tetrahedron shape = SelectTetrahedron(cell.fractions[0], cell.fractions[1], cell.fractions[2]);
    const std::array<int32_t, 4> weights = HalvedWeights(shape, m_Grid.format);

    for (int32_t channel = 0; channel < m_Grid.outputs; ++channel) {
        const auto vertex = [&](int corner) { return Widen(cell.first_node[m_CornerOffsets[corner] + channel]); };
        const std::array vertices = {vertex(0), vertex(shape.first), vertex(shape.second), vertex(FAR_CUBE_CORNER)};
        values[channel] = Rescale(BlendTetrahedron(vertices, weights), TABLE_BITS, bits.out);
    }
}

int32_t EvaluateCurveGrid(std::span<const int32_t> table, int32_t value, BitDepths bits) {
    const auto [cell, fraction] = LocateEvenly(MultilinearCoordinate(value, bits.in), std::ssize(table));
    return Rescale(Blend(table[cell], table[cell + 1], fraction), TABLE_BITS, bits.out);
}

}  // namespace kova::cmm
