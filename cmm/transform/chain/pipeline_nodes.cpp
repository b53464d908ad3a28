/*
 * Appends the arithmetic for each kind of profile element to a step's graph. Nodes run in the
 * order in which they are appended, so each function adds its matrix, curves and grid in
 * processing order. The graph's direction decides whether colorant matrices and tone curves are
 * inverted, while lookup tables are used as stored. Stored entries of 8 or 16 bits are widened to
 * the 16-bit scale on the way, and lookup table parts that change nothing are mostly left out.
 */
#include "cmm/transform/chain/pipeline_nodes.h"

#include <cmath>

#include "base/util/arithmetic.h"

namespace kova::cmm {
namespace {

constexpr size_t MAX_NODE_GRID_BYTES = 150 << 20;
constexpr size_t MATRIX_COEFFICIENTS = 9;

// Rounds to the nearest step with halves going up, also below zero: -1.5 steps become -1. Values
// out of range saturate.
int32_t DoubleToS15Fixed16(double value) {
    return SaturatingCast(std::floor(value * FIXED16_ONE + 0.5));
}

int32_t EntryScale(int32_t bytes_per_entry) {
    return bytes_per_entry == 1 ? BYTE_TO_TABLE : 1;
}

// Every `step`th entry from `first` on.
std::vector<int32_t> WidenEntries(std::span<const uint16_t> stored, int32_t scale, size_t first = 0, size_t step = 1) {
    // Checked before anything is allocated. The limit of 150 MiB comes to 39,321,600 entries of
    // four bytes, counted over all channels together.
    Require(stored.size() <= MAX_NODE_GRID_BYTES / sizeof(int32_t), CmmError::OutOfMemory);
    // Picks one channel out of interleaved entries: with `first` 1 and `step` 3 it reads entries
    // 1, 4, 7 and so on. `first` must be below `step`, or the last read would pass the end.
    std::vector<int32_t> entries(stored.size() / step);
    for (size_t i = 0; i < entries.size(); ++i) entries[i] = stored[first + i * step] * scale;
    return entries;
}

// The number of entries decides the meaning: two or more are a table, one is an exponent, none is
// the identity. A table is inverted here, whereas a formula only carries the `inverse` flag for
// its evaluation.
ChannelCurve CurveTagToNode(const CurveTag& tag, bool inverse) {
    if (tag.entries.size() > 1) {
        std::vector<int32_t> table = WidenEntries(tag.entries, 1);
        return inverse ? InvertSampledCurve(table) : std::move(table);
    }
    ParametricCurve curve = {.inverse = inverse};
    // The single entry has its whole part in the high byte and its fraction in the low byte, so
    // 0x0200 gives an exponent of 2.
    if (!tag.entries.empty())
        curve.g = (tag.entries[0] >> 8) + (tag.entries[0] & 0xFF) * BYTE_TO_TABLE / double{FIXED16_ONE};
    return curve;
}

ChannelCurve CurveTagToNode(const ParametricCurveTag& tag, bool inverse) {
    // Has to come before the cast, which would otherwise make a FunctionType that no formula
    // belongs to.
    Require(tag.function_type <= LAST_ICC_FUNCTION_TYPE, CmmError::UnsupportedElement);
    ParametricCurve curve = {.function = static_cast<FunctionType>(tag.function_type), .inverse = inverse};
    // The order is that of the parameters in the tag. Simpler function types store fewer of them,
    // and the rest keep the defaults of ParametricCurve.
    const std::array parameters = {&curve.g, &curve.a, &curve.b, &curve.c, &curve.d, &curve.e, &curve.f};
    for (size_t i = 0; i < tag.parameters.size(); ++i) *parameters[i] = tag.parameters[i].Value();
    return curve;
}

ChannelCurve ToneCurveToNode(const AnyCurveTag& tag, Direction direction) {
    return std::visit([=](const auto& curve) { return CurveTagToNode(curve, direction == Direction::Output); }, tag);
}

// Curves are taken forwards whatever the graph's direction, because these tags store them for the
// way the table runs. A channel with an empty curve stays without one, and if that holds for every
// channel no node is added.
void AppendCurveElements(PipelineGraph& graph, SpaceCode space, const std::vector<AnyCurveTag>& curves) {
    CurveNodes nodes = {.scaling = TableScaling::LutInput};
    bool any_curve = false;
    for (const AnyCurveTag& tag : curves) {
        const auto* table = std::get_if<CurveTag>(&tag);
        const bool identity = table && table->entries.empty();
        nodes.channels.push_back(identity ? ChannelCurve{} : ToneCurveToNode(tag, Direction::Input));
        any_curve |= !identity;
    }
    if (any_curve) graph.nodes.push_back({space, space, std::move(nodes)});
}

// The tables lie interleaved by channel, so the channel count of `space` is also the stride
// through them.
void AppendLutTables(PipelineGraph& graph, SpaceCode space, std::span<const uint16_t> tables, int32_t scale,
                     TableScaling scaling) {
    CurveNodes nodes = {.scaling = scaling};
    const size_t channels = ChannelCountOfSpaceCode(space);
    for (size_t channel = 0; channel < channels; ++channel)
        nodes.channels.emplace_back(WidenEntries(tables, scale, channel, channels));
    graph.nodes.push_back({space, space, std::move(nodes)});
}

void AppendClut(PipelineGraph& graph, std::vector<int32_t> points, std::span<const uint16_t> entries, int32_t scale) {
    ColourGrid grid = {std::move(points), ChannelCountOfSpaceCode(graph.output_space), WidenEntries(entries, scale)};
    graph.nodes.push_back({graph.input_space, graph.output_space, std::move(grid)});
}

// Nine coefficients, with or without three offsets behind them.
bool IsIdentityMatrix(std::span<const Fixed16Pair> numbers) {
    for (size_t i = 0; i < numbers.size(); ++i) {
        // Entries 0, 4 and 8 must be one; all others, the offsets included, must be zero.
        const bool on_diagonal = i < MATRIX_COEFFICIENTS && i / 3 == i % 3;
        if (numbers[i].Fixed16() != (on_diagonal ? FIXED16_ONE : 0)) return false;
    }
    return true;
}

void AppendLutMatrix(PipelineGraph& graph, std::span<const Fixed16Pair> numbers) {
    if (IsIdentityMatrix(numbers)) return;
    MatrixOperation operation;
    for (size_t i = 0; i < numbers.size(); ++i) {
        const Rational number = {numbers[i].Fixed16(), FIXED16_ONE};
        if (i < MATRIX_COEFFICIENTS) {
            operation.matrix[i / 3][i % 3] = number;
        } else if (number.numerator != 0) {
            // Offsets come into being with the first one that is not zero, so a matrix without any
            // leaves the optional empty. Number 10 lands in offset 1.
            if (!operation.offsets) operation.offsets.emplace();
            (*operation.offsets)[i - MATRIX_COEFFICIENTS] = number;
        }
    }
    graph.nodes.push_back({SpaceCode::Xyz, SpaceCode::Xyz, operation});
}

void AppendClutElement(PipelineGraph& graph, const MultiLutTag& lut) {
    if (!lut.clut) return;
    const auto points = std::span(lut.clut->grid_points).first(lut.inputs);
    AppendClut(graph, {points.begin(), points.end()}, lut.clut->entries, EntryScale(lut.clut->bytes_per_entry));
}

void AppendMatrixElement(PipelineGraph& graph, const MultiLutTag& lut, SpaceCode side) {
    // A matrix beside any space other than XYZ is passed over.
    if (lut.matrix && side == SpaceCode::Xyz) AppendLutMatrix(graph, *lut.matrix);
}

}  // namespace

// Each colorant fills a column of the matrix, hence the swapped indices. The inverse for an output
// step is taken in floating point, and only the result is rounded to fixed point.
void MatrixElementToNode(PipelineGraph& graph, const ColorantElement& element) {
    Matrix3 matrix;
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column)
            matrix[row][column] = element.colorants[column][row] / double{FIXED16_ONE};
    if (graph.direction == Direction::Output) matrix = InvertColorantMatrix(matrix);
    const MatrixOperation operation = {MapMatrix(matrix, [](double value) {
        return Rational{DoubleToS15Fixed16(value), FIXED16_ONE};
    })};
    graph.nodes.push_back({graph.input_space, graph.output_space, operation});
}

