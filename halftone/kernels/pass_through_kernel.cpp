/*
 * Moves ready-made ink channels and attributes into the buffer without converting colours.
 * PassInksThrough records the output range first, then visits the planes of each distinct row and
 * hands every enabled one to the CopySamples overload for its sample size. Both overloads repeat
 * input pixels up to the output scale.
 */
#include "halftone/kernels/pass_through_kernel.h"

#include <algorithm>
#include <bit>

#include "base/util/byte_order.h"
#include "halftone/kernels/sample_gather.h"

namespace kova::halftone {
namespace {

void CopySamples(const LinePair& lines, int line, int plane, std::span<uint8_t> output) {
    GatherSamples(ChannelRow(lines, line, plane), lines.first, lines.geometry.scale, output);
}

// Keeps both bytes of a sample, so the input must be 16-bit as well; the 8-bit overload takes one
// byte of either size.
void CopySamples(const LinePair& lines, int line, int plane, std::span<uint16_t> output) {
    const size_t stride = lines.geometry.pixel_step * sizeof(uint16_t);
    const uint8_t* const input = lines.rows[line * lines.rows.size() / 2 + plane] + lines.first * stride;
    // The scale is a power of two, so a shift finds the input pixel: at scale 4, outputs 0 to 3
    // read pixel 0 and output 4 reads pixel 1.
    const int scale_shift = std::countr_zero<unsigned>(lines.geometry.scale);
    for (size_t x = 0; x < output.size(); ++x) output[x] = LoadLittle<uint16_t>(input + (x >> scale_shift) * stride);
}

}  // namespace

void PassInksThrough(const LinePair& lines, InkPlaneBuffer& ink_buffer) {
    const InkPlaneRange range = RecordOutputRange(lines, ink_buffer);
    // The pointer's type picks the CopySamples overload.
    const auto copy = [&](int line, int plane, auto* row) {
        if (!row) return;
        const std::span output(row + range.first, range.count);
        if (ink_buffer.GetChannelMask(plane)) {
            std::ranges::fill(output, 0);
        } else {
            CopySamples(lines, line, plane, output);
        }
    };

    for (int line = 0; line < ink_buffer.GetDistinctRowCount(); ++line) {
        // An enabled row exists in just one of the two sample sizes.
        for (int plane = 0; plane < ink_buffer.GetInkPlaneCount(); ++plane) {
            copy(line, plane, ink_buffer.GetInkPlane8(plane, line));
            copy(line, plane, ink_buffer.GetInkPlane16(plane, line));
        }
        if (uint8_t* const row = ink_buffer.GetAttributePlane(line)) {
            GatherSamples(AttributeRow(lines, line), lines.first, lines.geometry.scale,
                          std::span(row + range.first, range.count));
        }
    }
}

}  // namespace kova::halftone
