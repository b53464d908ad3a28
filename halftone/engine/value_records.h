// The kinds of NQM_SetValue and NQM_CPR_SetValue, and the record that each takes.
#pragma once

#include <array>
#include <cstdint>

#include "halftone/common/engine_build.h"

namespace kova::halftone {

inline constexpr int32_t NQM_HALF_SCALE_OPTION = 16;                   // int32_t: 0 or 1
inline constexpr int32_t NQM_BLACK_WHITE_FIX = 17;                     // int32_t: 0 or 3
inline constexpr int32_t NQM_THRESHOLD_LEVELS = 256;                   // int32_t[16], for plane group 0
inline constexpr int32_t NQM_THRESHOLD_LEVELS_1 = 257;                 // the same for plane group 1
inline constexpr int32_t NQM_BLANK_OPTION = 258;                       // int32_t: 0 or 1
inline constexpr int32_t NQM_CALIB_MDF = 768;                          // DutyBlock, for plane group 0
inline constexpr int32_t NQM_CALIB_OTHER_MDF_1 = 769;                  // the same for plane group 1
inline constexpr int32_t NQM_LUT_ADJUST_W_PRINT_OUTPUT = 1024;         // ExtraInkOutputValue
inline constexpr int32_t NQM_LUT_ADJUST_W_PRINT_CALC_W = 1025;         // ExtraInkCalcValue
inline constexpr int32_t NQM_LUT_ADJUST_W_PRINT_REDUCTION_INK = 1026;  // InkReductionValue
inline constexpr int32_t NQM_INK_DATA = 1280;                          // InkDataValue, for plane group 0
inline constexpr int32_t NQM_INK_DATA_1 = 1281;                        // the same for plane group 1

struct ExtraInkOutputValue {
    int32_t type;  // an ExtraInk::Type other than Off
};

// Fixed point with 4096 as 1. The arrays are indexed by plane, in LUT order.
struct ExtraInkCalcValue {
    std::array<int32_t, NQM_INK_SLOTS> reduction_rate;   // at most 8.0
    std::array<int32_t, NQM_INK_SLOTS> reduction_w_min;  // at most 255.0
    int32_t w_max;                                       // at most 255.0
    int32_t w_min;                                       // at most w_max
    int32_t rate;                                        // a whole number, at most 16
};

struct InkReductionValue {
    int32_t dimension;  // 3
    std::array<int32_t, 4> target_color;
    std::array<int32_t, 4> range_color;
    int32_t reduction_color_idx;
    int32_t reduction_white_idx;
    // u8 table count, u16 256 (entries), u8 2 (their size), u8 12 (fraction bits), then the tables; little-endian.
    const uint8_t* reduction_table;
};

struct InkDataValue {
    int32_t length;
    const uint8_t* data;
};

struct CprInkDataValue {
    int32_t size;        // in bytes
    int32_t value_size;  // 1 or 2
    const void* data;
};

}  // namespace kova::halftone
