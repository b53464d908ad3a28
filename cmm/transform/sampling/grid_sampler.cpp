#include "cmm/transform/sampling/grid_sampler.h"

#include <cmath>

#include "base/util/overloaded.h"
#include "cmm/icc/cmm_error.h"
#include "cmm/icc/cmm_memory.h"
#include "cmm/icc/maths/grid_layout.h"
#include "cmm/transform/sampling/gray_axis.h"

namespace kova::cmm {
namespace {

constexpr int32_t BLACK_RAMP_STEP = CARRY_ONE / 16;
constexpr int32_t INKS = 4;

// For each input, the carried value of each of its nodes.
using Axes = std::vector<std::vector<int32_t>>;

std::vector<int32_t> EvenAxis(int32_t points, int32_t step) {
    std::vector<int32_t> axis(points);
    for (int32_t i = 0; i < points; ++i) axis[i] = i * step;
    return axis;
}

Axes EvenAxes(std::span<const int32_t> points) {
    Axes axes;
    for (const int32_t count : points) {
        Require(count >= 2, CmmError::UnsupportedElement);
        axes.push_back(EvenAxis(count, CARRY_ONE / (count - 1)));
    }
    return axes;
}

Axes PlacedAxes(const GridPlacement& placement) {
    Axes axes = placement.positions;
    for (std::vector<int32_t>& axis : axes) {
        Require(axis.size() >= 2 && axis.size() <= MAX_PLACED_POINTS, CmmError::UnsupportedElement);
        for (int32_t& position : axis) position = ShiftLeftSaturated(position, CARRY_BITS - placement.value_bits);
    }
    return axes;
}

std::vector<int32_t> PointCounts(const Axes& axes) {
    std::vector<int32_t> points;
    for (const std::vector<int32_t>& axis : axes) points.push_back(static_cast<int32_t>(axis.size()));
    return points;
}

// Calls `visit` with the coordinates of every node, in the order of the entries.
template <typename Visit>
void ForEachNode(const Axes& axes, Visit visit) {
    const std::vector<int32_t> points = PointCounts(axes);
    std::vector<int32_t> index(axes.size());
    do {
        ColourValues values{};
        for (size_t axis = 0; axis < axes.size(); ++axis) values[axis] = axes[axis][index[axis]];
        visit(values);
    } while (NextNode(index, points));
}

class GridSampler {
public:
    GridSampler(const GridRequest& request, const CmmOperationList& operations)
        : m_Request(request),
          m_Operations(operations),
          m_Evaluator(operations, request.evaluation),
          m_Shift(CARRY_BITS - request.value_bits),
          m_Max((1 << request.value_bits) - 1) {}

    CmmGrid Sample() {
        CmmGrid grid = DescribeGrid();
        std::visit(Overloaded{[&](const UniformNodes& nodes) { SampleAxes(EvenAxes(nodes.points), grid); },
                              [&](const GridPlacement& placement) { SampleAxes(PlacedAxes(placement), grid); },
                              [&](const ListedNodes& nodes) { SampleList(nodes, grid); }},
                   m_Request.nodes);
        if (m_Request.black_ramp) grid.black_ramp = SampleBlackRamp();
        if (m_Request.neutral_gray_axis && grid.input_space == SpaceId::Rgb && grid.output_space == SpaceId::Rgb &&
            HasShape(grid, 3, 3))
            NeutraliseGrayAxis(grid);
        return grid;
    }

private:
    CmmGrid DescribeGrid() const {
        CmmGrid grid;
        grid.format = m_Request.format;
        grid.value_bits = m_Request.value_bits;
        grid.input_space = m_Operations.front().input_space;
        grid.output_space = m_Operations.back().output_space;
        if (m_Request.evaluation.to_connection_space && OutputChannels(m_Operations) == 3)
            grid.output_space = SpaceId::Lab;
        if (m_Request.gamut_reference) grid.output_space = SpaceId::Gray;
        grid.outputs = SpaceChannelCount(grid.output_space);
        return grid;
    }

    void SampleAxes(const Axes& axes, CmmGrid& grid) {
        Require(std::ssize(axes) == InputChannels(m_Operations), CmmError::UnsupportedElement);
        grid.points = PointCounts(axes);
        grid.entries = CmmAllocArray<int32_t>(grid.points, grid.outputs);
        int32_t* node = grid.entries.data();
        ForEachNode(axes, [&](ColourValues& values) { node = SampleNode(values, node, grid.outputs); });
    }

