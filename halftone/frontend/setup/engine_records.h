#pragma once

#include <cstdint>

#include "halftone/common/nqm_records.h"
#include "halftone/frontend/setup/setup_request.h"

namespace kova::halftone {

inline constexpr int32_t INK_PLANE_BITS = 8;

// The job as the engines were told it; all zeros before there are any.
struct EngineRecords {
    NqmImage image{};
    NqmHalftone halftone{};
    int32_t channel_count = 0;
    int32_t output_bits = 0;  // per pixel of an output line

    // Whether engines made from these records suit the request.
    bool Match(const SetupRequest& request) const;
};

EngineRecords SetupEngineRecords(const SetupRequest& request);

}  // namespace kova::halftone
