/*
 * Turns a setup request into the records that the engines are made from, and later tells whether
 * those records still suit another request. SetupEngineRecords reads the image part and the
 * halftone part and fails the request on unusable input. Match derives the values again and
 * compares them with the stored ones, taking a missing parameter as a mismatch. Both directions
 * share ReadInputType, Expansion and OutputBits, so a change to one of these affects setup and
 * comparison alike.
 */
#include "halftone/frontend/setup/engine_records.h"

#include <optional>

namespace kova::halftone {
namespace {

constexpr int32_t GRAY_INPUT_TYPE = 0;
constexpr int32_t SAMPLE_BYTES = 1;
constexpr int32_t BIT_CODE_MASK = 0xFFFF;
constexpr int32_t BITS_OF_BIT_CODE = 0xF;

struct InputType {
    KovaErrorCode result;
    int32_t type;
};

// A missing parameter gives type 0, which is also the gray type, so callers must look at the
// result before the type.
InputType InputTypeFrom(const SetupRequest& request, ParamID id) {
    const std::optional<int32_t> type = request.Params().Int(id);
    return {type ? KOVA_OK : KOVA_ERR_PARAM, type.value_or(0)};
}

// The host chooses the type number through a parameter that depends on data type and channel
// count; gray alone has a fixed one. RGB data with 3 channels and with 4 read different
// parameters, while CMYK data with 4 or 5 share one. Other counts for these two, such as RGB with
// 5, leave the switch and are not supported.
InputType ReadInputType(const SetupRequest& request) {
    const int32_t channels = request.Image().data_ch_num;
    switch (request.Image().data_type) {
        case KOVA_DATA_GRAY:
        case KOVA_DATA_GRAY_16: return {KOVA_OK, GRAY_INPUT_TYPE};
        case KOVA_DATA_RGB:
        case KOVA_DATA_RGB_16:
            if (channels == 3) return InputTypeFrom(request, PARAM_HT_INPUT_TYPE_RGB);
            if (channels == 4) return InputTypeFrom(request, PARAM_HT_INPUT_TYPE_RGBX);
            break;
        case KOVA_DATA_CMYK:
        case KOVA_DATA_CMYK_16:
            if (channels == 4 || channels == 5) return InputTypeFrom(request, PARAM_HT_INPUT_TYPE_CMYK);
            break;
        case KOVA_DATA_INK:
        case KOVA_DATA_INK_16:
        case KOVA_DATA_PRINTER_RES_X:
        case KOVA_HALFTONE_DIRECT: return InputTypeFrom(request, PARAM_HT_INPUT_TYPE_INK);
        default: request.Logger().Report("HT: input type is wrong\n");
    }
    return {KOVA_ERR_PARAM_NOT_SUPPORT};
}

// Printer pixels per image pixel, rounded down. The image's resolution is positive unless ink planes are wanted.
int32_t Expansion(const SetupRequest& request, int32_t printer_resolution) {
    // A 600 dpi printer gives 2 for a 300 dpi image and 1 for a 400 dpi one. A 1200 dpi image
    // gives 0, which ReadHalftoneRecord turns into an error. Ink planes are tested first, so their
    // resolution is never divided by.
    return request.WantsInkPlanes() ? 1 : printer_resolution / request.Image().image_res_x;
}

NqmImage ReadImageRecord(const SetupRequest& request) {
    const InputType input = ReadInputType(request);
    if (input.result != KOVA_OK) request.Fail(input.result, "HT: input type error\n");
    // The intent offset equals the pixel step when there is an intent channel and is 0 otherwise.
    return {.input_type = input.type,
            .element_size = SAMPLE_BYTES,
            .pixel_offset = request.PixelStep(),
            .intent_offset = request.HasIntentChannel() ? request.PixelStep() : 0,
            .h_size_max = request.Image().image_size_x};
}

NqmHalftone ReadHalftoneRecord(const SetupRequest& request) {
    NqmHalftone halftone{.output_type = request.RequiredInt(PARAM_HT_OUTPUT_TYPE),
                         .media_type = request.RequiredInt(PARAM_HT_MEDIA_TYPE),
                         .intent_type = request.Conversion().color_reproduction,
                         .cm_sub_type = request.Init().cmm_subtype_proper,
                         .ht_type = request.RequiredInt(PARAM_HT_TYPE),
                         .h_resolution = request.RequiredInt(PARAM_HT_PRT_RESOLUTION_X),
                         .v_resolution = request.RequiredInt(PARAM_HT_PRT_RESOLUTION_Y),
                         .bit_per_color = request.RequiredInt(IDS32_H_PRT_BIT_P_COLOR),
                         .v_expansion = 1};
    // Must precede Expansion, which divides by the image's resolution.
    Require(request.WantsInkPlanes() || request.Image().image_res_x > 0, KOVA_ERR_PARAM_OUTRANGE);
    // Set after the initialiser because it depends on the printer resolution read there. Only the
    // horizontal direction is expanded; the vertical factor stays 1.
    halftone.h_expansion = Expansion(request, halftone.h_resolution);
    if (halftone.h_expansion < 1) request.Fail(KOVA_ERR_PARAM_OUTRANGE, "HT: input resolution error\n");
    return halftone;
}

bool HalftoneMatches(const NqmHalftone& halftone, const SetupRequest& request) {
    const CallbackParameters& params = request.Params();
    const std::optional<int32_t> bit_code = params.Int(IDS32_H_PRT_BIT_P_COLOR);
    // An optional without a value equals no number, so a parameter that the host has dropped makes
    // the comparison false. The bit code needs a test of its own because it is masked before it is
    // compared. The image's resolution is tested ahead of Expansion, which divides by it.
    return params.Int(PARAM_HT_PRT_RESOLUTION_X) == halftone.h_resolution &&
           params.Int(PARAM_HT_PRT_RESOLUTION_Y) == halftone.v_resolution &&
           params.Int(PARAM_HT_MEDIA_TYPE) == halftone.media_type &&
           request.Conversion().color_reproduction == halftone.intent_type &&
           request.Init().cmm_subtype_proper == halftone.cm_sub_type && params.Int(PARAM_HT_TYPE) == halftone.ht_type &&
           params.Int(PARAM_HT_OUTPUT_TYPE) == halftone.output_type && bit_code &&
           (*bit_code & BIT_CODE_MASK) == halftone.bit_per_color && request.Image().image_res_x > 0 &&
           Expansion(request, halftone.h_resolution) == halftone.h_expansion;
}

bool ImageMatches(const NqmImage& image, const SetupRequest& request) {
    const InputType input = ReadInputType(request);
    // The result is tested before the type, as a failed read also carries type 0 and would pass
    // for gray.
    return input.result == KOVA_OK && input.type == image.input_type &&
           request.Image().image_size_x == image.h_size_max && request.PixelStep() == image.pixel_offset;
}

// Only the low four bits of the code count bits: 0x102 gives 2. Ink planes have a fixed depth
// whatever the code says.
int32_t OutputBits(const SetupRequest& request, const NqmHalftone& halftone) {
    return request.WantsInkPlanes() ? INK_PLANE_BITS : halftone.bit_per_color & BITS_OF_BIT_CODE;
}

}  // namespace

bool EngineRecords::Match(const SetupRequest& request) const {
    // The channel count is compared separately because the input type does not settle it: CMYK
    // data with 4 and with 5 channels take their type from the same parameter.
    return HalftoneMatches(halftone, request) && OutputBits(request, halftone) == output_bits &&
           request.Image().data_ch_num == channel_count && ImageMatches(image, request);
}

EngineRecords SetupEngineRecords(const SetupRequest& request) {
    const NqmImage image = ReadImageRecord(request);
    const NqmHalftone halftone = ReadHalftoneRecord(request);
    return {image, halftone, request.Image().data_ch_num, OutputBits(request, halftone)};
}

}  // namespace kova::halftone
