#include <algorithm>
#include <new>

#include "base/util/kova_exception.h"
#include "base/util/memory.h"
#include "render/params/ink_amounts.h"
#include "render/params/page_reader.h"

namespace kova::render {
namespace {

// Entry k of conversion i.
void CheckCustomParam(const PageContext& context, int32_t i, int32_t k, const KOVA_CUSTOM_PARAM& custom) {
    const Checker& check = context.check;
    check.InRange(custom.num > 0, "CONV_INFO[%d] p_custom_param[%d].num <= 0\n", i, k);
    check.Supported(custom.the_value, "CONV_INFO[%d] p_custom_param[%d].the_value = NULL\n", i, k);
    const auto id = context.params.ConvertParamID(custom.id);
    check.InRange(id.has_value(), "CONV_INFO[%d] p_custom_param[%d].param_id is not supported \n", i, k);
    const KovaErrorCode code =
        context.params.Table().CheckValue(*id, custom.the_value, custom.num, Caller::Internal, &context.reads);
    check.Require(code == KOVA_OK, code, "CONV_INFO[%d] p_custom_param[%d] is invalid \n", i, k);
}

void CheckCustomParams(const PageContext& context, int32_t i, const CONV_INFO& conversion) {
    const Checker& check = context.check;
    check.InRange(conversion.custom_param_num >= 0, "CONV_INFO[%d] custom_pram_num < 0]\n", i);
    check.Supported(conversion.custom_param_num == 0 || conversion.p_custom_param,
                    "CONV_INFO[%d] p_custom_param = NULL\n", i);
    for (int32_t k = 0; k < conversion.custom_param_num; ++k)
        CheckCustomParam(context, i, k, context.reads.Read(conversion.p_custom_param[k]));
}

void CheckConversion(const PageContext& context, int32_t i, const CONV_INFO& conversion, int32_t image_count) {
    const Checker& check = context.check;
    const PageLimits& limits = context.limits;
    const int32_t image = conversion.image_index;
    check.InRange(image >= 0, "CONV_INFO image_index (%d) < 0\n", image);
    check.InRange(image <= limits.image_max, "CONV_INFO image_index (%d) > support image index max (%d)\n", image,
                  limits.image_max);
    check.InRange(image < image_count, "CONV_INFO image_index (%d) => image_info_num(%d)\n", image, image_count);
    check.InRange(conversion.out_ink_num >= 1 && conversion.out_ink_num <= limits.ink_sets.all.Count(),
                  "CONV_INFO out_ink_num (%d)  (not support)\n", conversion.out_ink_num);
    check.Supported(conversion.p_out_ink_code, "CONV_INFO[%d] out_ink_code == NULL\n", i);
    for (const int32_t& code : InksOf(conversion)) {
        check.InRange(Contains(limits.ink_codes, context.reads.Read(code)), "CONV_INFO[%d] out_ink_code (%d)\n", i,
                      code);
    }
    check.InRange(context.params.CheckColorReproduction(conversion.color_reproduction) == KOVA_OK,
                  "CONV_INFO[%d] color_reproduction (%d) is not supported by current PMI.\n", i,
                  conversion.color_reproduction);
    CheckCustomParams(context, i, conversion);
}

// One amount for each printer ink: full, except for the chosen inks.
std::vector<int32_t> AmountsWith(const InkList& inks, std::span<const int32_t> chosen, int32_t percent) {
    std::vector<int32_t> amounts;
    for (const int32_t ink : inks)
        amounts.push_back(Contains(chosen, ink) ? PercentToInkAmount(percent) : FULL_INK_AMOUNT);
    return amounts;
}

// The halftone library knows ink amounts only in 1/1024, so the four kinds of percentage become KOVA_PARAM_INK_DUTY.
KOVA_CUSTOM_PARAM CopyCustomParam(const PageContext& context, const KOVA_CUSTOM_PARAM& custom, PageDescription& page) {
    const ParamEntry& entry = *context.params.Table().Find(*context.params.ConvertParamID(custom.id));
    std::vector<int32_t> values(static_cast<size_t>(custom.num));
    context.reads.Note(custom.the_value, values.size() * entry.ElementSize());
    MemCopy(values.data(), custom.the_value, values.size() * entry.ElementSize());

    const InkSets& sets = context.limits.ink_sets;
    switch (custom.id) {
        case KOVA_PARAM_INK_PERCENT: std::ranges::transform(values, values.begin(), PercentToInkAmount); break;
        case KOVA_PARAM_COLOR_INK_PERCENT: values = AmountsWith(sets.all, sets.color, values.front()); break;
        case KOVA_PARAM_INK_218_PERCENT: values = AmountsWith(sets.all, {&INK_CODE_218, 1}, values.front()); break;
        case KOVA_PARAM_INK_219_PERCENT: values = AmountsWith(sets.all, {&INK_CODE_219, 1}, values.front()); break;
        default: return {custom.id, custom.num, page.Keep(values)};
    }
    return {KOVA_PARAM_INK_DUTY, static_cast<int32_t>(values.size()), page.Keep(values)};
}

const KOVA_CUSTOM_PARAM* CopyCustomParams(const PageContext& context, int32_t i, const CONV_INFO& conversion,
                                          PageDescription& page) {
    const int32_t count = conversion.custom_param_num;
    const auto bytes = static_cast<int32_t>(static_cast<size_t>(count) * sizeof(KOVA_CUSTOM_PARAM));
    std::vector<KOVA_CUSTOM_PARAM> copies;
    try {
        copies.reserve(static_cast<size_t>(count));
        for (int32_t k = 0; k < count; ++k)
            copies.push_back(CopyCustomParam(context, conversion.p_custom_param[k], page));
    } catch (const std::bad_alloc&) {
        context.check.Require(copies.capacity() > 0, KOVA_ERR_MEMORY,
                              "Memory allocation error for KOVA_CUSTOM_PARAM of conv_info[%d] (%dbytes)\n", i, bytes);
        context.check.Require(false, KOVA_ERR_MEMORY,
                              "Memory allocation error for KOVA_CUSTOM_PARAM[%d] of conv_info[%d] (%dbytes)\n",
                              static_cast<int32_t>(copies.size()), i, bytes);
    }
    return page.custom_params.emplace_back(std::move(copies)).data();
}

}  // namespace

InkList ExpandOutInks(const PageContext& context, std::span<const int32_t> codes) {
    // A raster callback receives planes in the inks of the source, not of the printer.
    const InkSets& sets = context.limits.ink_sets;
    const bool source = context.spool_type == KOVA_SPOOL_INK_AMOUNT || context.spool_type == KOVA_SPOOL_HALFTONE;
    const InkList& all = source ? sets.source_all : sets.all;
    if (codes.empty()) return all;

    InkList expanded;
    for (const int32_t& code : codes) {
        std::span<const int32_t> inks(&code, 1);
        switch (code) {
            case KOVA_INKSET_ALL: inks = all; break;
            case KOVA_INKSET_COLOR: inks = source ? sets.source_color : sets.color; break;
            case KOVA_INKSET_TINTED_WHITE: inks = sets.tinted_white; break;
            default: context.check.InRange(IsInkCode(code), "p_out_ink_code (%d)   (not support)\n", code);
        }
        for (const int32_t ink : inks) {
            context.check.InRange(expanded.Contains(ink) || expanded.Append(ink),
                                  "p_out_ink_code (%d)   (not support)\n", code);
        }
    }
    return expanded;
}

void ReadConversions(const PageContext& context, int32_t count, const CONV_INFO* conversions, const IMAGE_INFO* images,
                     PageDescription& page) {
    const int32_t most = std::min(context.limits.conv_max, KOVA_CONV_NUM_MAX);
    context.check.InRange(count <= most, "conv_info_num (%d) < support_conv_index_max(%d)\n", most, count);
    context.check.InRange(count >= 1, "conv_info_num (%d) < 1\n", count);
    for (int32_t i = 0; i < count; ++i)
        CheckConversion(context, i, context.reads.Read(conversions[i]), static_cast<int32_t>(page.images.size()));

    for (int32_t i = 0; i < count; ++i) {
        CONV_INFO conversion = conversions[i];
        const InkList inks = ExpandOutInks(context, InksOf(conversion));
        // The tinted-white set may be empty.
        context.check.InRange(inks.Count() > 0, "CONV_INFO out_ink_num (%d)  (not support)\n", inks.Count());
        conversion.out_ink_num = inks.Count();
        conversion.p_out_ink_code = page.Keep(inks);
        conversion.p_custom_param = CopyCustomParams(context, i, conversion, page);
        page.conversions.push_back(conversion);
        page.tinted_white.push_back(Contains(ChannelsOf(images[conversion.image_index]), KOVA_INKSET_TINTED_WHITE));
    }
}

}  // namespace kova::render
