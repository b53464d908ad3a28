// The tables of an NQM_CPR job in the form that an ABR function would take. Nothing hands them out.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "halftone/engine/cpr_plane_tables.h"

namespace kova::halftone {

struct CprAbrTables {
    struct InkTone {
        int32_t dot_table = -1;                              // its index; -1 for an ink or a pass that the job lacks
        std::array<uint16_t, HALFTONE_LEVEL_COUNT> curve{};  // levels with four fraction bits
    };

    struct Plane {
        const CprGridLut* grid_lut = nullptr;
        const CprGrayLut* gray_lut = nullptr;
        int32_t duty_factor = NEUTRAL_DUTY;
        std::span<const uint8_t> ink_data;
        int32_t ink_data_value_size = 0;
        std::array<std::array<InkTone, MAX_INKS>, PASS_COUNT> tones;  // by pass and ink
        const ScreenTables* screens = nullptr;
    };

    std::span<const DotSizeTable* const> dot_tables;  // no two are alike
    std::span<const Plane> planes;
};

// In the engine's pool. Null for a duty factor out of range, or too many different dot tables.
const CprAbrTables* CprBuildSlutMode4(const CprJobSetup& job, const CprPlaneTables& tables);

}  // namespace kova::halftone
