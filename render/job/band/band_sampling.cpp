/*
 * Thins a host's band to the pixels whose page coordinates are multiples of a step, mostly by
 * arithmetic on rectangles, pointers and strides rather than by copying. The areas are scaled
 * first, and once a band has been made from them its channel pointers are moved to the first
 * sample and its strides widened. Only then can the images that are read pixel after pixel be
 * copied, because the copying starts from the moved pointers and the wide strides. The copies
 * belong to the SampleCopies object, and the band merely points at them.
 */
#include "render/job/band/band_sampling.h"

#include <algorithm>
#include <climits>

#include "base/util/arithmetic.h"

namespace kova::render {
namespace {

// Where the first sample at or behind `origin + offset` lies, counted from the first one at or behind `origin`.
int32_t SampledOffset(int64_t origin, int64_t offset, int32_t step) {
    // With origin 10, offset 3 and step 4, the samples from 10 on lie at 12, 16 and so on. The
    // result is ceil(13 / 4) - ceil(10 / 4) = 4 - 3 = 1, since 12 lies before 13 and is dropped.
    return static_cast<int32_t>(CeilDiv(origin + offset, step) - CeilDiv(origin, step));
}

area_info SampleArea(const area_info& area, int32_t step) {
    const KOVA_RECT& band = area.band_rect;
    const KOVA_RECT& clip = area.clip_rect;
    const KOVA_RECT rect = {CeilDiv(band.left, step), CeilDiv(band.top, step), CeilDiv(band.right, step),
                            CeilDiv(band.bottom, step)};
    // Clips count from their rectangle's corner, so one with a negative edge becomes a clip over
    // the whole sampled rectangle.
    if (std::min({clip.left, clip.top, clip.right, clip.bottom}) < 0) return {rect, {0, 0, Width(rect), Height(rect)}};
    return {rect,
            {SampledOffset(band.left, clip.left, step), SampledOffset(band.top, clip.top, step),
             SampledOffset(band.left, clip.right, step), SampledOffset(band.top, clip.bottom, step)}};
}

bool IsEmpty(const KOVA_RECT& rect) {
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

// The first sample of a row of ready-made dots lies `first` dots into the host's row, which begins at the band's left
// edge. Rows are packed from their first bit on, as the host's are.
void CopyDots(const uint8_t* row, int64_t first, int64_t step, int bits, int32_t count, uint8_t* out) {
    const auto mask = static_cast<uint8_t>((1 << bits) - 1);
    for (int64_t x = 0; x < count; ++x) {
        // With 2-bit dots, first 2 and step 4, dot 1 comes from bit 12, which is byte 1 shifted
        // right by 2, and goes to bit 2 of the output. A dot must not straddle two bytes, so
        // `bits` has to divide 8, or the shift could turn negative.
        const int64_t from = (first + x * step) * bits;
        const int64_t to = x * bits;
        const auto dot = static_cast<uint8_t>(row[from / CHAR_BIT] >> (CHAR_BIT - bits - from % CHAR_BIT) & mask);
        // The dots are ORed in, so the output has to be zero beforehand.
        out[to / CHAR_BIT] |= static_cast<uint8_t>(dot << (CHAR_BIT - bits - to % CHAR_BIT));
    }
}

}  // namespace

std::vector<area_info> SampleAreas(std::span<const area_info> areas, int32_t step) {
    std::vector<area_info> sampled;
    for (const area_info& area : areas) sampled.push_back(SampleArea(area, step));
    return sampled;
}

bool HasPixels(const BandRecords& band) {
    return std::ranges::any_of(band.records, [&](const bandbmp_info2& record) {
        // The index is used as it is, so the records must have passed CheckBandRecords().
        const area_info& area = band.areas[record.area_info_index];
        return !IsEmpty(area.band_rect) && !IsEmpty(area.clip_rect);
    });
}

KovaErrorCode PointAtSamples(Band& band, const BandRecords& host, int32_t step) {
    for (size_t index = 0; index < host.records.size(); ++index) {
        BandImage& image = band.images[index];
        const auto stride = CheckedProduct({image.line_stride, step});
        if (!stride) return KOVA_ERR_PARAM_OUTRANGE;

        const KOVA_RECT& host_rect = host.areas[host.records[index].area_info_index].band_rect;
        // The distance in host pixels from the band's corner to its first sample: a host edge at
        // 10 with step 4 gives a sampled edge of 3, and 3 * 4 - 10 = 2 columns.
        const int64_t columns = int64_t{image.area.rect.left} * step - host_rect.left;
        const int64_t rows = int64_t{image.area.rect.top} * step - host_rect.top;
        // Ready-made dots have no whole bytes to step by: they stay at the band's left edge for SampleCopies.
        const int32_t host_pixel_step = std::max(image.pixel_step / step, 0);
        for (const uint8_t*& channel : image.channels) {
            if (channel) channel += columns * host_pixel_step + rows * image.line_stride;
        }
        // Widened only now, because the row offset above counts in the host's own stride.
        image.line_stride = *stride;
    }
    return KOVA_OK;
}

KovaErrorCode SampleCopies::Make(Band& band, const BandRecords& host, std::span<const int32_t> ccc_images,
                                 int32_t step) {
    m_Copies.resize(band.images.size());
    for (size_t index = 0; index < band.images.size(); ++index) {
        BandImage& image = band.images[index];
        const bool dots = image.pixel_step < 0;
        const bool picks = std::ranges::find(ccc_images, static_cast<int32_t>(index)) != ccc_images.end();
        // Images without a host record have no pixels to copy, and those with whole-byte pixels
        // that pick nothing are read through their wide steps.
        if (index >= host.records.size() || !(dots || picks)) continue;

        const KOVA_RECT& rect = image.area.rect;
        // The page's pixel step is the sampled one, so 2-bit dots under step 4 have -8, and 8 / 4
        // gives the 2 bits back.
        const int bits = dots ? -image.pixel_step / step : CHAR_BIT;
        const int32_t channels = dots ? image.channel_count : 1;
        const auto row_bytes = CheckedProduct({CeilDiv(int64_t{Width(rect)} * bits, CHAR_BIT)});
        const auto size = row_bytes ? CheckedProduct({*row_bytes, Height(rect), channels}) : std::nullopt;
        if (!size) return KOVA_ERR_MEMORY;
        std::vector<uint8_t>& copy = m_Copies[index];
        copy.assign(*size, 0);

        // The picking channel's pointer is at its first sample already.
        const int32_t host_left = host.areas[host.records[index].area_info_index].band_rect.left;
        const int64_t first = dots ? int64_t{rect.left} * step - host_left : 0;
        for (int32_t channel = 0; channel < channels; ++channel) {
            const uint8_t* const source = image.channels[channel];
            uint8_t* const plane = copy.data() + ptrdiff_t{channel} * Height(rect) * *row_bytes;
            for (int32_t row = 0; row < Height(rect) && source; ++row) {
                const uint8_t* const line = source + ptrdiff_t{row} * image.line_stride;
                uint8_t* const out = plane + ptrdiff_t{row} * *row_bytes;
                if (dots) {
                    CopyDots(line, first, step, bits, Width(rect), out);
                } else {
                    for (int32_t x = 0; x < Width(rect); ++x) out[x] = line[ptrdiff_t{x} * image.pixel_step];
                }
            }
            // A channel that the host left out stays null, though its plane is reserved.
            image.channels[channel] = source ? plane : nullptr;
        }
        image.line_stride = *row_bytes;
    }
    return KOVA_OK;
}

}  // namespace kova::render
