/*
 * Works out the raster size, left offset and ink count that an engine job needs from the init
 * record and the callback parameters. Missing records and resolutions below 1 are turned away
 * first, because the later steps divide by them. Image pixels then become printer dots through a
 * small set of ratios, and sizes are computed in 64 bits before they are narrowed.
 */
#include "microweave/job_geometry.h"

#include <algorithm>
#include <utility>

#include "base/util/arithmetic.h"

namespace kova::microweave {
namespace {

// Printer resolution over image resolution.
struct Ratio {
    int64_t numerator;
    int64_t denominator;

    bool operator==(const Ratio&) const = default;
};

constexpr Ratio HALF{1, 2};

enum class Rounding { Down, Up };

// Two pairs have exact fractions; the others are judged by their ratio in whole tenths. 360 over
// 720 gives 5, a half; 1440 over 720 gives 20, a factor of 2; 240 over 720 gives 3 and is refused.
std::optional<Ratio> RatioCode(int32_t printer, int32_t image) {
    if (printer == 270 && image == 720) return Ratio{3, 8};
    if (printer == 720 && image == 540) return Ratio{4, 3};
    const int64_t tenths = int64_t{10} * printer / image;
    if (tenths == 5) return HALF;
    if (tenths < 10) return std::nullopt;
    return Ratio{tenths / 10, 1};
}

// Only a half is ever rounded up.
int64_t ScaleToPrinter(Ratio ratio, int32_t pixels, Rounding rounding) {
    // The extra 1 goes in before the division by 2, so 5 pixels become 3 dots when rounded up and
    // 2 when rounded down.
    const int64_t extra = ratio == HALF && rounding == Rounding::Up ? 1 : 0;
    return (pixels * ratio.numerator + extra) / ratio.denominator;
}

int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A negative size counts as 0, which the engine refuses with its own code.
std::optional<int32_t> LineBytes(int64_t dots, uint16_t bits_per_dot) {
    // Capping the dots at 2^40 keeps the product with a 16-bit factor within 64 bits. With at
    // least one bit per dot, a capped count still fails the range check below.
    constexpr int64_t TOO_MANY_DOTS = int64_t{1} << 40;
    // Adding 7 rounds up to whole bytes: 1001 dots of 2 bits are 2002 bits, which take 251 bytes.
    const int64_t bytes = (std::clamp<int64_t>(dots, 0, TOO_MANY_DOTS) * bits_per_dot + 7) / 8;
    if (!std::in_range<int32_t>(bytes)) return std::nullopt;
    return static_cast<int32_t>(bytes);
}

std::optional<int32_t> PageLength(const IMAGE_INFO& image, int32_t top_margin, int32_t page_res, int32_t printer_res) {
    // The margin is converted from page units to image lines before the image height is added. A
    // margin of 60 at 360 units per inch is 120 lines at 720 dpi; with 1000 image lines that makes
    // 1120, or 2240 rasters at 1440 dpi.
    const int64_t image_lines = int64_t{top_margin} * image.image_res_y / page_res + image.image_size_y;
    return CheckedProduct({std::max<int64_t>(image_lines, 0), printer_res / image.image_res_y});
}

}  // namespace

std::optional<JobGeometry> DeriveJobGeometry(const MwInitParam& init, const CallbackParameters& parameters) {
    if (!init.p_base_info || !init.p_image_info) return std::nullopt;
    const IMAGE_INFO& image = *init.p_image_info;
    const int32_t printer_x = parameters.Int(KVIDS32_PRT_RES_X).value_or(0);
    const int32_t printer_y = parameters.Int(KVIDS32_PRT_RES_y).value_or(0);
    const int32_t page_x = parameters.Int(PARAM_PAGE_RES_X).value_or(0);
    const int32_t page_y = parameters.Int(PARAM_PAGE_RES_Y).value_or(0);
    if (std::min({printer_x, printer_y, page_x, page_y, image.image_res_x, image.image_res_y}) < 1) return std::nullopt;

    const auto ratio = RatioCode(printer_x, image.image_res_x);
    const auto bits_per_dot = parameters.Int(IDS32_H_PRT_BIT_P_COLOR);
    const auto top_margin = parameters.Int(PARAM_TOP_MARGIN);
    if (!ratio || !bits_per_dot || !top_margin) return std::nullopt;

    const int64_t width = ScaleToPrinter(*ratio, image.image_size_x, Rounding::Up);
    const auto line_bytes = LineBytes(width, static_cast<uint16_t>(*bits_per_dot));
    const auto length = PageLength(image, *top_margin, page_y, printer_y);
    if (!line_bytes || !length) return std::nullopt;

    // The margin goes from page units to image pixels, then through the same ratio as the width. A
    // margin of 45 at 360 units per inch is 90 pixels at 720 dpi and 180 dots at 1440 dpi. A value
    // too large for 32 bits is clamped, not wrapped.
    const int32_t left_pixels = Saturated(int64_t{init.leftMargin} * image.image_res_x / page_x);
    return JobGeometry{
        .printer_res_x = printer_x,
        .printer_res_y = printer_y,
        .line_bytes = *line_bytes,
        .length = *length,
        .left_offset = ScaleToPrinter(*ratio, left_pixels, Rounding::Down),
        .ink_count = int64_t{init.inkNum} * parameters.Int(PARAM_HEAD_SPLIT_NUM).value_or(1),
        .repeat_mode = init.m_repeatModeFlg,
    };
}

}  // namespace kova::microweave
