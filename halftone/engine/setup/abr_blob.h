// The tables of an NQM job in the form that an ABR function would take. The engine installs none, so they are only
// kept with the instance.
#pragma once

#include <array>
#include <cstdint>

#include "halftone/engine/plane_group_set.h"

namespace kova::halftone {

inline constexpr int32_t MAX_ABR_INKS = 8;

struct AbrHeader {
    int32_t ink_count = 0;
    std::array<uint8_t, MAX_ABR_INKS> diffused{};      // 255 or 0, by position in the ink list
    std::array<int32_t, MAX_ABR_INKS> lut_position{};  // likewise
    std::array<int32_t, MAX_INKS> colour_code_ink{};   // for each colour code, the position of its ink
    PlaneGroupSet tables;
};

struct AbrSummary {
    CodeList ink_codes;
    DoubleGammaPair double_gamma;
    int32_t lut_dimension = -1;  // of the colour set's grid
    int32_t grid_nodes = RGB_GRID_NODES;
    CodeList lut_order;
    DutyBlock duties = FilledWith<NQM_INK_SLOTS>(NEUTRAL_DUTY);
};

struct AbrBlob {
    AbrHeader header;
    AbrSummary summary;
    size_t total_size = 0;  // of the header and its colour tables, in bytes
};

// In the engine's pool. Null for a job that an ABR function could not print.
const AbrBlob* BuildAbrBlob(const JobSetup& job);

}  // namespace kova::halftone
