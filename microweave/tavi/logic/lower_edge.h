#pragma once

#include <cstdint>

#include "microweave/tavi/logic/pass_plan.h"

namespace kova::microweave {

// The passes of the RULE_UNPRINTED_BODY rules that lie after the last one printed.
struct UnprintedPasses {
    int64_t first = 0;
    int64_t count = 0;
};

// Near the paper's end the feeds are shorter than the body's. This hands the rasters that the body would have gone on
// to print to the switching and lower-edge passes: it fills the plan's slots, and drops lower passes left without work.
void PlanLowerEdge(const PlanRequest& request, UnprintedPasses unprinted, PassPlan& plan);

}  // namespace kova::microweave
