#pragma once

#include <cstdint>
#include <vector>

#include "samples/print_mode_container.h"

namespace kova::samples {

// The sample printer's ink codes. Its byte stream names an ink by that code minus INK_BLACK.
inline constexpr int32_t INK_BLACK = 200;
inline constexpr int32_t INK_CYAN = 201;
inline constexpr int32_t INK_MAGENTA = 202;
inline constexpr int32_t INK_YELLOW = 203;
inline constexpr int32_t INK_LIGHT_CYAN = 204;
inline constexpr int32_t INK_LIGHT_MAGENTA = 205;

// In the order in which the halftone library delivers the planes.
inline const Values FOUR_INKS = {INK_CYAN, INK_MAGENTA, INK_YELLOW, INK_BLACK};
inline const Values SIX_INKS = {INK_CYAN, INK_MAGENTA, INK_YELLOW, INK_BLACK, INK_LIGHT_CYAN, INK_LIGHT_MAGENTA};
// The order in which it takes the channels of a six-ink image, which is that of its colour tables.
inline const Values SIX_SOURCE_INKS = {INK_CYAN, INK_LIGHT_CYAN, INK_MAGENTA, INK_LIGHT_MAGENTA, INK_YELLOW, INK_BLACK};

inline constexpr int32_t SAMPLE_PAGE_RESOLUTION = 360;  // units per inch of paper sizes and margins
inline constexpr int32_t SAMPLE_PRINT_RESOLUTION = 720;
inline constexpr int32_t SAMPLE_MARGIN = 42;

// The definition of every parameter that the three libraries use. What depends on the print mode has a neutral default.
std::vector<ParameterSpec> SampleParameters();

}  // namespace kova::samples
