#pragma once

#include <cstdint>
#include <span>

#include "halftone/engine/cpr_plane_tables.h"
#include "halftone/engine/nqm_cpr.h"

namespace kova::halftone {

// The set-up product of an NQM_CPR job: the colour tables and screen matrices of all planes, with the dot tables and
// screen choices of the first.
struct CprSlut {
    std::span<const uint8_t> stream;
    CprJobInfo info{};
};

// In the engine's pool. Null for a job that the format cannot describe.
const CprSlut* CprBuildSlutMode2(const CprJobSetup& job, const CprPlaneTables& tables);

}  // namespace kova::halftone
