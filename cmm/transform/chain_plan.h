// How a chain of profiles falls into conversion steps.
#pragma once

#include <span>
#include <vector>

#include "cmm/transform/chain/element_list.h"

namespace kova::cmm {

// The first profile leads into the connection space and the last out of it; those between do both. Throws
// UnsupportedProfile for a class that cannot stand where it does.
std::vector<ConversionStep> PlanConversionSteps(std::span<const CmmProfileEntry> chain,
                                                const CmmTransformOptions& options);

// Throws UnsupportedProfile when a step cannot read what the one before it writes.
std::vector<ElementList> BuildElementLists(std::span<const ConversionStep> steps, const CmmTransformOptions& options);

enum class ChainModel { Grid, MatrixTrc, GrayCurves };

ChainModel ChooseChainModel(std::span<const ElementList> lists);

}  // namespace kova::cmm
