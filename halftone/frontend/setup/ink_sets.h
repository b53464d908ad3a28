#pragma once

#include <cstdint>
#include <vector>

#include "halftone/frontend/setup/setup_request.h"

namespace kova::halftone {

// The ink lists of the print mode, each of at most KOVA_INK_NUM_MAX codes.
struct InkSets {
    std::vector<int32_t> source;   // the channels that the engine reads, in its order
    std::vector<int32_t> printer;  // the inks that a conversion may ask for; a negative code is an empty position
    int32_t output_count;          // lines per row in the engine's output tables
};

InkSets ReadInkSets(const SetupRequest& request);

}  // namespace kova::halftone
