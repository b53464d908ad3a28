#include <algorithm>
#include <numeric>

#include "base/util/arithmetic.h"
#include "render/params/page_reader.h"

namespace kova::render {
namespace {

// In page units, for a print mode that gives none.
constexpr int32_t DEFAULT_MARGIN = 71;

void CheckPaper(const Checker& check, const BASE_INFO& base) {
    check.InRange(base.paper_size_id >= 0, "BASE_INFO paper_size_id (%d) < 0]\n", base.paper_size_id);
    check.InRange(base.paper_size_x >= 1, "BASE_INFO paper_size_x(%d) < 1\n", base.paper_size_x);
    check.InRange(base.paper_size_y >= 1, "BASE_INFO paper_size_y(%d) < 1\n", base.paper_size_y);
}

void CheckGroupInks(const PageContext& context, int32_t i, const OUTGROUP& group) {
    const Checker& check = context.check;
    const int32_t count = group.out_ink_num;
    const int32_t printer_inks = context.limits.ink_sets.all.Count();
    check.InRange(count >= 0, "OUTGROUP[%d].out_ink_num (%d) < 0\n", i, count);
    check.Require(count <= KOVA_INK_NUM_MAX, KOVA_ERR_PARAM, "OUTGROUP[%d].out_ink_num (%d) > %d (need rebuild)\n", i,
                  count, KOVA_INK_NUM_MAX);
    check.InRange(count <= printer_inks, "OUTGROUP[%d] out_ink_num (%d) > ALL inkset num (%d)\n", i, count,
                  printer_inks);
    check.Supported(group.p_out_ink_code, "OUTGROUP[%d] p_out_ink_code = KV_NULL\n", i);
    for (const int32_t& code : InksOf(group)) {
        check.InRange(Contains(context.limits.ink_codes, context.reads.Read(code)),
                      "OUTGROUP[%d] out_ink_code (%d) (Not found support value)\n", i, code);
    }
}

void CheckGroupConversions(const PageContext& context, int32_t i, const OUTGROUP& group, int32_t conversion_count) {
    const Checker& check = context.check;
    const int32_t count = group.use_conv_num;
    check.InRange(count >= 1, "OUTGROUP[%d] use_conv_num (%d) < 1\n", i, count);
    check.InRange(count <= KOVA_CONV_NUM_MAX, "OUTGROUP[%d] use_conv_num (%d) > %d (need rebuild)\n", i, count,
                  KOVA_CONV_NUM_MAX);
    check.Supported(group.p_use_conv_index, "OUTGROUP[%d] p_use_conv_index = KV_NULL\n", i);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t index = context.reads.Read(group.p_use_conv_index[k]);
        check.InRange(index >= 0, "OUTGROUP[%d] p_use_conv_index[%d] (%d) < 0\n", i, k, index);
        check.InRange(index < conversion_count, "OUTGROUP[%d].use_conv_index[%d] (%d) => conv_info num (%d)\n", i, k,
                      index, conversion_count);
    }
}

void CheckOutGroups(const PageContext& context, const BASE_INFO& base, int32_t conversion_count) {
    const Checker& check = context.check;
    const int32_t count = base.out_group_info_num;
    const int32_t most = context.limits.out_group_max;
    const int32_t head_split = context.params.Int(PARAM_HEAD_SPLIT_NUM).value_or(1);
    check.InRange(count >= 0, "out_group_info_num (%d) < 0\n", count);
    check.InRange(count <= KOVA_OUT_GROUP_NUM_MAX, "out_group_info_num (%d) > max out_group_info num (need rebuild)\n",
                  count);
    check.InRange(count <= most, "out_group_info_num (%d) < %d\n", count, most);
    check.InRange(std::max(count, 1) == head_split, "OUTGROUP num(%d) != head split num(%d)\n", std::max(count, 1),
                  head_split);
    check.Supported(count == 0 || base.p_out_group_info, "BASE_INFO out_group_info_num(%d) = KV_NULL\n", count);
    for (int32_t i = 0; i < count; ++i) {
        const OUTGROUP& group = context.reads.Read(base.p_out_group_info[i]);
        CheckGroupInks(context, i, group);
        CheckGroupConversions(context, i, group, conversion_count);
    }
}

void CheckCcc(const PageContext& context, int32_t i, const CCC& ccc, std::span<const int32_t> ccc_images) {
    const Checker& check = context.check;
    const int32_t count = ccc.color_conv_index_value_num;
    const int32_t conv_max = context.limits.conv_max;
    const int32_t most = std::min(conv_max, KOVA_CCC_NUM_MAX);
    check.InRange(Contains(ccc_images, ccc.image_index),
                  "CCC[%d] image_index (%d) is not include ccc data. ccc file index is (%d)\n", i, ccc.image_index,
                  ccc_images.empty() ? -1 : ccc_images.front());
    check.InRange(count >= 1, "CCC[%d] color_conv_index_value_num (%d) < 1\n", i, count);
    check.InRange(count <= most, "CCC[%d] color_conv_index_value_num (%d) < support conv index max(%d)\n", i, count,
                  most);
    check.Supported(ccc.p_conv_info_index, "CCC[%d]  p_conv_info_index = KV_NULL\n", i);
    check.Supported(ccc.p_color_conv_ch_value, "CCC[%d] p_color_conv_ch_value = KV_NULL\n", i);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t index = context.reads.Read(ccc.p_conv_info_index[k]);
        const int32_t value = context.reads.Read(ccc.p_color_conv_ch_value[k]);
        check.InRange(index >= 0, "CCC[%d]  p_conv_info_index[%d] (%d) < 0\n", i, k, index);
        check.InRange(index < conv_max,
                      "CCC[%d] p_color_conv_ch_info p_conv_info_index[%d] (%d) < support conv_index_max(%d)\n", i, k,
                      index, conv_max);
        check.InRange(value >= 0, "CCC[%d] p_color_conv_ch_value < 0\n", i);
        check.InRange(value <= UINT8_MAX, "CCC[%d] p_color_conv_ch_value > 255\n", i);
    }
}

