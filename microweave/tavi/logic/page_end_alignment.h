#pragma once

#include <cstdint>

#include "microweave/tavi/logic/pass_plan.h"

namespace kova::microweave {

// How one sequence joins the sequence before it on a page of a given length.
struct Joint {
    int64_t cycle_shift = 0;  // from the stored place back to the start of the earlier sequence's cycle
    int64_t end_shift = 0;    // moves the earlier sequence's end back onto one of its passes
    int64_t start_shift = 0;  // moves the later sequence's start to match
    int64_t phase = 0;        // the step with which the later sequence starts
    int32_t joint_rule = -1;
};

struct PageEndAlignment {
    Joint switching;  // of the switching or transition sequence, when the pattern has one
    Joint lower;
};

// Chooses the joints, then turns every rule's stored first and last raster into rasters of the page. The plan's rules
// are fresh copies.
PageEndAlignment AlignToPageEnd(const PlanRequest& request, PassPlan& plan);

}  // namespace kova::microweave
