// A band on its way from the host's records to the halftone processor. It borrows its pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "include/kova/kova.h"

namespace kova::render {

// As the host gave them: record i belongs to image i.
struct BandRecords {
    std::span<const area_info> areas;
    std::span<const bandbmp_info2> records;
};

// In page coordinates.
struct BandArea {
    KOVA_RECT rect{};
    KOVA_RECT clip{};
};

// One image's share of a band.
struct BandImage {
    BandArea area;
    std::array<const uint8_t*, KOVA_INK_NUM_MAX> channels{};  // the rectangle's top-left sample, or null for none
    int32_t channel_count = 0;
    int32_t pixel_step = 0;   // bytes; negative for ready-made dots
    int32_t line_stride = 0;  // bytes; 0 for an image without band record

    // Null for a channel that the host left out.
    const uint8_t* Row(size_t channel, int32_t page_row) const {
        return channels[channel] ? channels[channel] + ptrdiff_t{page_row - area.rect.top} * line_stride : nullptr;
    }

    // Points the channels into whole pixels of one byte for each, without padding between the lines.
    void SetPackedPixels(const uint8_t* pixels);
};

struct Band {
    BandArea area;                  // the first one, which places the band on the page
    std::vector<BandImage> images;  // one for each image of the page; all clips have the same height
};

constexpr int32_t Width(const KOVA_RECT& rect) {
    return rect.right - rect.left;
}

constexpr int32_t Height(const KOVA_RECT& rect) {
    return rect.bottom - rect.top;
}

constexpr bool HasClip(const area_info& area) {
    const KOVA_RECT& clip = area.clip_rect;
    return clip.left != KOVA_NO_CLIP && clip.top != KOVA_NO_CLIP && clip.right != KOVA_NO_CLIP &&
           clip.bottom != KOVA_NO_CLIP;
}

// From records that have passed their checks.
Band MakeBand(const BandRecords& records, std::span<const IMAGE_INFO> images);

}  // namespace kova::render
