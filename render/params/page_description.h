// A page that has passed its checks, with ink sets expanded and nothing borrowed from the host.
#pragma once

#include <climits>
#include <cstdint>
#include <span>
#include <vector>

#include "base/util/arithmetic.h"
#include "include/kova/kova.h"
#include "render/params/ink_list.h"

namespace kova::render {

// Channel codes as the halftone library knows them, beside the ink codes.
inline constexpr int32_t CHANNEL_RED = 0;
inline constexpr int32_t CHANNEL_GREEN = 1;
inline constexpr int32_t CHANNEL_BLUE = 2;
inline constexpr int32_t CHANNEL_INTENT = 3;
inline constexpr int32_t CHANNEL_CYAN = 4;
inline constexpr int32_t CHANNEL_MAGENTA = 5;
inline constexpr int32_t CHANNEL_YELLOW = 6;
inline constexpr int32_t CHANNEL_BLACK = 7;

// The records' pointers lead into the vectors beside them, so a description can be moved but not copied.
struct PageDescription {
    PageDescription() = default;
    PageDescription(PageDescription&&) = default;
    PageDescription& operator=(PageDescription&&) = default;

    // A copy of the values that lives as long as the description.
    const int32_t* Keep(std::span<const int32_t> values) {
        return arrays.emplace_back(values.begin(), values.end()).data();
    }

    BASE_INFO base{};
    std::vector<OUTGROUP> out_groups;  // never empty: a page without out groups gets the default one
    std::vector<CCC> cccs;
    std::vector<IMAGE_INFO> images;  // channel codes are the internal ones; sizes are those left after skipping pixels
    std::vector<IMAGE_INFO> host_images;  // the same with the host's sizes and pixel steps
    std::vector<CONV_INFO> conversions;
    std::vector<std::vector<KOVA_CUSTOM_PARAM>> custom_params;
    std::vector<std::vector<int32_t>> arrays;

    std::vector<int32_t> ccc_images;  // indexes of the images whose channel is KOVA_CH_CCC
    std::vector<bool> tinted_white;   // per conversion: its image names KOVA_INKSET_TINTED_WHITE
    bool halftone_direct = false;
};

// The bytes of `width` of the host's pixels of a stored image, whose pixel step is `sample_step` times the host's;
// ready-made dots are packed at their bits per dot.
inline int64_t HostLineBytes(const IMAGE_INFO& image, int32_t sample_step, int64_t width) {
    const int32_t pixel_size = image.bytes_for_next_pixel / sample_step;
    return pixel_size > 0 ? width * pixel_size : CeilDiv(width * -pixel_size, CHAR_BIT);
}

// The arrays of a record whose counts have been checked.
inline std::span<const int32_t> ChannelsOf(const IMAGE_INFO& image) {
    return {image.p_data_ch_code, static_cast<size_t>(image.data_ch_num)};
}

inline std::span<const int32_t> InksOf(const CONV_INFO& conversion) {
    return {conversion.p_out_ink_code, static_cast<size_t>(conversion.out_ink_num)};
}

inline std::span<const int32_t> InksOf(const OUTGROUP& group) {
    return {group.p_out_ink_code, static_cast<size_t>(group.out_ink_num)};
}

inline std::span<const int32_t> ConversionsOf(const OUTGROUP& group) {
    return {group.p_use_conv_index, static_cast<size_t>(group.use_conv_num)};
}

}  // namespace kova::render
