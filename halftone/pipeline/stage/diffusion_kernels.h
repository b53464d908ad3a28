// Error diffusion whose threshold is steered by the plane's screen. Diffusion places the smallest dot size that the
// ink uses; the screen alone places the larger ones.
//
// Levels and errors are on a scale of 0 to 16320, four times that of the dot amounts.
#pragma once

#include <array>
#include <cstdint>

#include "halftone/pipeline/stage/diffusion_filters.h"
#include "halftone/pipeline/stage/halftone_row.h"

namespace kova::halftone {

struct ErrorDiffusionKernel {
    DiffusionFilter filter;
    int bits;
    int level_mode;  // the dot size that is diffused: 0 small, 1 medium, 2 large. Always 0 with 1-bit dots.

    bool operator==(const ErrorDiffusionKernel&) const = default;
};

inline constexpr ErrorDiffusionKernel Diffuse1Even6{DiffusionFilter::Even6, 1, 0};
inline constexpr ErrorDiffusionKernel Diffuse1Even5{DiffusionFilter::Even5, 1, 0};
inline constexpr ErrorDiffusionKernel Diffuse1H2{DiffusionFilter::H2, 1, 0};
inline constexpr ErrorDiffusionKernel Diffuse1H4{DiffusionFilter::H4, 1, 0};
inline constexpr ErrorDiffusionKernel Diffuse1V2{DiffusionFilter::V2, 1, 0};
inline constexpr ErrorDiffusionKernel Diffuse2Even6L0{DiffusionFilter::Even6, 2, 0};
inline constexpr ErrorDiffusionKernel Diffuse2Even6L1{DiffusionFilter::Even6, 2, 1};
inline constexpr ErrorDiffusionKernel Diffuse2Even6L2{DiffusionFilter::Even6, 2, 2};
inline constexpr ErrorDiffusionKernel Diffuse2Even5L0{DiffusionFilter::Even5, 2, 0};
inline constexpr ErrorDiffusionKernel Diffuse2Even5L1{DiffusionFilter::Even5, 2, 1};
inline constexpr ErrorDiffusionKernel Diffuse2Even5L2{DiffusionFilter::Even5, 2, 2};
inline constexpr ErrorDiffusionKernel Diffuse2H2L0{DiffusionFilter::H2, 2, 0};
inline constexpr ErrorDiffusionKernel Diffuse2H2L1{DiffusionFilter::H2, 2, 1};
inline constexpr ErrorDiffusionKernel Diffuse2H2L2{DiffusionFilter::H2, 2, 2};
inline constexpr ErrorDiffusionKernel Diffuse2H4L0{DiffusionFilter::H4, 2, 0};
inline constexpr ErrorDiffusionKernel Diffuse2H4L1{DiffusionFilter::H4, 2, 1};
inline constexpr ErrorDiffusionKernel Diffuse2H4L2{DiffusionFilter::H4, 2, 2};
inline constexpr ErrorDiffusionKernel Diffuse2V2L0{DiffusionFilter::V2, 2, 0};
inline constexpr ErrorDiffusionKernel Diffuse2V2L1{DiffusionFilter::V2, 2, 1};
inline constexpr ErrorDiffusionKernel Diffuse2V2L2{DiffusionFilter::V2, 2, 2};

// All that a pixel's ink value decides without knowing the error, so that the pixel loop need not work it out.
struct alignas(16) DiffusionLevel {
    // By the number of dot sizes that the screen calls for: the least sum that makes a dot, and that dot's code.
    std::array<int32_t, 4> least_sum;
    std::array<uint8_t, 4> code;
    int32_t level;
    std::array<PixelClass, 2> pixel_class;  // without and with a dot
};

using DiffusionLevels = std::array<DiffusionLevel, 256>;

// `table` has 256 levels.
void BuildDiffusionLevels(ErrorDiffusionKernel kernel, LevelTable table, DiffusionLevels& levels);

// Halftones a run of 8-bit samples from left to right and writes its bytes whole: pixels outside the run become 0.
// `levels` was built from the row's table. `errors`, indexed by pixel with DIFFUSION_REACH entries of margin on both
// sides, brings the error of the line above and takes this line's for the one below.
void RunDiffusionKernel(ErrorDiffusionKernel kernel, const DiffusionLevels& levels, const HalftoneRow& row,
                        int32_t* errors);

}  // namespace kova::halftone
