// Which way each plane of a job is halftoned.
#pragma once

#include <array>
#include <cstdint>

#include "halftone/common/ink_set_list.h"
#include "halftone/common/nqm_records.h"

namespace kova::halftone {

// No ink set asks for DotLevels, which has tables but no kernel.
enum class PlaneMethod { None = 0, Screen = 1, ErrorDiffusion = 2, DotLevels = 4 };

// By colour-code index.
using PlaneMethods = std::array<PlaneMethod, MAX_INKS>;

// With error diffusion, the planes of an ink set that cannot be diffused get no method.
PlaneMethods AssignPlaneMethods(const NqmHalftone& halftone, int32_t plane_count);

}  // namespace kova::halftone
