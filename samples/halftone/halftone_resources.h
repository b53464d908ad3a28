// The sample printer's halftone resources and their "JAR" container.
//
// A job finds its mode by the values below; the ink set is no part of the key, so the medium stands for it. Every
// combination exists at 720 x 720 dpi with 1-bit and 2-bit dots, for input that is already in inks too:
//
//     media_type   SAMPLE_MEDIA_PLAIN with ink set 1 (C M Y K), SAMPLE_MEDIA_GLOSSY with ink set 3 (C M Y K Lc Lm);
//                  either with ink set 0 (black alone) for RGB input
//     ht_type      SAMPLE_HT_SCREEN, SAMPLE_HT_DIFFUSION
//     intent_type  SAMPLE_INTENT_RGB, SAMPLE_INTENT_CMYK, SAMPLE_INTENT_GRAY
//     cm_sub_type  0 and 1, the two layers, which have different screens
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "samples/halftone/resource_writers.h"

namespace kova::samples {

inline constexpr int32_t SAMPLE_HALFTONE_DPI = 720;

inline constexpr int32_t SAMPLE_INK_SET_MONO = 0;
inline constexpr int32_t SAMPLE_INK_SET_FOUR = 1;
inline constexpr int32_t SAMPLE_INK_SET_SIX = 3;

inline constexpr int32_t SAMPLE_MEDIA_PLAIN = 0;
inline constexpr int32_t SAMPLE_MEDIA_GLOSSY = 1;

inline constexpr int32_t SAMPLE_HT_SCREEN = 3;
inline constexpr int32_t SAMPLE_HT_DIFFUSION = 5;

inline constexpr int32_t SAMPLE_INTENT_RGB = 0;
inline constexpr int32_t SAMPLE_INTENT_CMYK = 1;
inline constexpr int32_t SAMPLE_INTENT_GRAY = 7;

inline constexpr int32_t SAMPLE_SUB_TYPE_COUNT = 2;

// Resource ids.
inline constexpr int32_t MODE_TABLE_RESOURCE = 0;
inline constexpr int32_t HLC_TABLE_RESOURCE = 991;
inline constexpr int32_t SAMPLE_RGB_COLOUR_SET = 10;   // plus the medium; for gray and monochrome jobs too
inline constexpr int32_t SAMPLE_CMYK_COLOUR_SET = 12;  // plus the medium
inline constexpr int32_t SAMPLE_DOTS = 20;             // plus the bits of a dot
inline constexpr int32_t SAMPLE_SCREEN = 30;           // plus the sub type
inline constexpr int32_t SAMPLE_VINFO = 40;
inline constexpr int32_t SAMPLE_INK_RESOURCE = 50;

// One record of the mode table, in numbers. An id of -1 leaves its column empty.
struct HalftoneMode {
    int32_t media_type = SAMPLE_MEDIA_PLAIN;
    int32_t intent_type = SAMPLE_INTENT_RGB;
    int32_t cm_sub_type = 0;
    int32_t ht_type = SAMPLE_HT_SCREEN;
    int32_t h_resolution = SAMPLE_HALFTONE_DPI;
    int32_t v_resolution = SAMPLE_HALFTONE_DPI;
    int32_t bit_per_color = 2;

    int32_t colour_set = SAMPLE_RGB_COLOUR_SET;
    int32_t dots = SAMPLE_DOTS + 2;
    int32_t second_pass_dots = -1;
    int32_t screen = SAMPLE_SCREEN;
    int32_t vinfo = SAMPLE_VINFO;
    int32_t ink_resource = -1;
    int32_t ink_select_list = -1;
    int32_t black_output_id = 0;
    std::array<int32_t, 2> double_gamma = {100, 100};
};

// The content of a container. Tests copy the sample printer's and change it, or start from nothing.
struct HalftoneResources {
    std::vector<HalftoneMode> modes;
    std::map<int32_t, Resource> resources;  // one with the mode table's id replaces `modes`
    bool packed = false;

    // Every resource as it is stored, the mode table among them.
    std::map<int32_t, Resource> Stored() const;
    std::vector<uint8_t> BuildContainer() const;
};

// Made once for a process.
const HalftoneResources& SampleHalftoneResources();

// The sample printer's resources, packed.
std::vector<uint8_t> BuildSampleHalftoneContainer();

}  // namespace kova::samples
