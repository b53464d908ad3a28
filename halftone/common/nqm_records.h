// The records that describe a job to the engine, in either build. A default-constructed option holds the defaults.
#pragma once

#include <array>
#include <cstdint>

#include "halftone/common/engine_build.h"

namespace kova::halftone {

// NqmImage::input_type. Direct ink input is the base plus the number of inks.
inline constexpr int32_t INPUT_TYPE_RGB = 3;
inline constexpr int32_t INPUT_TYPE_CMYK = 4;
inline constexpr int32_t DIRECT_INK_INPUT_BASE = 100;

struct NqmImage {
    int32_t input_type;
    int32_t element_size;   // bytes of a sample
    int32_t pixel_offset;   // samples from a pixel to the next
    int32_t intent_offset;  // bytes from an attribute byte to the next; 0 without them
    int32_t h_size_max;     // input pixels of the widest line
};

inline constexpr int32_t INTENT_TYPE_GRAY = 7;
inline constexpr int32_t INTENT_TYPE_NONE = -1;

inline constexpr int32_t HT_TYPE_SCREEN = 3;
inline constexpr int32_t HT_TYPE_DIFFUSION_5 = 5;
inline constexpr int32_t HT_TYPE_DIFFUSION_6 = 6;

// NqmHalftone::h_expansion for two input pixels to an output pixel; otherwise it is 1, 2, 4 or 8.
inline constexpr int32_t HALF_SCALE = 0x20001;

struct NqmHalftone {
    int32_t output_type;  // the ink-set id; 0 is monochrome
    int32_t media_type;
    int32_t intent_type;
    int32_t cm_sub_type;
    int32_t ht_type;
    int32_t h_resolution;
    int32_t v_resolution;
    int32_t bit_per_color;  // the bit code of the ink set
    int32_t ht_sub_type;
    int32_t h_expansion;
    int32_t v_expansion;

    bool IsMonochrome() const { return output_type == 0; }
    bool IsHalfScale() const { return h_expansion == HALF_SCALE; }
    bool IsErrorDiffusion() const { return ht_type == HT_TYPE_DIFFUSION_5 || ht_type == HT_TYPE_DIFFUSION_6; }
};

struct NqmColorAdj {
    int32_t gamma = -1;
    int32_t brightness = 0;
    int32_t contrast = 0;
    int32_t saturation = 0;
    int32_t r_strength = 0;
    int32_t g_strength = 0;
    int32_t b_strength = 0;
};

// The adjustments of gray printing.
struct NqmAbwpAdj {
    int32_t circle_x = 0;
    int32_t circle_y = 0;
    int32_t mono_gamma = 220;
    int32_t mono_brightness = 0;
    int32_t mono_contrast = 0;
    int32_t shadow_tonality = 0;
    int32_t highlight_tonality = 0;
    int32_t max_od = 0;
    int32_t highlight_point = 0;
};

// The duty that leaves an ink's amounts as they are.
inline constexpr int32_t NEUTRAL_DUTY = 1024;

template <size_t Count>
constexpr std::array<int32_t, Count> FilledWith(int32_t value) {
    std::array<int32_t, Count> values{};
    values.fill(value);
    return values;
}

// A duty for each ink, or one duty factor for all of them behind the text DUTY_FACTOR_HEADER.
using DutyBlock = std::array<int32_t, NQM_INK_SLOTS>;
using CprDutyBlock = std::array<int32_t, CPR_INK_SLOTS>;

// The three byte blocks state their own lengths (option_blocks.h) and are copied when the instance is created.
struct NqmOption {
    NqmColorAdj color_adj;
    NqmAbwpAdj abwp_adj;
    const uint8_t* printer_id = nullptr;
    const uint8_t* calib_table = nullptr;
    DutyBlock multi_duty = FilledWith<NQM_INK_SLOTS>(NEUTRAL_DUTY);
    const uint8_t* user_spec_color = nullptr;
    int32_t clear_flag = 0;
    int32_t intchg_intent_type = INTENT_TYPE_NONE;  // the intent type of plane group 1
    int32_t intchg_clear_flag = -1;
};

struct NqmCprOption {
    NqmColorAdj color_adj;
    NqmAbwpAdj abwp_adj;
    const uint8_t* printer_id = nullptr;
    const uint8_t* calib_table = nullptr;
    CprDutyBlock multi_duty = FilledWith<CPR_INK_SLOTS>(NEUTRAL_DUTY);
};

static_assert(sizeof(void*) != 4 || (sizeof(NqmOption) == 152 && sizeof(NqmCprOption) == 200));

// The form that the set-up product of an NQM_CPR job takes, with the values that each field may have.
struct CprJobSettings {
    int32_t lut_depth = 1;            // bytes of a LUT value: 1 or 2
    int32_t lut_variant = 0;          // 0: the dense grid; 1 or 2: the resource's own
    int32_t tone_record_version = 3;  // 2 or 3
    int32_t level_table_entries = 0;  // 256, or 0 for one at each node
    int32_t matrix_layout = 0;        // 0 or 1
    int32_t threshold_bits = 12;      // 12
    int32_t table_order = 1;          // 1: a row for each level; 0: a column for each dot size
    int32_t no_extras = 1;            // 1 leaves the HL<c, ink-resource and tone-curve parts out
    int32_t mono_dot_sizes = 3;       // 1 or 3; always 3 unless the job is monochrome and of one bit
};

// Plane group 0 serves the job's intent type, group 1 that of NqmOption::intchg_intent_type.
inline constexpr int32_t MAX_PLANE_GROUPS = 2;

// The line passes: 0 takes the dot description of SMB-ID, 1 that of bSMB-ID.
inline constexpr int32_t PASS_COUNT = 2;

}  // namespace kova::halftone