void TrcElementToNodes(PipelineGraph& graph, const TrcElement& element) {
    CurveNodes nodes;
    for (const AnyCurveTag& curve : element.curves) nodes.channels.push_back(ToneCurveToNode(curve, graph.direction));
    // Tone curves belong to the device side, which an input step reads and an output step writes.
    const SpaceCode device = graph.direction == Direction::Input ? graph.input_space : graph.output_space;
    graph.nodes.push_back({device, device, std::move(nodes)});
}

void GrayTrcElementToNode(PipelineGraph& graph, const GrayTrcElement& element) {
    graph.nodes.push_back(
        {graph.input_space, graph.output_space, CurveNodes{{ToneCurveToNode(element.curve, graph.direction)}}});
}

void LutTagToNodes(PipelineGraph& graph, const LutTag& lut) {
    const int32_t scale = EntryScale(lut.bytes_per_entry);
    if (lut.inputs == 3) AppendLutMatrix(graph, lut.matrix);
    AppendLutTables(graph, graph.input_space, lut.input_tables, scale, TableScaling::LutInput);
    // This kind of tag has one grid size for all axes, which is repeated for each input.
    AppendClut(graph, std::vector<int32_t>(lut.inputs, lut.grid_points), lut.clut, scale);
    AppendLutTables(graph, graph.output_space, lut.output_tables, scale, TableScaling::LutOutput);
}

