#include "render/job/band/band_checks.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>

#include "base/util/memory.h"

namespace kova::render {
namespace {

int32_t ClipHeight(const area_info& area) {
    return Height(HasClip(area) ? area.clip_rect : area.band_rect);
}

void CheckRectangle(const Checker& check, int i, const KOVA_RECT& rect, const IMAGE_INFO& image) {
    const auto [left, top, right, bottom] = rect;
    const int32_t width = image.image_size_x;
    const int32_t height = image.image_size_y;
    check.InRange(left >= 0, "p_area_info[%d].band_rect.left(%d) < 0\n", i, left);
    check.InRange(top >= 0, "p_area_info[%d].band_rect.top(%d) < 0\n", i, top);
    check.InRange(right >= 1, "p_area_info[%d].band_rect.right(%d) < 1\n", i, right);
    check.InRange(bottom >= 1, "p_area_info[%d].band_rect.bottom(%d) < 1\n", i, bottom);
    check.InRange(left <= width, "p_area_info[%d]: image_size_x(%d) < band_rect.left(%d)]\n", i, width, left);
    check.InRange(top <= height, "p_area_info[%d]: image_size_y(%d) < band_rect.top(%d)\n", i, height, top);
    check.InRange(right <= width, "p_area_info[%d]: image_size_x(%d) < band_rect.right(%d)\n", i, width, right);
    check.InRange(bottom <= height, "p_area_info[%d]: image_size_y(%d) < band_rect.bottom(%d)\n", i, height, bottom);
    check.InRange(left < right, "p_area_info[%d]: band_rect.right(%d) > band_rect.left(%d)\n", i, right, left);
    check.InRange(top < bottom, "p_area_info[%d]: band_rect.bottom(%d) > band_rect.top(%d)\n", i, bottom, top);
}

// A clip that passes these is no larger than its band.
void CheckClip(const Checker& check, int i, const area_info& area) {
    const auto [left, top, right, bottom] = area.clip_rect;
    const int32_t width = Width(area.band_rect);
    const int32_t height = Height(area.band_rect);
    check.InRange(left >= 0, "p_area_info[%d].clip_rect.left(%d) < 0\n", i, left);
    check.InRange(top >= 0, "p_area_info[%d].clip_rect.top(%d) < 0\n", i, top);
    check.InRange(right >= 1, "p_area_info[%d].clip_rect.right(%d) < 1\n", i, right);
    check.InRange(bottom >= 1, "p_area_info[%d].clip_rect.bottom(%d) < 1\n", i, bottom);
    check.InRange(left <= width, "p_area_info[%d]: band_width(%d) < clip_rect.left(%d)\n", i, width, left);
    check.InRange(right <= width, "p_area_info[%d]: band_width(%d) < clip_rect.right(%d)\n", i, width, right);
    check.InRange(top <= height, "p_area_info[%d]: band_height(%d) < clip_rect.top(%d)\n", i, height, top);
    check.InRange(bottom <= height, "p_area_info[%d]: band_height(%d) < clip_rect.bottom(%d)\n", i, height, bottom);
    check.InRange(left < right, "p_area_info[%d].clip_rect.left(%d) > clip_rect.right(%d)\n", i, left, right);
    check.InRange(top < bottom, "p_area_info[%d].clip_rect.top(%d) > clip_rect.bottom(%d)\n", i, top, bottom);
}

// Those that the halftone library takes the inks of an image of this kind from.
ParamID SourceInks(const IMAGE_INFO& image) {
    switch (std::abs(image.data_type)) {
        case KOVA_DATA_RGB: return PARAM_RGBSET_ALL;
        case KOVA_DATA_CMYK: return PARAM_CMYKSET_ALL;
        default: return PARAM_SRC_INKSET_ALL;
    }
}

}  // namespace

std::vector<ChannelSet> ChannelsRead(const CPRTInfoSet& params, const HSCtrl& page) {
    const auto images = page.Images();
    std::vector<ChannelSet> read(images.size());
    for (const CONV_INFO& conversion : page.Conversions()) {
        const auto index = static_cast<size_t>(conversion.image_index);
        const auto channels = ChannelsOf(images[index]);
        if (page.IsHalftoneDirect()) {
            // Ready-made dots are copied ink by ink, from the first channel of the ink's code.
            for (const int32_t ink : InksOf(conversion)) {
                const int channel = FindIdIndex(channels, ink);
                if (channel >= 0) read[index].set(static_cast<size_t>(channel));
            }
            continue;
        }
        const auto sources = params.Ints(SourceInks(images[index]));
        // A colour channel gives every ink, the channel of an ink its own ink alone.
        const bool ink_by_ink = std::abs(images[index].data_type) == KOVA_DATA_INK;
        for (size_t channel = 0; channel < channels.size(); ++channel) {
            const int32_t code = channels[channel];
            if (code == CHANNEL_INTENT || !Contains(sources, code)) continue;
            if (!ink_by_ink || Contains(InksOf(conversion), code)) read[index].set(channel);
        }
    }
    for (const CCC& ccc : page.Cccs()) read[static_cast<size_t>(ccc.image_index)].set(0);
    return read;
}

int CountSupportedImages(const HSCtrl& page) {
    return static_cast<int>(std::ranges::count_if(
        page.Images(), [&](const IMAGE_INFO& image) { return Contains(page.Limits().data_types, image.data_type); }));
}

void CheckBandRecords(const Checker& check, const HSCtrl& page, std::span<const ChannelSet> required,
                      const BandRecords& band) {
    const int image_count = CountSupportedImages(page);
    const auto area_count = static_cast<int>(band.areas.size());
    const auto record_count = static_cast<int>(band.records.size());
    check.Supported(area_count > 0, "AreaInfo = KV_NULL\n");
    check.Supported(record_count > 0, "BandBmpInfo = KV_NULL\n");
    check.Supported(page.HasPage(), "ImageInfo = KV_NULL\n");
    check.InRange(record_count == image_count,
                  image_count == std::ssize(page.Images())
                      ? "image_info_num(%d) != bandbmp_info_num(%d)\n"
                      : "image_info_num(%d) with support data type != bandbmp_info_num(%d)\n",
                  image_count, record_count);
    check.InRange(area_count <= image_count, "image_info_num(%d) <  area_info_num(%d)\n", image_count, area_count);

    for (int i = 0; i < record_count; ++i) {
        const int32_t area = band.records[i].area_info_index;
        check.InRange(area >= 0, "p_bandbmp_info[%d].area_info_index(%d) < 0\n", i, area);
        check.InRange(area < area_count, "p_bandbmp_info[%d].area_info_index(%d) >= area_info_num(%d)\n", i, area,
                      area_count);
    }
    for (int i = 0; i < record_count; ++i) {
        const int32_t stride = band.records[i].bytes_for_next_line;
        check.Supported(band.records[i].pp_bits, "BandBmpInfo[%d].p_bits = KV_NULL\n", i);
        for (int channel = 0; channel < page.Images()[i].data_ch_num; ++channel) {
            const bool needed = i < std::ssize(required) && required[i][static_cast<size_t>(channel)];
            check.Supported(band.records[i].pp_bits[channel] || !needed, "BandBmpInfo[%d].pp_bits[%d] = KV_NULL\n", i,
                            channel);
        }
        check.InRange(stride > 0, "p_area_info[%d].bytes_for_next_line(%d) <= 0\n", i, stride);
    }
}

void CheckBandAreas(const Checker& check, std::span<const IMAGE_INFO> images, std::span<const area_info> areas) {
    const area_info& first = areas.front();
    for (int i = 0; i < std::ssize(areas); ++i) {
        const KOVA_RECT& rect = areas[i].band_rect;
        CheckRectangle(check, i, rect, images[i]);
        check.InRange(Height(rect) == Height(first.band_rect),
                      "p_area_info[%d].band_height(%d) != p_area_info[%d].band_height(%d)\n", 0,
                      Height(first.band_rect), i, Height(rect));
    }
    for (int i = 0; i < std::ssize(areas); ++i) {
        if (HasClip(first) || HasClip(areas[i])) CheckClip(check, i, areas[i]);
        check.InRange(ClipHeight(areas[i]) == ClipHeight(first),
                      "p_area_info[%d].clip_height(%d) != p_area_info[%d].clip_height(%d)\n", 0, ClipHeight(first), i,
                      ClipHeight(areas[i]));
    }
}

std::pair<int64_t, int64_t> PrintedRows(const area_info& first) {
    const int64_t top = first.band_rect.top;
    if (!HasClip(first)) return {top, first.band_rect.bottom};
    return {top + first.clip_rect.top, top + first.clip_rect.bottom};
}

void CheckBandOrder(const Checker& check, const area_info& first, int64_t next_row) {
    const int64_t top = PrintedRows(first).first;
    check.InRange(top >= next_row, "p_area_info[0]: first line(%" PRId64 ") < next line(%" PRId64 ")\n", top, next_row);
}

}  // namespace kova::render
