/*
 * Builds page images in memory and the records that describe them to the library. A HostImage asks
 * a sample function for each value once, in its constructor, and packs the answers by its format;
 * Info() and Line() then hand out pointers into that storage. PageRecords gathers those
 * descriptions with the page's conversions, groups and cccs, so the page must outlive the records
 * and keep its vectors unchanged.
 */
#include "tests/support/test_page.h"

#include "base/util/arithmetic.h"
#include "base/util/byte_order.h"
#include "samples/photograph.h"

namespace kova::test {
namespace {

// The default format has four channels but a photograph only three, so this index has no source
// sample.
constexpr int32_t INTENT_CHANNEL = 3;

template <typename T>
int32_t Count(const std::vector<T>& elements) {
    return static_cast<int32_t>(elements.size());
}

}  // namespace

ImageFormat InkFormat(int32_t inks, int32_t data_type) {
    // A single code stands for all the inks, so the channel count must be given separately.
    return {.data_type = data_type, .channel_codes = {KOVA_INKSET_ALL}, .channels = inks};
}

ImageFormat DotFormat(int32_t inks, int32_t bits) {
    ImageFormat format = InkFormat(inks, KOVA_HALFTONE_DIRECT);
    format.planar = true;
    format.dot_bits = bits;
    return format;
}

ImageFormat CccFormat() {
    return {.data_type = KOVA_DATA_GRAY, .channel_codes = {KOVA_CH_CCC}, .channels = 1};
}

// m_Stride and m_Bytes are computed from members set before them, so the declaration order in the
// class matters. Five pixels of planar 2-bit dots take 10 bits, hence 2 bytes a line before
// padding; planar images repeat the whole block for each channel.
HostImage::HostImage(ImageFormat format, int32_t width, int32_t height, const SampleFunction& sample)
    : m_Format(std::move(format)),
      m_Width(width),
      m_Height(height),
      m_Stride(CeilDiv(width * PixelBits(), 8) + m_Format.line_padding),
      m_Bytes(static_cast<size_t>(m_Stride * height * (m_Format.planar ? m_Format.channels : 1))) {
    const int32_t bits = SampleBits();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t channel = 0; channel < m_Format.channels; ++channel) {
            for (int32_t x = 0; x < width; ++x) {
                const int32_t bit = x * PixelBits();
                uint8_t& byte = m_Bytes[ChannelOffset(channel, y) + static_cast<size_t>(bit / 8)];
                const int value = sample(x, y, channel);
                if (bits == 16) {
                    Store(&byte, static_cast<uint16_t>(value), NATIVE_BYTE_ORDER);
                } else {
                    // Several dots share a byte, so each is merged into storage that starts at
                    // zero. The value must fit its bits, or it would spill into the neighbour.
                    // With 2 bits, x = 3 starts at bit 6 and is shifted by 0; 8-bit samples are
                    // never shifted.
                    byte |= static_cast<uint8_t>(value << (8 - bits - bit % 8));
                }
            }
        }
    }
}

int32_t HostImage::SampleBits() const {
    if (m_Format.data_type == KOVA_HALFTONE_DIRECT) return m_Format.dot_bits;
    // A negative data type marks 16-bit samples.
    return m_Format.data_type < 0 ? 16 : 8;
}

size_t HostImage::ChannelOffset(int32_t channel, int32_t y) const {
    return static_cast<size_t>(y * m_Stride + channel * (m_Format.planar ? m_Stride * m_Height : SampleBits() / 8));
}

IMAGE_INFO HostImage::Info() const {
    // The pixel step is in bytes, or in negated bits below one byte: 4 for the default format, -2
    // for planar 2-bit dots.
    return {.image_res_x = m_Format.dpi,
            .image_res_y = m_Format.dpi,
            .image_size_x = m_Width,
            .image_size_y = m_Height,
            .data_type = m_Format.data_type,
            .data_ch_num = Count(m_Format.channel_codes),
            .p_data_ch_code = m_Format.channel_codes.data(),
            .bytes_for_next_pixel = PixelBits() < 8 ? -PixelBits() : PixelBits() / 8};
}

std::vector<const uint8_t*> HostImage::Line(int32_t y) const {
    std::vector<const uint8_t*> pointers;
    for (int32_t channel = 0; channel < m_Format.channels; ++channel)
        pointers.push_back(&m_Bytes[ChannelOffset(channel, y)]);
    return pointers;
}

HostImage FlatRgb(int32_t width, int32_t height, int red, int green, int blue) {
    const int pixel[] = {red, green, blue, 0};
    // Capturing the local array by reference works because the constructor makes its last call to
    // the function before this returns.
    return {{}, width, height, [&](int32_t, int32_t, int32_t channel) { return pixel[channel]; }};
}

HostImage RgbPhotograph(int32_t width, int32_t height, int32_t dpi) {
    const std::vector<uint8_t> samples = samples::MakePhotograph(width, height, 3);
    return {{.dpi = dpi}, width, height, [&](int32_t x, int32_t y, int32_t channel) {
                return channel == INTENT_CHANNEL ? 0 : samples[static_cast<size_t>((y * width + x) * 3 + channel)];
            }};
}

SampleFunction Noise(int limit, uint32_t seed) {
    // Captures by value, since the returned function outlives the arguments. The limit must be
    // positive, as it divides; the unsigned products wrap by definition, which keeps the values
    // repeatable.
    return [=](int32_t x, int32_t y, int32_t channel) {
        uint32_t hash = seed;
        for (const int32_t part : {x, y, channel}) {
            hash = (hash ^ static_cast<uint32_t>(part)) * 0x9E3779B1u + 1;
            hash ^= hash >> 15;
        }
        return static_cast<int>((hash >> 8) % static_cast<uint32_t>(limit));
    };
}

PageRecords::PageRecords(const TestPage& page)
    : image_count(Count(page.images)), conversion_count(Count(page.conversions)) {
    for (const HostImage& image : page.images) images.push_back(image.Info());
    for (const auto& [image, inks, color_reproduction, custom] : page.conversions)
        conversions.push_back({image, Count(inks), inks.data(), color_reproduction, Count(custom), custom.data()});
    for (const auto& [inks, used] : page.groups) groups.push_back({Count(inks), inks.data(), Count(used), used.data()});
    for (const auto& [image, used, values] : page.cccs)
        cccs.push_back({image, Count(used), used.data(), values.data()});
    // Comes last: base stores the addresses of groups and cccs, and a later push_back could move
    // their elements.
    base = {samples::PAPER_CUSTOM, 1, 1, Count(groups), groups.data(), Count(cccs), cccs.data()};
}

}  // namespace kova::test
