/*
 * Turns the 16-bit images of a band into packed 8-bit copies by adding noise below the final
 * precision before cutting it off. Each image has its own generator state, which stands at the
 * start of a page row between rows and is moved on by whole page widths. StartPage() has to run
 * before a page's first band, and the bands have to come from top to bottom, since the state is
 * never moved back.
 */
#include "render/job/band/depth_reducer.h"

#include <algorithm>

#include "base/util/arithmetic.h"
#include "base/util/byte_order.h"

namespace kova::render {
namespace {

constexpr uint32_t RANDOM_SEED = 111;
constexpr uint32_t RANDOM_MULTIPLIER = 48828125;

bool Has16BitSamples(const IMAGE_INFO& image) {
    return image.data_type >= KOVA_DATA_GRAY_16 && image.data_type <= KOVA_DATA_RGB_16;
}

// The generator's period is 2^32, so the count of steps may wrap. Each round doubles the stride of the step.
uint32_t Advance(uint32_t state, uint32_t steps) {
    for (uint32_t multiplier = RANDOM_MULTIPLIER, increment = 1; steps > 0; steps >>= 1) {
        if (steps & 1) state = state * multiplier + increment;
        // Two steps in one are m(mx + c) + c = m²x + c(m + 1), so the increment has to be updated
        // while the multiplier is still the old one.
        increment *= multiplier + 1;
        multiplier *= multiplier;
    }
    return state;
}

void FillNoise(std::span<uint8_t> noise, uint32_t state) {
    for (uint8_t& value : noise) {
        value = static_cast<uint8_t>(state >> 24);
        state = state * RANDOM_MULTIPLIER + 1;
    }
}

// Taking the high byte off first maps 257 v onto 256 v, which no noise can move.
void ReduceRow(const uint8_t* source, size_t source_step, std::span<const uint8_t> noise, uint8_t* out,
               size_t out_step) {
    for (size_t x = 0; x < noise.size(); ++x) {
        const uint32_t sample = source ? Load<uint16_t>(source + x * source_step, NATIVE_BYTE_ORDER) : 0;
        // Sample 32960 becomes 32960 - 128 = 32832, or 128 * 256 + 64, so noise from 192 up gives
        // 129 and less gives 128. The largest sum, 65280 + 255, still fits 8 bits after the shift.
        // A missing channel comes out as 0.
        out[x * out_step] = static_cast<uint8_t>((sample - (sample >> 8) + noise[x]) >> 8);
    }
}

}  // namespace

IMAGE_INFO AfterReduction(IMAGE_INFO image) {
    if (Has16BitSamples(image)) {
        image.data_type = -image.data_type;
        // Reduced pixels are packed at one byte a channel, which this step has to match.
        image.bytes_for_next_pixel = image.data_ch_num;
    }
    return image;
}

void DepthReducer::StartPage() {
    for (ImageState& state : m_Images) state.random = RANDOM_SEED;
}

KovaErrorCode DepthReducer::Reduce(Band& band, std::span<const IMAGE_INFO> images, int32_t expected_row) {
    for (size_t index = 0; index < images.size(); ++index) {
        BandImage& image = band.images[index];
        if (!Has16BitSamples(images[index]) || image.line_stride == 0) continue;
        if (const KovaErrorCode code = ReduceImage(image, m_Images[index], images[index].image_size_x, expected_row)) {
            return code;
        }
    }
    return KOVA_OK;
}

KovaErrorCode DepthReducer::ReduceImage(BandImage& image, ImageState& state, int32_t page_width, int32_t expected_row) {
    const KOVA_RECT& rect = image.area.rect;
    const auto size = CheckedProduct({Height(rect), Width(rect), image.channel_count});
    if (!size) return KOVA_ERR_MEMORY;
    state.pixels.resize(std::max<size_t>(state.pixels.size(), *size));
    m_RowNoise.resize(Width(rect));

    const auto row_steps = static_cast<uint32_t>(page_width);
    // Rows that no band covered still use up their noise: from row 10 to 14 on a page 100 wide,
    // that is 400 steps.
    if (expected_row < rect.top) state.random = Advance(state.random, (rect.top - expected_row) * row_steps);

    uint8_t* out = state.pixels.data();
    for (int32_t row = rect.top; row < rect.bottom; ++row) {
        // Starts at the band's left column without moving the stored state. All channels of a
        // pixel share one noise value.
        FillNoise(m_RowNoise, Advance(state.random, rect.left));
        state.random = Advance(state.random, row_steps);
        for (int32_t channel = 0; channel < image.channel_count; ++channel) {
            ReduceRow(image.Row(channel, row), image.pixel_step, m_RowNoise, out + channel, image.channel_count);
        }
        out += m_RowNoise.size() * image.channel_count;
    }
    image.SetPackedPixels(state.pixels.data());
    return KOVA_OK;
}

}  // namespace kova::render
