// A conversion's plane value chooses its screens, so that conversions printed by different head sections, and the
// pages of a repeat, do not put their dots in the same places.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "include/kova/kova.h"
#include "render/params/prt_info_set.h"

namespace kova::render {

using PlaneValues = std::array<int32_t, KOVA_CONV_NUM_MAX>;

// One value for each conversion. Moves PARAM_PLANE_COUNTER on by the planes used. None when one of the print mode's
// plane parameters is missing or unusable.
std::optional<PlaneValues> AssignPlaneValues(CPRTInfoSet& params, std::span<const OUTGROUP> groups);

}  // namespace kova::render
