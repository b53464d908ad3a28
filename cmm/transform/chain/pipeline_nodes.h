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
void MatrixElementToNode(PipelineGraph& graph, const ColorantElement& element);
void TrcElementToNodes(PipelineGraph& graph, const TrcElement& element);
void GrayTrcElementToNode(PipelineGraph& graph, const GrayTrcElement& element);
void LutTagToNodes(PipelineGraph& graph, const LutTag& lut);
void LutTagToNodes(PipelineGraph& graph, const MultiLutTag& lut);
void BlackPointElementToNode(PipelineGraph& graph, const BlackPointScaling& scaling);
void GrayTableElementToNodes(PipelineGraph& graph, const GrayTableTag& table);

// Scales XYZ by from / to.
void WhiteRatioNode(PipelineGraph& graph, const CmmWhite& from, const CmmWhite& to);

}  // namespace kova::cmm
