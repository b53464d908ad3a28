/*
 * Reduces RGB lines to one plane of luminance, strip by strip. SeparateGray records the output
 * range, then walks it in strips that fit a stack buffer. For each strip, WriteLuminance gathers
 * the three channels, already repeated to the output scale, and mixes them.
 */
#include "halftone/kernels/gray_kernel.h"

#include <algorithm>
#include <array>

#include "halftone/kernels/sample_gather.h"
#include "halftone/pipeline/colour/conversion_model.h"

namespace kova::halftone {
namespace {

// A multiple of every scale.
constexpr size_t STRIP_PIXELS = 512;

// In percent, so that a weighted sum fits 16 bits.
constexpr int RED_WEIGHT = 30, GREEN_WEIGHT = 59, BLUE_WEIGHT = 11;

void WriteLuminance(const LinePair& lines, int line, size_t first_pixel, std::span<uint8_t> output) {
    std::array<std::array<uint8_t, STRIP_PIXELS>, RGB_CHANNELS> rgb;
    for (int channel = 0; channel < std::ssize(rgb); ++channel) {
        GatherSamples(ChannelRow(lines, line, channel), first_pixel, lines.geometry.scale,
                      std::span(rgb[channel]).first(output.size()));
    }
    for (size_t x = 0; x < output.size(); ++x) {
        // The weights add up to 100, so white gives 25500 and comes back as 255; pure red gives
        // 7650 / 100 = 76, rounded down.
        const auto weighted =
            static_cast<uint16_t>(RED_WEIGHT * rgb[0][x] + GREEN_WEIGHT * rgb[1][x] + BLUE_WEIGHT * rgb[2][x]);
        output[x] = static_cast<uint8_t>(weighted / 100);
    }
}

}  // namespace

void SeparateGray(const LinePair& lines, InkPlaneBuffer& ink_buffer) {
    const InkPlaneRange range = RecordOutputRange(lines, ink_buffer);
    const size_t end = range.first + range.count;
    for (int line = 0; line < ink_buffer.GetDistinctRowCount(); ++line) {
        uint8_t* const row = ink_buffer.GetInkPlane8(0, line);
        for (size_t x = range.first; x < end; x += STRIP_PIXELS) {
            // Strips start on multiples of the scale, so the division is exact and no input pixel
            // is split between two.
            WriteLuminance(lines, line, x / lines.geometry.scale, {row + x, std::min(STRIP_PIXELS, end - x)});
        }
    }
}

}  // namespace kova::halftone
