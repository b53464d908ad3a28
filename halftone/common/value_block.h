// What NQM_SetValue has been told between the creation of an instance and the start of its job.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "halftone/common/nqm_records.h"

namespace kova::halftone {

// The extra ink (INK_EXTRA) may be computed from the other inks, and every ink scaled by the colour's brightness.
// Weights and ratios are fixed point with 4096 as 1; an ink's full amount, weighted, is MAX_AMOUNT.
struct ExtraInk {
    // Which planes receive values.
    enum class Type : int32_t { Off = -1, ExtraOnly = 0, OthersOnly = 1, All = 2 };

    static constexpr uint32_t COMPUTE_EXTRA = 1;
    static constexpr uint32_t SCALE_BY_RATIO = 2;
    static constexpr int32_t MAX_AMOUNT = 0x0FF00000;
    static constexpr int32_t RATIO_TABLE_SIZE = 256;

    Type type = Type::Off;
    uint32_t flags = 0;
    int32_t extra_plane = -1;  // LUT-order position of the extra ink; the colour pipeline sets it in its own copy

    // With COMPUTE_EXTRA. The arrays are indexed by plane; the limits are the host's values times 256.
    std::array<int32_t, NQM_INK_SLOTS> reduction_rate = FilledWith<NQM_INK_SLOTS>(-1);
    std::array<int32_t, NQM_INK_SLOTS> reduction_w_min = FilledWith<NQM_INK_SLOTS>(-1);
    int32_t w_max = -1;
    int32_t w_min = -1;
    int32_t upper_clamp = 0;  // w_max x rate, at most MAX_AMOUNT
    int32_t lower_clamp = 0;  // w_min x rate, likewise
    int32_t rate = -1;

    // With SCALE_BY_RATIO. The tables are in the pool.
    std::array<int32_t, 4> target_color = FilledWith<4>(-1);
    std::array<int32_t, 4> range_color = FilledWith<4>(-1);
    int32_t ratio_range = -1;  // the largest range_color
    std::span<const int32_t> colour_ratios;
    std::span<const int32_t> extra_ratios;
};

// Whether the type has the data that it needs. OthersOnly drops COMPUTE_EXTRA, which it cannot use.
bool ValidateExtraInk(ExtraInk& extra_ink);

inline constexpr int32_t BLACK_WHITE_FIX_OFF = 0;
inline constexpr int32_t BLACK_WHITE_FIX_PAIRS = 3;

struct NqmValueBlock {
    template <typename T>
    using PerGroup = std::array<T, MAX_PLANE_GROUPS>;
    using LevelList = std::array<int32_t, NQM_INK_SLOTS>;

    PerGroup<DutyBlock> duty{FilledWith<NQM_INK_SLOTS>(NEUTRAL_DUTY), FilledWith<NQM_INK_SLOTS>(NEUTRAL_DUTY)};
    ExtraInk extra_ink;
    // Input levels for the threshold correction, by colour-code position. Any in 1..255 selects those kernels.
    PerGroup<LevelList> threshold_levels{};
    // 1: a CMYK pixel whose four samples are 0 clears the blank-clear ink.
    int32_t blank_option = 0;
    // Ink data for the ABR tables, in the pool.
    PerGroup<std::span<const uint8_t>> ink_data{};
    // 1: the two pixels behind an output pixel are averaged through the double-gamma tables. -1 until it is set.
    int32_t half_scale_option = -1;
    int32_t black_white_fix_mode = BLACK_WHITE_FIX_OFF;
    PerGroup<int32_t> intent_types{INTENT_TYPE_NONE, INTENT_TYPE_NONE};
};

}  // namespace kova::halftone
