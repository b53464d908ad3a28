/*
 * Fills in parameters computed from others in the same set: first the image resolution, then the
 * printable width and length, then the mode switch flag and the media commands. A printable size
 * that cannot be computed ends the work early, while missing media values only leave the media
 * commands empty.
 */
#include "render/output/page_image/page_parameters.h"

#include <vector>

#include "base/util/byte_order.h"

namespace kova::render {
namespace {

// Stands in for a left or top margin that the printer does not define; the right and bottom
// margins have no such substitute.
constexpr int32_t DEFAULT_MARGIN = 71;

// The fields of the media command, in bytes from its end.
constexpr size_t RESOLUTION_FIELD = 14;
// Counted from the end, so templates may differ in what comes before. In one of 30 bytes the
// resolution fills bytes 16 and 17, the width 20 to 23 and the length 26 to 29.
constexpr size_t WIDTH_FIELD = 10;
constexpr size_t LENGTH_FIELD = 4;

KovaErrorCode SetPrintable(CPRTInfoSet& params, ParamID target, ParamID paper, ParamID near_margin,
                           ParamID far_margin) {
    const auto size = params.Int(paper);
    const auto margin = params.Int(far_margin);
    if (!size || !margin || !params.Int(target)) return KOVA_ERR_INTERNAL;
    // Paper of 5000 with a far margin of 80 and no near margin gives 5000 - 80 - 71 = 4849. The
    // 64-bit type keeps the subtraction itself from overflowing.
    const int64_t printable = int64_t{*size} - *margin - params.Int(near_margin).value_or(DEFAULT_MARGIN);
    return params.SetInt(target, static_cast<int32_t>(printable));
}

KovaErrorCode SetMediaCommands(CPRTInfoSet& params) {
    const int32_t resolution = params.Int(PARAM_PAGE_RES_X).value_or(0);
    const int32_t width = params.Int(PARAM_MEDIA_WIDTH).value_or(0);
    const int32_t length = params.Int(PARAM_MEDIA_LENGTH).value_or(0);
    const auto pattern = params.Bytes(PARAM_MEDIA_TEMPLATE);
    const auto trailer = params.Bytes(PARAM_MEDIA_TRAILER_TEMPLATE);
    if (!resolution || !width || !length || pattern.empty() || trailer.empty()) {
        params.SetBytes(PARAM_CMD_MEDIA, {});
        params.SetBytes(PARAM_CMD_MEDIA_TRAILER, {});
        return KOVA_OK;
    }
    // The resolution lies farthest from the end, so this one check covers all three fields.
    if (pattern.size() < RESOLUTION_FIELD) return KOVA_ERR_INTERNAL;

    std::vector<uint8_t> command(pattern.begin(), pattern.end());
    StoreBig(&command[command.size() - RESOLUTION_FIELD], static_cast<uint16_t>(resolution));
    StoreBig(&command[command.size() - WIDTH_FIELD], width);
    StoreBig(&command[command.size() - LENGTH_FIELD], length);
    params.SetBytes(PARAM_CMD_MEDIA, command);
    params.SetBytes(PARAM_CMD_MEDIA_TRAILER, trailer);
    return KOVA_OK;
}

}  // namespace

// A printer defines only the parameters that its commands use, so most writes may be refused.
KovaErrorCode SetPageImageParameters(CPRTInfoSet& params, const IMAGE_INFO& image) {
    params.SetInt(PARAM_IMAGE_RES_X, image.image_res_x);
    params.SetInt(PARAM_IMAGE_RES_Y, image.image_res_y);
    if (const KovaErrorCode code =
            SetPrintable(params, PARAM_PRINTABLE_WIDTH, PARAM_PAPER_SIZE_X, PARAM_LEFT_MARGIN, PARAM_RIGHT_MARGIN)) {
        return code;
    }
    if (const KovaErrorCode code =
            SetPrintable(params, PARAM_PRINTABLE_LENGTH, PARAM_PAPER_SIZE_Y, PARAM_TOP_MARGIN, PARAM_BOTTOM_MARGIN)) {
        return code;
    }
    // Becomes 1 only for a mode switch that is defined and 0; an undefined one compares unequal to
    // 0 and gives 0.
    params.SetInt(PARAM_CMD_MODE_SWITCH_OFF, params.Int(PARAM_MODE_SWITCH) == 0);
    return SetMediaCommands(params);
}

}  // namespace kova::render
