// Which way each plane of a job is halftoned.
#pragma once

#include <cstdint>

#include "halftone/common/nqm_records.h"

namespace kova::halftone {

// No ink set asks for DotLevels, which has tables but no kernel.
enum class PlaneMethod { None = 0, Screen = 1, ErrorDiffusion = 2, DotLevels = 4 };

// `plane` is a colour-code index.
PlaneMethod MethodOfPlane(const NqmHalftone& halftone, int32_t plane);

}  // namespace kova::halftone
