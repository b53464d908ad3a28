#pragma once

#include <cstdint>
#include <span>

#include "halftone/engine/plane_group_set.h"

namespace kova::halftone {

// The set-up product of an NQM job: its colour tables, dot tables and screens.
using SlutBlob = std::span<const uint8_t>;

// In the engine's pool. Empty for a job that the format cannot describe.
SlutBlob BuildSlutBlob(const JobSetup& job);

}  // namespace kova::halftone
