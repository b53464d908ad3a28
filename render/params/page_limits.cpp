#include "render/params/page_limits.h"

#include "render/params/checker.h"
#include "render/params/pmi_container_pair.h"
#include "render/params/prt_info_set.h"

namespace kova::render {
namespace {

class LimitReader {
public:
    LimitReader(const CPRTInfoSet& params, const Checker& check) : m_Params(params), m_Check(check) {}

    InkList OptionalInkSet(ParamID id, const char* name, Caller caller) const {
        InkList inks;
        const KovaErrorCode code = m_Params.GetInkSet(id, inks, caller);
        m_Check.Require(code != KOVA_ERR_BUFFER, KOVA_ERR_PARAM,
                        "GetValue(%s) inkcode_num (%d) > KOVA_INK_NUM_MAX (need rebuild)\n", name, Count(id));
        m_Check.Require(code == KOVA_OK, code, "GetValue(%s) inkcode can't get\n", name);
        return inks;
    }

    InkList InkSet(ParamID id, const char* name) const {
        const InkList inks = OptionalInkSet(id, name, Caller::Public);
        m_Check.Require(inks.Count() > 0, KOVA_ERR_RESOURCE, "GetValue(%s) inkcode_num = 0\n", name);
        return inks;
    }

    // The two messages of a limit do not always name it alike.
    int32_t Limit(ParamID id, int32_t least, const char* read_name, const char* range_name) const {
        int32_t value = 0;
        int32_t count = 1;
        const KovaErrorCode code = m_Params.GetValue(id, &value, &count);
        m_Check.Require(code == KOVA_OK, code, "GetValue(%s) can't get\n", read_name);
        m_Check.InRange(value >= least, "GetValue(%s) (%d) < %d\n", range_name, value, least);
        return value;
    }

    std::vector<int32_t> List(ParamID id, const char* count_name, const char* missing_message) const {
        m_Check.InRange(Count(id) >= 1, "GetValue(%s) (%d) < 1\n", count_name, Count(id));
        m_Check.Supported(!m_Params.Ints(id).empty(), "%s", missing_message);
        return OptionalList(id);
    }

    std::vector<int32_t> OptionalList(ParamID id) const {
        const auto values = m_Params.Ints(id);
        return {values.begin(), values.end()};
    }

    int32_t Setting(ParamID id, const char* name) const {
        const auto value = m_Params.Int(id);
        m_Check.Require(value.has_value(), KOVA_ERR_INTERNAL, "GetValue(%s) can't get.\n", name);
        return *value;
    }

private:
    int32_t Count(ParamID id) const { return m_Params.Table().Find(id)->Count(); }

    const CPRTInfoSet& m_Params;
    const Checker& m_Check;
};

void ReadInkSets(const LimitReader& read, InkSets& sets) {
    sets.all = read.InkSet(KVIDS32_PRT_INKSET_ALL, "INKSET_ALL");
    sets.color = read.InkSet(PARAM_INKSET_COLOR, "INKSET_COLOR");
    sets.tinted_white = read.OptionalInkSet(PARAM_INKSET_TINTED_WHITE, "INKSET_TINTED_WHITE", Caller::Internal);
    sets.source_all = read.InkSet(PARAM_SRC_INKSET_ALL, "INKSET_ALL(src)");
    sets.source_color = read.InkSet(PARAM_SRC_INKSET_COLOR, "INKSET_COLOR(src)");
}

void ReadLimits(const LimitReader& read, PageLimits& limits) {
    constexpr const char* NO_CHANNEL_LIST = "GetValue(support_input_data_ch) = NULL\n";
    limits.out_group_max = read.Limit(PARAM_OUT_GROUP_MAX, 1, "out_group_info_max num", "out_group_info_max num");
    limits.ink_codes =
        read.List(PARAM_SUPPORTED_INK_CODES, "support_ink_code num", "GetValue(support_ink_code) = KV_NULL\n");
    limits.image_max = read.Limit(PARAM_IMAGE_MAX, 1, "support_image_info_max num", "support_image_info_max");
    limits.ccc_max = read.Limit(PARAM_CCC_MAX, 0, "support_color_convert_channel_info_max num",
                                "support_color_convert_channel_info_max");
    limits.conv_max = read.Limit(PARAM_CONV_MAX, 1, "support_conv_info_max", "support_conv_info_max");
    limits.area_max = read.Limit(PARAM_AREA_MAX, 1, "support_area_info_max", "support_area_info_max");
    limits.data_types = read.List(PARAM_SUPPORTED_DATA_TYPES, "support_input_data_type num",
                                  "GetValue(support_input_data_type) = NULL\n");
    limits.trailing_data_types = read.OptionalList(PARAM_TRAILING_DATA_TYPES);
    limits.channel_counts = read.List(PARAM_SUPPORTED_CHANNEL_COUNTS, "support_input_data_ch num", NO_CHANNEL_LIST);
    limits.channel_codes = read.List(PARAM_SUPPORTED_CHANNEL_CODES, "support_input_data_ch", NO_CHANNEL_LIST);
}

void ReadInkAmountSettings(const LimitReader& read, PageLimits& limits) {
    const int32_t mode = read.Setting(KVIDS32_J_INKAMOUNT_CALC_MODE, "KVIDS32_J_INKAMOUNT_CALC_MODE");
    if (mode == KOVA_INK_AMOUNT_ON || mode == KOVA_INK_AMOUNT_ESTIMATE) limits.ink_amount_mode = mode;
    if (mode != KOVA_INK_AMOUNT_ESTIMATE) return;
    limits.skip_pixels = read.Setting(KVIDS32_J_INKAMOUNT_SKIP_PIXEL, "KVIDS32_J_INKAMOUNT_SKIP_PIXEL");
    Checker::Require(limits.skip_pixels >= 0 && limits.skip_pixels < INT32_MAX, KOVA_ERR_PARAM_OUTRANGE);
}

InkList ReadOutputInkSet(const CPRTInfoSet& params) {
    InkList inks;
    const auto mode = params.Int(PARAM_PRINT_MODE);
    if (!mode) return inks;

    PmValue value;
    if (params.Containers().GetPmValue(*mode, KVIDS32_PRT_INKSET_ALL, value) == KOVA_OK && inks.Append(value.words))
        return inks;
    params.GetInkSet(IDS32_H_OUT_INKSET_ALL, inks);
    return inks;
}

}  // namespace

PageLimits ReadPageLimits(const CPRTInfoSet& params, const Checker& check) {
    const LimitReader read(params, check);
    PageLimits limits;
    ReadInkSets(read, limits.ink_sets);
    ReadLimits(read, limits);
    ReadInkAmountSettings(read, limits);
    limits.ink_sets.output = ReadOutputInkSet(params);
    return limits;
}

}  // namespace kova::render
