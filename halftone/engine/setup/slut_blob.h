#pragma once

#include <cstdint>
#include <span>

#include "halftone/engine/plane_group_set.h"

namespace kova::halftone {

// The set-up product of an NQM job, in the engine's pool: its colour tables, dot tables and screens. Empty for a job
// that the format cannot describe.
std::span<const uint8_t> BuildSlutBlob(const JobSetup& job);

}  // namespace kova::halftone
