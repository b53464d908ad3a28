// The values that KOVA_KG's job and page commands carry and that KOVA_MW derives. They are written straight into
// KOVA_KG's storage; one that the print mode does not define is skipped.
#pragma once

#include "base/util/callback_parameters.h"
#include "microweave/job_geometry.h"

namespace kova::microweave {

// `geometry` is what DeriveJobGeometry() has just made of the same parameters.
void WriteUnitParameters(const CallbackParameters& parameters, const JobGeometry& geometry);

// False, with nothing written, when a margin is missing.
bool WritePageParameters(const CallbackParameters& parameters, const JobGeometry& geometry, const BASE_INFO& paper);

}  // namespace kova::microweave
