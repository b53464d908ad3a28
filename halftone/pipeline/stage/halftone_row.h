// What a screen or error-diffusion kernel is given: one run of pixels of one plane on one line.
#pragma once

#include <array>
#include <cstdint>

#include "halftone/pipeline/stage/screen_matrix.h"

namespace kova::halftone {

template <int Bits>
inline constexpr int PIXELS_PER_BYTE = 8 / Bits;

// Dot codes are 0 for none, then 1 (small), 2 (medium) and 3 (large).
template <int Bits>
inline constexpr int DOT_SIZES = (1 << Bits) - 1;

// The dots of one input level, in 1/4080 of full coverage. With 2-bit dots: all sizes, medium and large, large alone.
// With 1-bit dots only the first entry counts. The last is padding, so that a level is one 64-bit load.
using LevelAmounts = std::array<uint16_t, 4>;

struct LevelTable {
    const LevelAmounts* levels = nullptr;  // one for every index that a sample can give
    int sample_shift = 0;                  // a 16-bit sample's index is sample >> sample_shift
};

// Nothing here is checked by a kernel. Both rows start at pixel 0 of the line.
struct HalftoneRow {
    uint8_t* dots;    // dot codes, the first pixel of a byte in its most significant bits
    const void* ink;  // 8-bit or 16-bit samples, readable over every byte of `dots` that the run touches
    LevelTable table;
    const ScreenMatrix* matrix;
    ScreenOffset offset;
    int32_t first;
    int32_t count;
    int32_t pass_line;  // the line whose thresholds apply
};

}  // namespace kova::halftone