void LutTagToNodes(PipelineGraph& graph, const MultiLutTag& lut) {
    const size_t nodes_before = graph.nodes.size();
    // The two branches mirror each other: towards the connection space the A curves come first and
    // the B curves last, and on the way back the order is reversed. The matrix stays between the M
    // and B curves in both.
    if (lut.a_to_b) {
        AppendCurveElements(graph, graph.input_space, lut.a_curves);
        AppendClutElement(graph, lut);
        AppendCurveElements(graph, graph.output_space, lut.m_curves);
        AppendMatrixElement(graph, lut, graph.output_space);
        AppendCurveElements(graph, graph.output_space, lut.b_curves);
    } else {
        AppendCurveElements(graph, graph.input_space, lut.b_curves);
        AppendMatrixElement(graph, lut, graph.input_space);
        AppendCurveElements(graph, graph.input_space, lut.m_curves);
        AppendClutElement(graph, lut);
        AppendCurveElements(graph, graph.output_space, lut.a_curves);
    }
    // The count is compared with that at the start because earlier elements of the step may
    // already have added nodes.
    if (graph.nodes.size() > nodes_before) return;
    // Even a table that changes nothing has to tell its neighbours which spaces it stands between.
    graph.nodes.push_back(
        {graph.input_space, graph.output_space, CurveNodes{std::vector<ChannelCurve>(lut.inputs, ParametricCurve{})}});
}

void BlackPointElementToNode(PipelineGraph& graph, const BlackPointScaling& scaling) {
    graph.nodes.push_back({graph.input_space, graph.input_space, scaling});
}

void GrayTableElementToNodes(PipelineGraph& graph, const GrayTableTag& table) {
    if (table.levels.empty()) return;
    CurveNodes nodes = {std::vector<ChannelCurve>(ChannelCountOfSpaceCode(graph.input_space))};
    // At most three channels share the gray table. A fourth keeps an empty curve, which later
    // becomes the default formula.
    std::fill_n(nodes.channels.begin(), std::min<size_t>(nodes.channels.size(), 3),
                WidenEntries(table.levels, BYTE_TO_TABLE));
    graph.nodes.push_back({graph.input_space, graph.input_space, std::move(nodes)});
}

void WhiteRatioNode(PipelineGraph& graph, const CmmWhite& from, const CmmWhite& to) {
    WhiteScaling scaling;
    // Divides as floating point to keep the fraction: a `from` twice as large as `to` gives 2 *
    // FIXED16_ONE.
    for (size_t i = 0; i < scaling.ratios.size(); ++i)
        scaling.ratios[i] = SaturatingCast(static_cast<double>(from[i]) / to[i] * FIXED16_ONE + 0.5);
    graph.nodes.push_back({SpaceCode::Xyz, SpaceCode::Xyz, scaling});
}

}  // namespace kova::cmm
