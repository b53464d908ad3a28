/*
 * Prepares a source row and finishes a destination row around the colour conversion: byte
 * swapping, alpha, ink limits and YCC. SourceInHostOrder has to run before anything reads the
 * source samples, and RestoreDestinationOrder after everything that reads or writes the
 * destination, because the steps between use host order. The steps that work by channel go through
 * ChannelAccess, which hides sample order and width. LimitInkTotal and RgbToYcc8 rewrite the
 * destination in place.
 */
#include "cmm/stages/row_steps.h"

#include <algorithm>
#include <numeric>

#include "cmm/icc/maths/fixed_point.h"

namespace kova::cmm {
namespace {

constexpr uint32_t PERCENT = 100;
constexpr size_t INKS = 4;

constexpr int32_t YCC_BITS = 10;
constexpr int32_t CHROMA_OFFSET = 128;

size_t PixelBytes(const StagePixelRecord& pixels, const RowFormat& row) {
    return static_cast<size_t>(pixels.pixels_per_row * row.BytesPerPixel());
}

void SwapBytes16(const uint8_t* source, uint8_t* destination, size_t bytes) {
    // Reading one order and writing the other reverses the two bytes on any host. Each sample is
    // loaded before it is stored, so source and destination may be the same row.
    for (size_t i = 0; i < bytes; i += sizeof(uint16_t)) StoreBig(destination + i, LoadLittle<uint16_t>(source + i));
}

int32_t RescaleAlpha(int32_t alpha, int32_t source_bits, int32_t destination_bits) {
    if (source_bits == destination_bits) return alpha;
    // Rounding can carry past a byte: 65535 becomes 256 and is cut to 255.
    return source_bits < destination_bits ? alpha * BYTE_TO_TABLE : std::min(ShiftRightRounded(alpha, 8), UINT8_MAX);
}

// A negative limit is no limit.
int64_t AtMost(int32_t limit, uint32_t most) {
    // The cast turns -1 into 4294967295, so the minimum is `most`.
    return std::min(static_cast<uint32_t>(limit), most);
}

int32_t YccSumToByte(int32_t sum) {
    // Only the top is clamped here; a caller that stores unsigned bytes must keep the sum from
    // going below zero.
    return std::min(ShiftRightRounded(sum, YCC_BITS), UINT8_MAX);
}

}  // namespace

std::vector<uint8_t> MakeSwapRow(const StagePixelRecord& pixels) {
    // The size doubles as the flag: SourceInHostOrder swaps exactly when this buffer is not empty.
    // The same buffer serves row after row, so its content lasts only until the next swap.
    return std::vector<uint8_t>(pixels.source.NeedsByteSwap() ? PixelBytes(pixels, pixels.source) : 0);
}

const uint8_t* SourceInHostOrder(const uint8_t* source, std::vector<uint8_t>& swap_row) {
    if (swap_row.empty()) return source;
    SwapBytes16(source, swap_row.data(), swap_row.size());
    return swap_row.data();
}

void RestoreDestinationOrder(const StagePixelRecord& pixels, uint8_t* destination) {
    // Must run once per row, since a second swap would bring host order back.
    if (pixels.destination.NeedsByteSwap())
        SwapBytes16(destination, destination, PixelBytes(pixels, pixels.destination));
}

void CopyAlphaChannel(const StagePixelRecord& pixels, const uint8_t* source, uint8_t* destination) {
    const SampleFormat from = pixels.source.samples;
    const SampleFormat to = pixels.destination.samples;
    if (!HasAlpha(to.format_class)) return;
    const bool copies = HasAlpha(from.format_class);
    const ChannelAccess in(pixels.source);
    const ChannelAccess out(pixels.destination);
    for (int32_t pixel = 0; pixel < pixels.pixels_per_row; ++pixel) {
        const int32_t alpha = copies ? RescaleAlpha(in.Get(source, pixel, ALPHA_CHANNEL), from.bits, to.bits) : 0;
        out.Set(destination, pixel, ALPHA_CHANNEL, alpha);
    }
}

void LimitInkTotal(const InkLimits& limits, const StagePixelRecord& pixels, uint8_t* destination) {
    const ChannelAccess row(pixels.destination);
    const int64_t full = (1 << pixels.destination.samples.bits) - 1;
    // Both sides of the comparison are in percent times sample units. A limit of 300 allows 300 *
    // 255 = 76500 for bytes; four full inks total 102000, so each becomes 255 * 76500 / 102000 =
    // 191.
    const int64_t allowed = AtMost(limits.total, INKS * PERCENT) * full;
    std::array<int64_t, INKS> ink_caps;
    for (size_t ink = 0; ink < INKS; ++ink) ink_caps[ink] = AtMost(limits.per_ink[ink], PERCENT) * full / PERCENT;

    for (int32_t pixel = 0; pixel < pixels.pixels_per_row; ++pixel) {
        std::array<int64_t, INKS> inks;
        for (size_t ink = 0; ink < INKS; ++ink) inks[ink] = row.Get(destination, pixel, ink);
        const int64_t total = std::accumulate(inks.begin(), inks.end(), int64_t{0}) * PERCENT;
        for (size_t ink = 0; ink < INKS; ++ink) {
            // A blank pixel has a total of 0, which is never above `allowed`, so the division
            // cannot meet zero.
            const int64_t scaled = total > allowed ? inks[ink] * allowed / total : inks[ink];
            row.Set(destination, pixel, ink, static_cast<int32_t>(std::min(scaled, ink_caps[ink])));
        }
    }
}

template <typename Sample>
void YccToRgb8(const StagePixelRecord& pixels, const uint8_t* source, uint8_t* rgb) {
    const size_t bytes = PixelBytes(pixels, pixels.source);
    for (size_t i = 0; i < bytes; i += pixels.source.samples_per_pixel) {
        const int32_t y = source[i] << YCC_BITS;
        const int32_t cb = source[i + 1] - CHROMA_OFFSET;
        const int32_t cr = source[i + 2] - CHROMA_OFFSET;
        // The factors are in 1/1024, so 1436 stands for about 1.402. With y = 100, cb = 128 and cr
        // = 228, red is 102400 + 143600 = 246000, which gives 240.
        const std::array sums = {y + 1436 * cr, y - 352 * cb - 731 * cr, y + 1815 * cb};
        for (size_t channel = 0; channel < sums.size(); ++channel) {
            // Unsigned output is raised to 0 before the cast could wrap it; signed output keeps
            // negatives, though both are capped at 255.
            const int32_t sum = std::is_signed_v<Sample> ? sums[channel] : std::max(sums[channel], 0);
            StoreSample<Sample>(rgb + (i + channel) * sizeof(Sample), YccSumToByte(sum));
        }
    }
}

// The body is visible only in this source file, so another sample type needs its own line here.
template void YccToRgb8<uint8_t>(const StagePixelRecord&, const uint8_t*, uint8_t*);
template void YccToRgb8<int32_t>(const StagePixelRecord&, const uint8_t*, uint8_t*);

void RgbToYcc8(const StagePixelRecord& pixels, uint8_t* destination) {
    constexpr int32_t NEUTRAL = CHROMA_OFFSET << YCC_BITS;
    const ChannelAccess row(pixels.destination);
    for (int32_t pixel = 0; pixel < pixels.pixels_per_row; ++pixel) {
        // All three samples are read first because the results overwrite them.
        const int32_t r = row.Get(destination, pixel, 0);
        const int32_t g = row.Get(destination, pixel, 1);
        const int32_t b = row.Get(destination, pixel, 2);
        row.Set(destination, pixel, 0, YccSumToByte(306 * r + 601 * g + 117 * b));
        // The chroma factors sum to zero, so any grey gives exactly 128. The lowest possible sum
        // is 512, so no lower clamp is needed; full blue reaches 255.5 and relies on the cap.
        row.Set(destination, pixel, 1, YccSumToByte(512 * b - 339 * g - 173 * r + NEUTRAL));
        row.Set(destination, pixel, 2, YccSumToByte(512 * r - 429 * g - 83 * b + NEUTRAL));
    }
}

}  // namespace kova::cmm
