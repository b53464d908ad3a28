#include <algorithm>
#include <utility>

#include "base/util/arithmetic.h"
#include "render/params/page_reader.h"

namespace kova::render {
namespace {

using Images = std::span<const IMAGE_INFO>;

// For a printer that lists no resolutions.
constexpr int32_t DEFAULT_RESOLUTIONS[] = {360, 720};

constexpr int32_t RGB_CHANNELS[] = {CHANNEL_RED, CHANNEL_GREEN, CHANNEL_BLUE, CHANNEL_INTENT};
constexpr int32_t CMYK_CHANNELS[] = {CHANNEL_CYAN, CHANNEL_MAGENTA, CHANNEL_YELLOW, CHANNEL_BLACK};
constexpr int32_t CHANNEL_SET_CODES[] = {KOVA_CH_RGB, KOVA_CH_CMYK, KOVA_INKSET_ALL, KOVA_INKSET_COLOR,
                                         KOVA_INKSET_TINTED_WHITE};

int32_t RequiredInt(const PageContext& context, ParamID id, const char* name) {
    const auto value = context.params.Int(id);
    context.check.Require(value.has_value(), KOVA_ERR_INTERNAL, "Can't get %s value\n", name);
    return *value;
}

void CheckImageCount(const PageContext& context, int32_t count) {
    const auto most = static_cast<int32_t>(
        std::min<int64_t>(int64_t{context.limits.image_max} + context.limits.ccc_max, KOVA_IMAGE_NUM_MAX));
    context.check.InRange(count >= 1, "image_info_num(%d) >= 1\n", count);
    context.check.InRange(count <= most, "image_info_num (%d) > support_image_index_max (%d)\n", count, most);
}

bool IsHalftoned(const IMAGE_INFO& image) {
    return image.data_type == KOVA_HALFTONE_DIRECT;
}

// Each image as it is reached.
auto HalftonedImage(const PageContext& context) {
    return [&](const IMAGE_INFO& image) { return IsHalftoned(context.reads.Read(image)); };
}

void CheckHalftoneDirectPage(const PageContext& context, Images images) {
    const Checker& check = context.check;
    const IMAGE_INFO& first = images.front();
    check.Supported(std::ranges::all_of(images, HalftonedImage(context)),
                    "IMAGE_INFO[i] data_type is not KOVA_HALFTONE_DIRECT\n");

    const int32_t bits = RequiredInt(context, IDS32_H_PRT_BIT_P_COLOR, "IDS32_H_PRT_BIT_P_COLOR");
    const int32_t step = first.bytes_for_next_pixel;
    check.InRange(bits != 1 || step == KOVA_HALFTONE_1BIT_PER_PIXEL,
                  "IMAGE_INFO[0] bytes_for_next_pixel(%d) != KOVA_HALFTONE_1BIT_PER_PIXEL\n", step);
    check.InRange(bits != 2 || step == KOVA_HALFTONE_2BIT_PER_PIXEL,
                  "IMAGE_INFO[0] bytes_for_next_pixel(%d) != KOVA_HALFTONE_2BIT_PER_PIXEL\n", step);

    const int32_t res_x = RequiredInt(context, KVIDS32_PRT_RES_X, "KVIDS32_PRT_RES_X");
    const int32_t res_y = RequiredInt(context, KVIDS32_PRT_RES_y, "KVIDS32_PRT_RES_y");
    check.InRange(first.image_res_x == res_x && first.image_res_y == res_y,
                  "Resolution of IMAGE_INFO[0] (%dx%d) is not supported\n", first.image_res_x, first.image_res_y);
    check.InRange(first.image_size_x > 0, "IMAGE_INFO[0] image_size_x (%d) <= 0\n", first.image_size_x);
    check.InRange(first.image_size_y > 0, "IMAGE_INFO[0] image_size_y (%d) <= 0\n", first.image_size_y);
}

std::vector<int32_t> FindCccImages(const PageContext& context, Images images) {
    const Checker& check = context.check;
    std::vector<int32_t> found;
    for (int32_t i = 0; const IMAGE_INFO& image : images) {
        context.reads.Note(&image, sizeof(image));
        check.Supported(image.p_data_ch_code, "IMAGE_INFO[%d].p_data_ch_code = KV_NULL\n", i);
        // The channel count is checked later; one above the most that an image may have names no codes to look at.
        const int32_t count = image.data_ch_num;
        const auto channels = static_cast<size_t>(count >= 0 && count <= KOVA_INK_NUM_MAX ? count : 0);
        const auto is_ccc = [&](const int32_t& code) { return context.reads.Read(code) == KOVA_CH_CCC; };
        if (std::ranges::any_of(std::span(image.p_data_ch_code, channels), is_ccc)) {
            check.Supported(channels == 1, "IMAGE_INFO[%d].data_ch_num of color_convert_channel_info > 1\n", i);
            found.push_back(i);
        }
        ++i;
    }

    const auto count = static_cast<int32_t>(found.size());
    check.Supported(images.size() > 1 || count == 0, "(not support)image_info_num = 1, ccc only\n");
    check.InRange(count <= context.limits.ccc_max, "ccc_num (%d) > %d\n", count, context.limits.ccc_max);
    return found;
}

void CheckChannelCodes(const PageContext& context, int32_t i, const IMAGE_INFO& image) {
    const Checker& check = context.check;
    const int32_t count = image.data_ch_num;
    check.InRange(count <= KOVA_INK_NUM_MAX, "IMAGE_INFO[%d] data_ch_num (%d) > KOVA_INK_NUM_MAX  (need rebuild)\n", i,
                  count);
    check.InRange(count >= 1, "IMAGE_INFO[%d] data_ch_num (%d) < 1 \n", i, count);
    for (const int32_t code : ChannelsOf(image)) {
        check.Supported(Contains(context.limits.channel_codes, code),
                        "IMAGE_INFO[%d] p_data_ch_code (Not found support value)\n", i);
        check.Supported(std::ranges::count(ChannelsOf(image), code) == 1,
                        "IMAGE_INFO[%d] p_data_ch_code (%d). The same value is set.\n", i, code);
    }
}

bool IsResolutionSupported(const CPRTInfoSet& params, const IMAGE_INFO& image) {
    if (IsHalftoned(image)) {
        return params.Int(PARAM_HT_PRT_RESOLUTION_X) == image.image_res_x &&
               params.Int(PARAM_HT_PRT_RESOLUTION_Y) == image.image_res_y;
    }
    const auto pairs = params.Ints(PARAM_SUPPORTED_RESOLUTIONS);
    if (pairs.empty() || pairs.size() % 2 != 0)
        return Contains(DEFAULT_RESOLUTIONS, image.image_res_x) && Contains(DEFAULT_RESOLUTIONS, image.image_res_y);
    for (size_t k = 0; k < pairs.size(); k += 2) {
        if (pairs[k] == image.image_res_x && pairs[k + 1] == image.image_res_y) return true;
    }
    return false;
}

void CheckGeometry(const PageContext& context, int32_t i, const IMAGE_INFO& image) {
    const Checker& check = context.check;
    const int32_t step = image.bytes_for_next_pixel;
    check.InRange(image.image_res_x > 0, "IMAGE_INFO[%d] image_res_x (%d) <= 0\n", i, image.image_res_x);
    check.InRange(image.image_res_y > 0, "IMAGE_INFO[%d] image_res_y (%d) <= 0\n", i, image.image_res_y);
    check.InRange(image.image_size_x > 0, "IMAGE_INFO[%d] image_size_x (%d) <= 0\n", i, image.image_size_x);
    check.InRange(image.image_size_y > 0, "IMAGE_INFO[%d] image_size_y (%d) <= 0\n", i, image.image_size_y);
    check.InRange(step != 0, "IMAGE_INFO[%d] bytes_for_next_pixel (%d)\n", i, step);
    check.InRange(step > 0 || IsHalftoned(image), "IMAGE_INFO[%d] bytes_for_next_pixel (%d) < 0\n", i, step);
    check.InRange(step >= KOVA_HALFTONE_2BIT_PER_PIXEL,
                  "IMAGE_INFO[%d] bytes_for_next_pixel (%d) < KOVA_HALFTONE_2BIT_PER_PIXEL\n", i, step);
    // Even a plane of one channel needs both bytes of each sample: the last would end past the line.
    check.InRange(image.data_type >= 0 || step >= int32_t{sizeof(uint16_t)},
                  "IMAGE_INFO[%d] bytes_for_next_pixel (%d) < 2 of a 16-bit sample\n", i, step);
    check.InRange(IsResolutionSupported(context.params, image),
                  "Resolution of IMAGE_INFO[%d] (%dx%d) is not supported\n", i, image.image_res_x, image.image_res_y);
}

void CheckEachImage(const PageContext& context, Images images) {
    const Checker& check = context.check;
    const PageLimits& limits = context.limits;
    bool trailing_seen = false;
    for (int32_t i = 0; const IMAGE_INFO& image : images) {
        CheckChannelCodes(context, i, image);
        CheckGeometry(context, i, image);

        const bool trailing = !Contains(limits.data_types, image.data_type);
        check.Supported(trailing || !trailing_seen, "IMAGE_INFO[%d] data_type ( order error )\n", i);
        check.Supported(!trailing || Contains(limits.trailing_data_types, image.data_type),
                        "IMAGE_INFO[%d] data_type (Not found support value)\n", i);
        trailing_seen = trailing;

        Checker::Require(context.spool_type != KOVA_SPOOL_INK_AMOUNT || !IsHalftoned(image),
                         KOVA_ERR_PARAM_NOT_SUPPORT);
        check.Supported(Contains(limits.channel_counts, image.data_ch_num),
                        "IMAGE_INFO[%d] data_ch_num (Not found support value)\n", i);
        ++i;
    }
}

struct NumberedImage {
    int32_t index;
    const IMAGE_INFO& info;
};

void CheckSameGeometry(const Checker& check, NumberedImage reference, NumberedImage other) {
    struct Field {
        int32_t IMAGE_INFO::*member;
        const char* padded_name;
        const char* name;
    };
    static constexpr Field FIELDS[] = {
        {&IMAGE_INFO::image_res_x, "image_res_x ", "image_res_x"},
        {&IMAGE_INFO::image_res_y, "image_res_y ", "image_res_y"},
        {&IMAGE_INFO::image_size_x, "image_size_x", "image_size_x"},
        {&IMAGE_INFO::image_size_y, "image_size_y", "image_size_y"},
    };
    for (const Field& field : FIELDS) {
        const int32_t expected = reference.info.*field.member;
        const int32_t actual = other.info.*field.member;
        check.InRange(actual == expected, "IMAGE_INFO[%d].%s (%d) != IMAGE_INFO[%d].%s (%d)\n", reference.index,
                      field.padded_name, expected, other.index, field.name, actual);
    }
}

void CheckPrinterResolutionImage(const Checker& check, int32_t printer_res_x, NumberedImage reference,
                                 NumberedImage other) {
    const int64_t width = int64_t{reference.info.image_size_x} * printer_res_x / reference.info.image_res_x;
    check.InRange(other.info.image_res_x == printer_res_x,
                  "KVIDS32_PRT_RES_X value (%d) != IMAGE_INFO[%d].image_res_x (%d)\n", printer_res_x, other.index,
                  other.info.image_res_x);
    check.InRange(other.info.image_res_y == reference.info.image_res_y,
                  "IMAGE_INFO[%d].image_res_y (%d) != IMAGE_INFO[%d].image_res_y (%d)\n", reference.index,
                  reference.info.image_res_y, other.index, other.info.image_res_y);
    check.InRange(other.info.image_size_x == width,
                  "output image_size_x of IMAGE_INFO[%d] (%d) != IMAGE_INFO[%d].image_size_x (%d)\n", reference.index,
                  static_cast<int32_t>(width), other.index, other.info.image_size_x);
}

void CheckImagesAgree(const PageContext& context, Images images) {
    const auto at_printer_resolution = [](const IMAGE_INFO& image) {
        return image.data_type == KOVA_DATA_PRINTER_RES_X;
    };
    auto found = std::ranges::find_if_not(images, at_printer_resolution);
    if (found == images.end()) found = images.begin();
    const NumberedImage reference = {static_cast<int32_t>(found - images.begin()), *found};
    const int32_t printer_res_x = RequiredInt(context, KVIDS32_PRT_RES_X, "KVIDS32_PRT_RES_X");

    for (int32_t i = 0; const IMAGE_INFO& image : images) {
        const NumberedImage other = {i++, image};
        if (other.index == reference.index) continue;
        if (at_printer_resolution(image)) {
            CheckPrinterResolutionImage(context.check, printer_res_x, reference, other);
        } else {
            CheckSameGeometry(context.check, reference, other);
        }
    }
}

// An ink that is named twice, by itself and through a set, is two channels.
InkList ExpandInkChannels(const PageContext& context, int32_t i, const IMAGE_INFO& image) {
    const InkSets& sets = context.limits.ink_sets;
    InkList channels;
    for (const int32_t& code : ChannelsOf(image)) {
        std::span<const int32_t> inks(&code, 1);
        switch (code) {
            case KOVA_INKSET_ALL: inks = sets.source_all; break;
            case KOVA_INKSET_COLOR: inks = sets.source_color; break;
            case KOVA_INKSET_TINTED_WHITE: inks = sets.tinted_white; break;
            default:
                context.check.Supported(IsInkCode(code), "(Not support)InkDirect IMAGE_INFO[%d] p_data_ch_code (%d)\n",
                                        i, code);
        }
        context.check.Supported(channels.Append(inks), "(Not support)InkDirect IMAGE_INFO[%d] data_ch_num (%d)\n", i,
                                image.data_ch_num);
    }
    return channels;
}

InkList InternalChannels(const PageContext& context, int32_t i, const IMAGE_INFO& image) {
    const Checker& check = context.check;
    const int32_t count = image.data_ch_num;
    const int32_t code = image.p_data_ch_code[0];
    InkList channels;
    switch (image.data_type) {
        case KOVA_DATA_RGB:
        case KOVA_DATA_RGB_16:
            check.Supported(count == 1 && code == KOVA_CH_RGB,
                            "(Not support) RGB IMAGE_INFO[%d] data_ch_num (%d), p_data_ch_code (%d)\n", i, count, code);
            channels.Append(RGB_CHANNELS);
            break;
        case KOVA_DATA_CMYK:
        case KOVA_DATA_CMYK_16:
            check.Supported(count == 1 && (code == KOVA_CH_CMYK || code == KOVA_CH_CMYK_INTENT),
                            "(Not support) CMYK IMAGE_INFO[%d] data_ch_num (%d), p_data_ch_code (%d)\n", i, count,
                            code);
            channels.Append(CMYK_CHANNELS);
            if (code == KOVA_CH_CMYK_INTENT) channels.Append(CHANNEL_INTENT);
            break;
        case KOVA_DATA_INK:
        case KOVA_DATA_INK_16:
        case KOVA_HALFTONE_DIRECT: return ExpandInkChannels(context, i, image);
        case KOVA_DATA_GRAY:
        case KOVA_DATA_GRAY_16:
            check.Supported(image.data_type == KOVA_DATA_GRAY || code != KOVA_CH_CCC,
                            "(Not support)Mono16 IMAGE_INFO[%d] data_ch_code (%d) <- Group Parameter)\n", i, code);
            check.Supported(!Contains(CHANNEL_SET_CODES, code),
                            "(Not support)Mono IMAGE_INFO[%d] data_ch_code (%d) <- Group Parameter)\n", i, code);
            check.Supported(count == 1, "(Not support)Mono IMAGE_INFO[%d] data_ch_num (%d) = 1\n", i, count);
            channels.Append(code);
            break;
        default: check.Supported(false, "IMAGE_INFO[%d] data_type (%d) (Unkown)\n", i, image.data_type);
    }
    return channels;
}

// The image that is left when only every `period`-th pixel and line is looked at.
void SkipPixels(IMAGE_INFO& image, int32_t period) {
    const auto sampled = [&](int32_t size) { return SaturatingCast(static_cast<double>(size) / period + 0.9999); };
    const int64_t step = int64_t{image.bytes_for_next_pixel} * period;
    Checker::Require(std::in_range<int32_t>(step), KOVA_ERR_PARAM_OUTRANGE);
    image.image_size_x = sampled(image.image_size_x);
    image.image_size_y = sampled(image.image_size_y);
    image.bytes_for_next_pixel = static_cast<int32_t>(step);
}

}  // namespace

void ReadImages(const PageContext& context, int32_t count, const IMAGE_INFO* host_images, PageDescription& page) {
    CheckImageCount(context, count);
    const Images images(host_images, static_cast<size_t>(count));
    page.halftone_direct = std::ranges::any_of(images, HalftonedImage(context));
    if (page.halftone_direct) CheckHalftoneDirectPage(context, images);
    page.ccc_images = FindCccImages(context, images);
    CheckEachImage(context, images);
    CheckImagesAgree(context, images);

    for (int32_t i = 0; IMAGE_INFO image : images) {
        const InkList channels = InternalChannels(context, i++, image);
        image.data_ch_num = channels.Count();
        image.p_data_ch_code = page.Keep(channels);
        page.host_images.push_back(image);
        SkipPixels(image, context.limits.skip_pixels + 1);
        page.images.push_back(image);
    }
}

}  // namespace kova::render