void ReadCccs(const PageContext& context, const BASE_INFO& base, PageDescription& page) {
    const Checker& check = context.check;
    const int32_t count = base.color_conv_ch_info_num;
    const int32_t most = context.limits.ccc_max;
    check.InRange(count <= most, "ccc_info_num (%d) > support CCC max(%d)\n", count, most);
    check.InRange(count >= 0, "CCC num (%d) < 0\n", count);
    check.InRange(count <= KOVA_CCC_NUM_MAX, "CCC num (%d) < %d (need rebuild)\n", count, KOVA_CCC_NUM_MAX);
    check.Supported(count == 0 || base.p_color_conv_ch_info, "CCC num (%d) = KV_NULL\n", count);

    for (int32_t i = 0; i < count; ++i) {
        CCC ccc = context.reads.Read(base.p_color_conv_ch_info[i]);
        CheckCcc(context, i, ccc, page.ccc_images);
        const auto values = static_cast<size_t>(ccc.color_conv_index_value_num);
        ccc.p_conv_info_index = page.Keep({ccc.p_conv_info_index, values});
        ccc.p_color_conv_ch_value = page.Keep({ccc.p_color_conv_ch_value, values});
        page.cccs.push_back(ccc);
    }
}

void CopyOutGroups(const PageContext& context, const BASE_INFO& base, PageDescription& page) {
    const auto add_group = [&](std::span<const int32_t> codes, std::span<const int32_t> conversions) {
        const InkList inks = ExpandOutInks(context, codes);
        page.out_groups.push_back(
            {inks.Count(), page.Keep(inks), static_cast<int32_t>(conversions.size()), page.Keep(conversions)});
    };
    for (int32_t i = 0; i < base.out_group_info_num; ++i)
        add_group(InksOf(base.p_out_group_info[i]), ConversionsOf(base.p_out_group_info[i]));

    if (page.out_groups.empty()) {
        std::vector<int32_t> every_conversion(page.conversions.size());
        std::iota(every_conversion.begin(), every_conversion.end(), 0);
        add_group({}, every_conversion);
    }
}

// The length of paper, in page units, that an image needs along one axis.
int32_t NeededLength(const CPRTInfoSet& params, int32_t pixels, int32_t image_resolution, ParamID page_resolution_id,
                     std::initializer_list<ParamID> margins) {
    const int32_t page_resolution = params.Int(page_resolution_id).value_or(0);
    Checker::Require(page_resolution != 0, KOVA_ERR_INTERNAL);
    double length = SaturatingCast(static_cast<double>(pixels) * page_resolution / image_resolution + 0.9);
    for (const ParamID margin : margins) length += params.Int(margin).value_or(DEFAULT_MARGIN);
    return SaturatingCast(length);
}

}  // namespace

void ReadBaseInfo(const PageContext& context, const BASE_INFO& base, const IMAGE_INFO& first_image,
                  PageDescription& page) {
    CheckPaper(context.check, base);
    CheckOutGroups(context, base, static_cast<int32_t>(page.conversions.size()));
    ReadCccs(context, base, page);
    CopyOutGroups(context, base, page);

    const int32_t width = NeededLength(context.params, first_image.image_size_x, first_image.image_res_x,
                                       PARAM_PAGE_RES_X, {PARAM_LEFT_MARGIN, PARAM_RIGHT_MARGIN});
    const int32_t length = NeededLength(context.params, first_image.image_size_y, first_image.image_res_y,
                                        PARAM_PAGE_RES_Y, {PARAM_TOP_MARGIN, PARAM_BOTTOM_MARGIN});
    page.base = {
        .paper_size_id = base.paper_size_id,
        .paper_size_x = std::max(base.paper_size_x, width),
        .paper_size_y = std::max(base.paper_size_y, length),
        .out_group_info_num = static_cast<int32_t>(page.out_groups.size()),
        .p_out_group_info = page.out_groups.data(),
        .color_conv_ch_info_num = base.color_conv_ch_info_num,
        .p_color_conv_ch_info = page.cccs.data(),
    };
}

}  // namespace kova::render
