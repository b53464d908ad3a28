/*
 * Turns the element lists of a chain into one flat operation list, in two passes. The first visits
 * the elements of each list in order and appends their nodes to a graph of its own; the second
 * moves the nodes out in that same order. White scaling alone looks beyond its own list, so the
 * first pass needs all lists at hand. Curves stay a formula or a table per channel until
 * EmitCurves settles on one form for the whole operation.
 */
#include "cmm/transform/chain/pipeline_graph.h"

#include "base/util/overloaded.h"

namespace kova::cmm {
namespace {

// For the formulas of a set that also holds tables.
constexpr int32_t TABULATED_BITS = 12;

std::optional<CmmWhite> WhiteOf(std::span<const ElementList> lists, size_t index) {
    if (index >= lists.size()) return std::nullopt;
    for (const ProfileElement& element : lists[index].elements)
        if (const auto* white = std::get_if<WhiteElement>(&element)) return white->media_white;
    return std::nullopt;
}

void AppendWhiteScaling(PipelineGraph& graph, std::span<const ElementList> lists, size_t index) {
    // A lone output step has no partner to supply the other white, so it scales from D50 to its
    // own. The dereference holds because this runs only for a list that has a white element.
    if (lists.size() == 1 && graph.direction == Direction::Output)
        return WhiteRatioNode(graph, D50_WHITE, *WhiteOf(lists, index));

    // Steps pair up as 0 with 1, 2 with 3, so index 3 looks back to 2. If the first of the pair
    // has a white, its own visit has dealt with both whites and the second adds nothing. If only
    // the second has one, it scales from D50. Equal whites need no node.
    const size_t first_of_pair = index - index % 2;
    const std::optional<CmmWhite> first = WhiteOf(lists, first_of_pair);
    const bool already_scaled = index != first_of_pair && first;
    const CmmWhite from = first.value_or(D50_WHITE);
    const CmmWhite to = WhiteOf(lists, first_of_pair + 1).value_or(D50_WHITE);
    if (!already_scaled && from != to) WhiteRatioNode(graph, from, to);
}

ParametricCurve FormulaOf(const ChannelCurve& channel) {
    const auto* curve = std::get_if<ParametricCurve>(&channel);
    return curve ? *curve : ParametricCurve{};
}

// A table is moved out, while a formula, or the default curve of an empty channel, is sampled at
// 4096 levels and clamped to the table range.
std::vector<int32_t> TableOf(ChannelCurve&& channel) {
    if (auto* table = std::get_if<std::vector<int32_t>>(&channel)) return std::move(*table);
    const ParametricCurve curve = FormulaOf(channel);
    std::vector<int32_t> table(1 << TABULATED_BITS);
    for (int32_t level = 0; level < std::ssize(table); ++level)
        table[level] = ClampToTable(EvaluateParametricCurve(curve, level, {TABULATED_BITS, TABLE_BITS}));
    return table;
}

OperationData EmitCurves(CurveNodes& nodes) {
    const auto is_table = [](const ChannelCurve& channel) {
        return std::holds_alternative<std::vector<int32_t>>(channel);
    };
    // One operation holds either formulas or tables, so a single table forces the other channels
    // into tables too. The scaling matters only to tables and is dropped with formulas.
    if (std::ranges::none_of(nodes.channels, is_table)) {
        ParametricCurveSet set;
        for (const ChannelCurve& channel : nodes.channels) set.curves.push_back(FormulaOf(channel));
        return set;
    }
    CmmCurveSet set = {.scaling = nodes.scaling};
    for (ChannelCurve& channel : nodes.channels) set.tables.push_back(TableOf(std::move(channel)));
    return set;
}

}  // namespace

std::vector<PipelineGraph> BuildPipelineGraphs(std::span<const ElementList> lists) {
    std::vector<PipelineGraph> graphs;
    for (size_t index = 0; index < lists.size(); ++index) {
        const ElementList& list = lists[index];
        PipelineGraph graph = {list.input_space, list.output_space, list.direction, list.lab_encoding};
        const Overloaded append = {
            [&](const ColorantElement& element) { MatrixElementToNode(graph, element); },
            [&](const TrcElement& element) { TrcElementToNodes(graph, element); },
            [&](const GrayTrcElement& element) { GrayTrcElementToNode(graph, element); },
            [&](const LutTag& lut) { LutTagToNodes(graph, lut); },
            [&](const MultiLutTag& lut) { LutTagToNodes(graph, lut); },
            [&](const WhiteElement&) { AppendWhiteScaling(graph, lists, index); },
            [&](const BlackPointScaling& scaling) { BlackPointElementToNode(graph, scaling); },
            [&](const GrayTableTag& table) { GrayTableElementToNodes(graph, table); },
        };
        for (const ProfileElement& element : list.elements) std::visit(append, element);
        graphs.push_back(std::move(graph));
    }
    return graphs;
}

// Takes the graphs by value so that large grids and tables can be moved, not copied. Every
// operation inherits the Lab encoding of its graph.
CmmOperationList FlattenPipelineGraphs(std::vector<PipelineGraph> graphs) {
    const Overloaded emit = {[](CurveNodes& nodes) { return EmitCurves(nodes); },
                             [](auto& other) { return OperationData(std::move(other)); }};
    CmmOperationList operations;
    for (PipelineGraph& graph : graphs) {
        for (CmmNode& node : graph.nodes)
            operations.push_back({SpaceCodeToSpaceId(node.input_space), SpaceCodeToSpaceId(node.output_space),
                                  graph.lab_encoding, std::visit(emit, node.data)});
    }
    return operations;
}

}  // namespace kova::cmm
