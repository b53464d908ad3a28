#include "render/job/band/band_sampling.h"

#include <algorithm>

#include "base/util/arithmetic.h"

namespace kova::render {
namespace {

// Where the first sample at or behind `origin + offset` lies, counted from the first one at or behind `origin`.
int32_t SampledOffset(int64_t origin, int64_t offset, int32_t step) {
    return static_cast<int32_t>(CeilDiv(origin + offset, step) - CeilDiv(origin, step));
}

area_info SampleArea(const area_info& area, int32_t step) {
    const KOVA_RECT& band = area.band_rect;
    const KOVA_RECT& clip = area.clip_rect;
    const KOVA_RECT rect = {CeilDiv(band.left, step), CeilDiv(band.top, step), CeilDiv(band.right, step),
                            CeilDiv(band.bottom, step)};
    if (std::min({clip.left, clip.top, clip.right, clip.bottom}) < 0) return {rect, {0, 0, Width(rect), Height(rect)}};
    return {rect,
            {SampledOffset(band.left, clip.left, step), SampledOffset(band.top, clip.top, step),
             SampledOffset(band.left, clip.right, step), SampledOffset(band.top, clip.bottom, step)}};
}

bool IsEmpty(const KOVA_RECT& rect) {
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

}  // namespace

std::vector<area_info> SampleAreas(std::span<const area_info> areas, int32_t step) {
    std::vector<area_info> sampled;
    for (const area_info& area : areas) sampled.push_back(SampleArea(area, step));
    return sampled;
}

bool HasPixels(const BandRecords& band) {
    return std::ranges::any_of(band.records, [&](const bandbmp_info2& record) {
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
        const int64_t columns = int64_t{image.area.rect.left} * step - host_rect.left;
        const int64_t rows = int64_t{image.area.rect.top} * step - host_rect.top;
        // Ready-made dots have no whole bytes to step by, and are taken from the band's left edge.
        const int32_t host_pixel_step = std::max(image.pixel_step / step, 0);
        for (const uint8_t*& channel : image.channels) {
            if (channel) channel += columns * host_pixel_step + rows * image.line_stride;
        }
        image.line_stride = *stride;
    }
    return KOVA_OK;
}

}  // namespace kova::render
