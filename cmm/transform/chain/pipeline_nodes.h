// Turns the elements of a conversion step into nodes of its pipeline.
#pragma once

#include <variant>
#include <vector>

#include "cmm/transform/chain/element_list.h"
#include "cmm/transform/chain/operation_list.h"

namespace kova::cmm {

// A channel has no curve, a formula or a table.
using ChannelCurve = std::variant<std::monostate, ParametricCurve, std::vector<int32_t>>;

struct CurveNodes {
    std::vector<ChannelCurve> channels;
    TableScaling scaling = TableScaling::ToneCurve;
};

struct CmmNode {
    SpaceCode input_space;
    SpaceCode output_space;
    std::variant<MatrixOperation, ColourGrid, CurveNodes, WhiteScaling, BlackPointScaling> data;
};

// The nodes of one step. Each reads the one before it.
struct PipelineGraph {
    SpaceCode input_space;
    SpaceCode output_space;
    Direction direction;
    LabEncoding lab_encoding;
    std::vector<CmmNode> nodes;
};

// Each appends what its element needs, which may be nothing. They throw UnsupportedElement for a curve of an unknown
// function type and OutOfMemory for a table that is too large.
void AppendNodes(PipelineGraph& graph, const ColorantElement& element);
void AppendNodes(PipelineGraph& graph, const TrcElement& element);
void AppendNodes(PipelineGraph& graph, const GrayTrcElement& element);
void AppendNodes(PipelineGraph& graph, const LutTag& lut);
void AppendNodes(PipelineGraph& graph, const MultiLutTag& lut);
void AppendNodes(PipelineGraph& graph, const BlackPointScaling& scaling);
void AppendNodes(PipelineGraph& graph, const GrayTableTag& table);

// Scales XYZ by from / to.
void AppendWhiteRatioNode(PipelineGraph& graph, const CmmWhite& from, const CmmWhite& to);

}  // namespace kova::cmm
