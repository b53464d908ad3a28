/*
 * Collects one byte per pixel from interleaved or planar input into a dense run, repeating it for
 * the output scale. GatherSamples fixes the repeat count at compile time, GatherRepeated does the
 * same for common strides, and Gather holds the loop. With repeat 2 and stride 4, input bytes 0
 * and 4 fill outputs 0, 1 and 2, 3.
 */
#include "halftone/kernels/sample_gather.h"

#include <type_traits>

namespace kova::halftone {
namespace {

template <size_t VALUE>
using Constant = std::integral_constant<size_t, VALUE>;

// The __restrict pointers promise that input and output do not overlap.
template <size_t REPEAT, typename Stride>
void Gather(const uint8_t* __restrict input, Stride stride, uint8_t* __restrict output, size_t pixels) {
    for (size_t pixel = 0; pixel < pixels; ++pixel) {
        for (size_t copy = 0; copy < REPEAT; ++copy) output[pixel * REPEAT + copy] = input[pixel * stride];
    }
}

// Planes and four-byte pixels are what hosts mostly send. A stride that the compiler knows becomes vector code.
template <size_t REPEAT>
void GatherRepeated(const uint8_t* input, size_t stride, std::span<uint8_t> output) {
    // A remainder would stay unwritten: 10 bytes at repeat 4 make 2 pixels, or 8 bytes.
    const size_t pixels = output.size() / REPEAT;
    switch (stride) {
        case 1: return Gather<REPEAT>(input, Constant<1>{}, output.data(), pixels);
        case 4: return Gather<REPEAT>(input, Constant<4>{}, output.data(), pixels);
        default: return Gather<REPEAT>(input, stride, output.data(), pixels);
    }
}

}  // namespace

void GatherSamples(SampleRow row, size_t first_pixel, int repeat, std::span<uint8_t> output) {
    const uint8_t* const input = row.start + first_pixel * row.stride;
    switch (repeat) {
        case 1: return GatherRepeated<1>(input, row.stride, output);
        case 2: return GatherRepeated<2>(input, row.stride, output);
        case 4: return GatherRepeated<4>(input, row.stride, output);
        // Any other repeat count is taken as 8, unchecked.
        default: return GatherRepeated<8>(input, row.stride, output);
    }
}

}  // namespace kova::halftone
