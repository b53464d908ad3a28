#pragma once

#include <cstdint>

#include "microweave/tavi/logic/pass_plan.h"

namespace kova::microweave {

// For a PATTERN_RANGED plan whose regions are counted: gives each rule its origin and the rasters that it serves.
// `joint_rule` selects one of the rules of each RULE_JOINT_ type, in their order; a negative one selects none.
void SetRasterRanges(const PlanRequest& request, int32_t joint_rule, PassPlan& plan);

}  // namespace kova::microweave
