#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "halftone/kernels/separation_kernel.h"

namespace kova::halftone {

// One byte of every pixel of an input line.
struct SampleRow {
    const uint8_t* start;  // at pixel 0
    size_t stride;         // bytes from a pixel to the next
};

// Of a 16-bit sample this is the high byte.
inline SampleRow ChannelRow(const LinePair& lines, int line, int channel) {
    const size_t sample_bytes = lines.geometry.sample_bytes;
    const size_t channels = lines.rows.size() / 2;
    return {lines.rows[line * channels + channel] + (sample_bytes - 1), lines.geometry.pixel_step * sample_bytes};
}

inline SampleRow AttributeRow(const LinePair& lines, int line) {
    return {lines.attr_rows[line], static_cast<size_t>(lines.geometry.attr_step)};
}

// Lays the bytes of the pixels from `first_pixel` on side by side, each `repeat` (1, 2, 4 or 8) times, until `output`
// is full. Its size is a multiple of `repeat`.
void GatherSamples(SampleRow row, size_t first_pixel, int repeat, std::span<uint8_t> output);

}  // namespace kova::halftone
