// The tables that an NQM_CPR job builds from its resources, for each of its planes. They live in the engine's pool.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "halftone/engine/cpr_instance.h"
#include "halftone/pipeline/colour/colour_conversion.h"
#include "halftone/pipeline/colour/lut/cpr_lut.h"
#include "halftone/pipeline/stage/cpr_tone_record.h"
#include "halftone/pipeline/stage/screen_tables.h"
#include "halftone/resources/cpr_job_context.h"

namespace kova::halftone {

// All that the tables of a starting job are made from.
struct CprJobSetup {
    const CprInstance& instance;
    const CprJobContext& context;
    const CprConversion& conversion;
    const CprJobSettings& settings;
};

struct CprPlane {
    // One of the two, or neither for input that is already in inks.
    const CprGridLut* grid_lut = nullptr;
    const CprGrayLut* gray_lut = nullptr;
    const ScreenTables* screens = nullptr;
    std::array<const CprToneRecord*, PASS_COUNT> tones{};  // that of pass 1 may be null
};

struct CprPlaneTables {
    std::span<const CprPlane> planes;
};

// None when a plane lacks a resource, or a resource or value does not fit the job.
std::optional<CprPlaneTables> BuildCprPlaneTables(const CprJobSetup& job);

}  // namespace kova::halftone
