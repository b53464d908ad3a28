/*
 * Keeps the pixels of one conversion and zeroes the others by ANDing a bit mask onto finished
 * output lines. Setup runs once: it finds the value that stands for this handle's conversion in
 * each record and the ratio between print and image resolution. ApplyCccMask then builds a mask
 * per record and line in one shared buffer, so a mask is good only until the next is built. As the
 * masks are applied one after another, a pixel survives only where all records that have a value
 * agree.
 */
#include "halftone/frontend/band/ccc_mask.h"

#include <algorithm>
#include <functional>
#include <new>

namespace kova::halftone {
namespace {

constexpr int32_t BYTE_BITS = 8;

// Only the low bytes count, and of several entries for the conversion the last.
std::optional<int32_t> ValueOfConversion(const CCC& record, int32_t conversion) {
    const auto indexes = HostArray(record.p_conv_info_index, record.color_conv_index_value_num, KOVA_CCC_NUM_MAX);
    const auto values = HostArray(record.p_color_conv_ch_value, record.color_conv_index_value_num);
    std::optional<int32_t> value;
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (static_cast<uint8_t>(indexes[i]) == conversion) value = static_cast<uint8_t>(values[i]);
    }
    return value;
}

// The first record's image stands for all records: its width and resolution are used for each of
// them. The resolution must be positive because the setup divides by it.
const IMAGE_INFO& CccImage(const SetupRequest& request) {
    const BASE_INFO* base = request.Init().p_base_info;
    Require(base && base->p_color_conv_ch_info, KOVA_ERR_PARAM);
    const IMAGE_INFO& image = request.ImageAt(base->p_color_conv_ch_info->image_index);
    Require(image.image_size_x > 0 && image.image_res_x > 0, KOVA_ERR_PARAM_OUTRANGE);
    return image;
}

}  // namespace

CccMask CccMask::SetupColourConvertChannels(const SetupRequest& request, const LineLayout& layout) {
    const HtInitParam& init = request.Init();
    if (init.ht_mode == HT_MODE_INK_PLANES) return {};
    CccMask mask;
    for (const CCC& record : HostArray(init.p_color_conv_ch_info, init.color_conv_ch_info_num, KOVA_CCC_NUM_MAX))
        mask.m_Values.push_back(ValueOfConversion(record, init.ht_conv_index));
    // A record without a value keeps its empty place in m_Values, because the index there is also
    // the record's index in the CCC line table.
    if (std::ranges::none_of(mask.m_Values, [](const auto& value) { return value.has_value(); })) return {};

    const int32_t printer_resolution = request.RequiredInt(KVIDS32_PRT_RES_X);
    request.RequiredInt(KVIDS32_PRT_RES_y);
    Require(printer_resolution > 0, KOVA_ERR_PARAM_OUTRANGE);
    const IMAGE_INFO& image = CccImage(request);
    mask.m_Width = image.image_size_x;
    // At most one of the two ratios exceeds 1. A printer at 1200 with an image at 600 gives repeat
    // 2 and skip 1; 600 with 1200 gives repeat 1 and skip 2.
    mask.m_Repeat = std::max(1, printer_resolution / image.image_res_x);
    mask.m_Skip = std::max(1, image.image_res_x / printer_resolution);

    try {
        // Takes the larger of both line forms, since BuildMask cuts its mask from this buffer
        // without a check; format.bytes must not exceed it.
        mask.m_Mask.resize(static_cast<size_t>(std::max<int64_t>(layout.OutputLineBytes(), layout.width)));
    } catch (const std::bad_alloc&) {
        request.Fail(KOVA_ERR_MEMORY | KOVA_ORIGIN_HALFTONE, "HT: color convert channel memory alloc error\n");
    }
    return mask;
}

void CccMask::ApplyCccMask(const CccLineTable& ccc_lines, int32_t line, std::span<uint8_t* const> output_lines,
                           LineFormat format) {
    for (size_t record = 0; record < m_Values.size(); ++record) {
        if (!m_Values[record]) continue;
        const auto mask = BuildMask(ccc_lines[record * HT_PROCESS_LINES], line, *m_Values[record], format);
        for (uint8_t* output : output_lines) {
            if (output) std::transform(mask.begin(), mask.end(), output, output, std::bit_and<uint8_t>());
        }
    }
}

std::span<const uint8_t> CccMask::BuildMask(const int32_t* first_line, int32_t line, int32_t value, LineFormat format) {
    // Ink values are still at the image's resolution.
    const bool is_dots = format.pixel_bits < BYTE_BITS;
    const int32_t repeat = is_dots ? m_Repeat : 1;
    const int32_t skip = is_dots ? m_Skip : 1;
    // Bytes past the image's last pixel stay 0, so the AND clears them. A width of 100 with repeat
    // 2 and 2 bits per pixel gives 400 bits, or 50 bytes.
    const int64_t line_bits = std::min(format.bytes * BYTE_BITS, int64_t{m_Width} * repeat / skip * format.pixel_bits);
    // The cast drops the bits above the byte: 2 bits per pixel give 0xC0, 8 give 0xFF.
    const auto leftmost_pixel = static_cast<uint8_t>(0xFF << (BYTE_BITS - format.pixel_bits));
    const auto mask = std::span(m_Mask).first(static_cast<size_t>(format.bytes));
    std::ranges::fill(mask, 0);

    // A record's two lines follow each other in memory, and the skipping runs on from the first into the second.
    const int32_t* pixel = first_line + line * m_Width / skip * skip;
    for (int64_t bit = 0; bit < line_bits; pixel += skip) {
        const uint8_t kept = *pixel == value ? leftmost_pixel : 0;
        // The shift relies on pixel_bits dividing 8, so that no pixel straddles two bytes: at bit
        // 6, 0xC0 becomes 0x03. The second bound stops a repeat that the line's end cuts short.
        for (int32_t copy = 0; copy < repeat && bit < line_bits; ++copy, bit += format.pixel_bits)
            mask[static_cast<size_t>(bit / BYTE_BITS)] |= kept >> bit % BYTE_BITS;
    }
    return mask;
}

}  // namespace kova::halftone
