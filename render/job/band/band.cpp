#include "render/job/band/band.h"

#include <algorithm>

namespace kova::render {
namespace {

BandArea ToPageCoordinates(const area_info& area) {
    const KOVA_RECT& band = area.band_rect;
    const KOVA_RECT& clip = area.clip_rect;
    if (!HasClip(area)) return {band, band};
    return {band, {band.left + clip.left, band.top + clip.top, band.left + clip.right, band.top + clip.bottom}};
}

}  // namespace

void BandImage::SetPackedPixels(const uint8_t* pixels) {
    for (int32_t channel = 0; channel < channel_count; ++channel) channels[channel] = pixels + channel;
    pixel_step = channel_count;
    line_stride = Width(area.rect) * channel_count;
}

Band MakeBand(const BandRecords& records, std::span<const IMAGE_INFO> images) {
    Band band{ToPageCoordinates(records.areas.front())};
    band.images.reserve(images.size());
    for (size_t index = 0; index < images.size(); ++index) {
        BandImage& image = band.images.emplace_back(BandImage{.area = band.area,
                                                              .channel_count = images[index].data_ch_num,
                                                              .pixel_step = images[index].bytes_for_next_pixel});
        if (index >= records.records.size()) continue;
        const bandbmp_info2& record = records.records[index];
        image.area = ToPageCoordinates(records.areas[record.area_info_index]);
        image.line_stride = record.bytes_for_next_line;
        std::copy_n(record.pp_bits, image.channel_count, image.channels.begin());
    }
    return band;
}

}  // namespace kova::render