    void SampleList(const ListedNodes& nodes, CmmGrid& grid) {
        grid.input_space = nodes.grid_space;
        grid.points = nodes.points;
        grid.entries = CmmAllocArray<int32_t>(grid.points, grid.outputs);
        Require(nodes.colours.size() * grid.outputs == grid.entries.size(), CmmError::UnsupportedElement);
        int32_t* node = grid.entries.data();
        for (const auto& colour : nodes.colours) {
            ColourValues values{};
            for (size_t i = 0; i < colour.size(); ++i)
                values[i] = ShiftLeftSaturated(colour[i], CARRY_BITS - nodes.value_bits);
            HandOver(nodes.value_space, m_Operations.front().lab_encoding, m_Operations.front(), FirstThree(values));
            node = SampleNode(values, node, grid.outputs);
        }
    }

    // Returns the address of the next node.
    int32_t* SampleNode(ColourValues& values, int32_t* node, int32_t outputs) {
        if (m_Request.gamut_reference) {
            *node = GamutDistance(values, *m_Request.gamut_reference);
        } else {
            m_Evaluator.Evaluate(values);
            for (int32_t channel = 0; channel < outputs; ++channel) node[channel] = ToEntry(values[channel]);
        }
        return node + outputs;
    }

    int32_t GamutDistance(ColourValues& values, size_t reference_index) {
        ColourValues reference = values;
        m_Evaluator.Evaluate(values, reference_index > 0 ? &reference : nullptr, reference_index);
        if (reference_index > 0) {
            ToStoredLab(reference, m_Operations[reference_index].input_space,
                        m_Operations[reference_index].lab_encoding);
        } else {
            for (int32_t& coordinate : FirstThree(reference)) coordinate >>= m_Shift;
        }
        ToStoredLab(values, m_Operations.back().output_space, m_Operations.back().lab_encoding);

        double square = 0;
        for (size_t i = 0; i < 3; ++i) {
            const double difference = values[i] - reference[i];
            square += difference * difference;
        }
        const int32_t distance = SaturatingCast(std::sqrt(square));
        return m_Request.format == EntryFormat::Int32 ? distance : std::min(distance, m_Max);
    }

    // Both colours of a distance have the precision of an entry before they are converted.
    void ToStoredLab(ColourValues& values, SpaceId space, LabEncoding encoding) const {
        const Triple colour = FirstThree(values);
        for (int32_t& value : colour) value = ToEntry(value);
        if (space != SpaceId::Xyz) return;
        for (int32_t& value : colour) value = ShiftLeftSaturated(value, m_Shift);
        XyzToLabValues(colour, encoding);
        for (int32_t& value : colour) value >>= m_Shift;
    }

    std::vector<int32_t> SampleBlackRamp() {
        Axes axes;
        for (const int32_t points : BLACK_RAMP_POINTS) axes.push_back(EvenAxis(points, BLACK_RAMP_STEP));
        std::vector<int32_t> ramp;
        ForEachNode(axes, [&](ColourValues& values) {
            m_Evaluator.Evaluate(values);
            for (int32_t ink = 0; ink < INKS; ++ink) ramp.push_back(ToSignedEntry(values[ink]));
        });
        return ramp;
    }

    int32_t ToSignedEntry(int32_t value) const { return std::clamp(ShiftRightRounded(value, m_Shift), -m_Max, m_Max); }

    int32_t ToEntry(int32_t value) const {
        const int32_t entry = ToSignedEntry(value);
        if (m_Request.format == EntryFormat::Int32) return entry;
        return std::max(entry, 0) & (m_Request.format == EntryFormat::Byte ? UINT8_MAX : UINT16_MAX);
    }

    const GridRequest& m_Request;
    const CmmOperationList& m_Operations;
    OperationEvaluator m_Evaluator;
    int32_t m_Shift;
    int32_t m_Max;
};

}  // namespace

GridRequest UniformRequest(const CmmOperationList& operations, int32_t points) {
    return {UniformNodes{std::vector(InputChannels(operations), points)}};
}

CmmGrid SampleOperationGrid(const GridRequest& request, const CmmOperationList& operations) {
    Require(request.format >= EntryFormat::Byte && request.format <= EntryFormat::Int32, CmmError::UnsupportedElement);
    Require(request.value_bits >= 1 && request.value_bits <= CARRY_BITS, CmmError::UnsupportedElement);
    return ReportingNoMemoryAs(CmmError::CannotBuild, [&] { return GridSampler(request, operations).Sample(); });
}

}  // namespace kova::cmm
