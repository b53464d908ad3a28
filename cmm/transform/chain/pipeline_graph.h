// From the element lists of a chain's steps to its operations.
#pragma once

#include <span>
#include <vector>

#include "cmm/transform/chain/pipeline_nodes.h"

namespace kova::cmm {

// One graph for each list. The whites of an input step and the output step behind it become one white scaling.
std::vector<PipelineGraph> BuildPipelineGraphs(std::span<const ElementList> lists);

// One operation for each node.
CmmOperationList FlattenPipelineGraphs(std::vector<PipelineGraph> graphs);

}  // namespace kova::cmm
