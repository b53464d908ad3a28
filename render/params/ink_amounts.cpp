#include "render/params/ink_amounts.h"

#include <algorithm>
#include <vector>

#include "base/util/arithmetic.h"
#include "render/params/prt_info_set.h"

namespace kova::render {
namespace {

using Values = std::span<const int32_t>;

// Its amount is computed from the other inks, so it always counts in full.
constexpr int32_t TARGET_INK_CODE = 224;

int32_t InkAmountToPercent(int32_t amount) {
    return SaturatingCast(static_cast<double>(amount) * FULL_INK_PERCENT / FULL_INK_AMOUNT + 0.5);
}

int32_t ValueAt(Values values, size_t position, int32_t fallback) {
    return position < values.size() ? values[position] : fallback;
}

class InkAmounts {
public:
    explicit InkAmounts(CPRTInfoSet& params) : m_Params(params), m_Table(params.Table()) {}

    KovaErrorCode SetAmounts(Values amounts) {
        if (DeriveInkAmounts(PARAM_INK_PERCENT, amounts, InkAmountToPercent) == KOVA_OK)
            StoreSummaries(m_Params.Ints(PARAM_INK_PERCENT));
        return StoreArray(PARAM_INK_AMOUNTS, amounts);
    }

    KovaErrorCode SetPercents(Values percents) {
        if (const KovaErrorCode code = DeriveInkAmounts(PARAM_INK_AMOUNTS, percents, PercentToInkAmount)) return code;
        StoreSummaries(percents);
        return StoreArray(PARAM_INK_PERCENT, percents);
    }

    KovaErrorCode SetAverageInkAmount(int32_t percent) {
        InkList colour_inks;
        if (const KovaErrorCode code = m_Params.GetInkSet(PARAM_INKSET_COLOR, colour_inks)) return code;
        return colour_inks.Count() > 0 ? SetInks(percent, colour_inks) : KOVA_ERR_RESOURCE;
    }

    KovaErrorCode SetInkAmount(int32_t percent, int32_t ink_code) { return SetInks(percent, {&ink_code, 1}); }

private:
    KovaErrorCode Store(ParamID id, Values values) {
        return m_Table.Set(id, values.data(), static_cast<int32_t>(values.size()));
    }

    KovaErrorCode StoreArray(ParamID id, Values values) {
        const KovaErrorCode code = Store(id, values);
        if (code == KOVA_OK && !values.empty()) SetInkAmount(FULL_INK_PERCENT, TARGET_INK_CODE);
        return code;
    }

    int32_t ClampToRange(ParamID id, int32_t value) {
        const auto range = m_Table.Find(id)->OverallRange();
        if (!range || m_Table.CheckValue(id, &value, 1) == KOVA_OK) return value;
        return value < range->min ? range->min : std::min(value, range->max);
    }

    KovaErrorCode DeriveInkAmounts(ParamID target, Values source, int32_t (*convert)(int32_t)) {
        std::vector<int32_t> derived;
        for (const int32_t value : source) derived.push_back(ClampToRange(target, convert(value)));
        return Store(target, derived);
    }

    // A printer need not define the summaries, so one that cannot be stored is passed over.
    void StoreSummaries(Values percents) {
        InkList inks;
        InkList colour_inks;
        m_Params.GetInkSet(KVIDS32_PRT_INKSET_ALL, inks);
        m_Params.GetInkSet(PARAM_INKSET_COLOR, colour_inks);

        int64_t colour_sum = 0;
        int32_t percent_218 = FULL_INK_PERCENT;
        int32_t percent_219 = FULL_INK_PERCENT;
        for (size_t position = 0; const int32_t ink : inks) {
            const int32_t percent = ValueAt(percents, position++, FULL_INK_PERCENT);
            if (colour_inks.Contains(ink)) colour_sum += percent;
            if (ink == INK_CODE_218) percent_218 = percent;
            if (ink == INK_CODE_219) percent_219 = percent;
        }
        if (colour_inks.Count() > 0) {
            const auto average = static_cast<int32_t>(colour_sum / colour_inks.Count());
            m_Table.Set(PARAM_COLOR_INK_PERCENT, &average, 1);
        }
        m_Table.Set(PARAM_INK_218_PERCENT, &percent_218, 1);
        m_Table.Set(PARAM_INK_219_PERCENT, &percent_219, 1);
    }

    // Changes both arrays or neither.
    KovaErrorCode SetInks(int32_t percent, Values chosen) {
        InkList inks;
        if (const KovaErrorCode code = m_Params.GetInkSet(KVIDS32_PRT_INKSET_ALL, inks)) return code;

        const auto with_value = [&](ParamID id, int32_t value, int32_t fallback) {
            std::vector<int32_t> values;
            for (const int32_t ink : inks)
                values.push_back(Contains(chosen, ink) ? value : ValueAt(m_Params.Ints(id), values.size(), fallback));
            return values;
        };
        const auto percents = with_value(PARAM_INK_PERCENT, percent, FULL_INK_PERCENT);
        const auto amounts = with_value(PARAM_INK_AMOUNTS, PercentToInkAmount(percent), FULL_INK_AMOUNT);

        if (const KovaErrorCode code = m_Table.CheckValue(PARAM_INK_AMOUNTS, amounts.data(), inks.Count())) return code;
        if (const KovaErrorCode code = Store(PARAM_INK_PERCENT, percents)) return code;
        return Store(PARAM_INK_AMOUNTS, amounts);
    }

    CPRTInfoSet& m_Params;
    ParamIDTable& m_Table;
};

}  // namespace

int32_t PercentToInkAmount(int32_t percent) {
    return SaturatingCast(static_cast<double>(percent) * FULL_INK_AMOUNT / FULL_INK_PERCENT + 0.5);
}

bool IsInkAmountParameter(ParamID id) {
    return id == PARAM_INK_AMOUNTS || id == PARAM_INK_PERCENT || id == PARAM_COLOR_INK_PERCENT ||
           id == PARAM_INK_218_PERCENT || id == PARAM_INK_219_PERCENT;
}

KovaErrorCode SetInkAmountParameter(CPRTInfoSet& params, ParamID id, Values values) {
    InkAmounts amounts(params);
    if (id == PARAM_INK_AMOUNTS) return amounts.SetAmounts(values);
    if (id == PARAM_INK_PERCENT) return amounts.SetPercents(values);

    const KovaErrorCode code =
        id == PARAM_COLOR_INK_PERCENT
            ? amounts.SetAverageInkAmount(values.front())
            : amounts.SetInkAmount(values.front(), id == PARAM_INK_218_PERCENT ? INK_CODE_218 : INK_CODE_219);
    return code ? code : params.Table().Set(id, values.data(), static_cast<int32_t>(values.size()));
}

}  // namespace kova::render
