// The host's pixels, as the colour conversion is given them.
#pragma once

#include <cstdint>

namespace kova::halftone {

// How a job's input lines are laid out; fixed at job start.
struct LineGeometry {
    int32_t pixel_step = 0;    // samples from a pixel of a channel to the next
    int32_t sample_bytes = 1;  // 1, or 2 for little-endian samples
    int32_t attr_step = 0;     // bytes from an attribute byte to the next; 0 without them
    int32_t width = 0;         // input pixels of the widest line
    int32_t scale = 1;         // 1, 2, 4, 8 or HALF_SCALE
};

// One or two lines. Every row pointer addresses pixel 0 of its line.
struct InputLines {
    // Line 0's channels, then line 1's: R, G, B; or C, M, Y, K; or the inks in LUT order, of which any may be null.
    const uint8_t* const* input_buffer = nullptr;
    const uint8_t* const* intent_data = nullptr;  // the attribute bytes of each line
    int32_t h_size = 0;                           // pixels to convert
    int32_t h_offset = 0;                         // the first of them
    int32_t v_size = 0;                           // lines
    int32_t v_position = 0;                       // the page line of the first
};

}  // namespace kova::halftone
