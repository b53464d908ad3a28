/*
 * Brings 8-bit images into one layout, with a pixel's channels side by side in their own order.
 * The image is read through its old pointers until the last row is copied, and only then pointed
 * at the caller's buffer, which must outlive that use.
 */
#include "render/job/band/interleave.h"

#include <algorithm>

#include "base/util/arithmetic.h"

namespace kova::render {
namespace {

// A channel that the host left out has no bytes of its own, whatever lies beside the others.
bool ChannelsFollowEachOther(const BandImage& image) {
    const uint8_t* first = image.channels.front();
    if (!first) return false;
    for (int32_t channel = 1; channel < image.channel_count; ++channel) {
        if (image.channels[channel] != first + channel) return false;
    }
    return true;
}

void CopyRow(const uint8_t* source, size_t source_step, size_t width, uint8_t* out, size_t out_step) {
    // A channel that the host left out is filled with zeros, which also clears what an earlier
    // band left in the buffer.
    for (size_t x = 0; x < width; ++x) out[x * out_step] = source ? source[x * source_step] : 0;
}

}  // namespace

KovaErrorCode InterleaveChannels(BandImage& image, std::vector<uint8_t>& buffer) {
    const bool planar = image.pixel_step == 1;
    // Pixels stored as B, G, R have their first channel pointer at byte 2, so the second is not
    // one byte further on and the image is copied.
    const bool reordered = image.pixel_step == image.channel_count && !ChannelsFollowEachOther(image);
    if (!planar && !reordered) return KOVA_OK;

    const KOVA_RECT& rect = image.area.rect;
    const auto size = CheckedProduct({Height(rect), Width(rect), image.channel_count});
    if (!size) return KOVA_ERR_MEMORY;
    buffer.resize(std::max<size_t>(buffer.size(), *size));

    const auto width = static_cast<size_t>(Width(rect));
    uint8_t* out = buffer.data();
    for (int32_t row = rect.top; row < rect.bottom; ++row, out += width * image.channel_count) {
        for (int32_t channel = 0; channel < image.channel_count; ++channel) {
            CopyRow(image.Row(channel, row), image.pixel_step, width, out + channel, image.channel_count);
        }
    }
    image.SetPackedPixels(buffer.data());
    return KOVA_OK;
}

}  // namespace kova::render
