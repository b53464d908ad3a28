// What is done to a row before and after its colours are converted. Rows hold their samples in host order, and only
// the pixels' bytes are touched, never a row's padding.
#pragma once

#include <cstdint>
#include <vector>

#include "cmm/icc/cmm_types.h"
#include "cmm/stages/pixel_format.h"

namespace kova::cmm {

// Rows have no alignment.
template <typename Sample>
int32_t LoadSample(const uint8_t* address) {
    return Load<Sample>(address, NATIVE_BYTE_ORDER);
}

template <typename Sample>
void StoreSample(uint8_t* address, int32_t value) {
    Store(address, static_cast<Sample>(value), NATIVE_BYTE_ORDER);
}

// Reaches the samples of a row by pixel and channel, whatever its format.
class ChannelAccess {
public:
    explicit ChannelAccess(const RowFormat& format)
        : m_Layout(ChannelLayoutOfFormat(format.samples.format_class)),
          m_SamplesPerPixel(format.samples_per_pixel),
          m_Wide(format.samples.bits > 8) {}

    int32_t Get(const uint8_t* row, int32_t pixel, size_t channel) const {
        const int32_t sample = pixel * m_SamplesPerPixel + m_Layout[channel];
        return m_Wide ? LoadSample<uint16_t>(row + 2 * sample) : row[sample];
    }

    void Set(uint8_t* row, int32_t pixel, size_t channel, int32_t value) const {
        const int32_t sample = pixel * m_SamplesPerPixel + m_Layout[channel];
        m_Wide ? StoreSample<uint16_t>(row + 2 * sample, value) : StoreSample<uint8_t>(row + sample, value);
    }

private:
    ChannelLayout m_Layout;
    int32_t m_SamplesPerPixel;
    bool m_Wide;
};

// Room for a source row whose byte order is not the host's; empty for any other.
std::vector<uint8_t> MakeSwapRow(const StagePixelRecord& pixels);
// `source`, or `swap_row` filled with its swapped samples.
const uint8_t* SourceInHostOrder(const uint8_t* source, std::vector<uint8_t>& swap_row);
void RestoreDestinationOrder(const StagePixelRecord& pixels, uint8_t* destination);

// A destination with alpha gets the source's, or 0.
void CopyAlphaChannel(const StagePixelRecord& pixels, const uint8_t* source, uint8_t* destination);

// Scales a CMYK pixel down to the total limit, then cuts each ink to its own.
void LimitInkTotal(const InkLimits& limits, const StagePixelRecord& pixels, uint8_t* destination);

// Writes samples of type uint8_t, or of type int32_t with the negative values kept. Both rows have the source's
// samples per pixel.
template <typename Sample>
void YccToRgb8(const StagePixelRecord& pixels, const uint8_t* source, uint8_t* rgb);
void RgbToYcc8(const StagePixelRecord& pixels, uint8_t* destination);

}  // namespace kova::cmm
