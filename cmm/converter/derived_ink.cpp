/*
 * Computes one ink's value from the others at a LUT node. Create resolves the raw settings once
 * into gamma tables and a list of contributing channels, and ComputeDerivedInk then needs only
 * these. Create indexes the arrays and divides without checks of its own, so IsComplete must have
 * returned true for the same settings.
 */
#include "cmm/converter/derived_ink.h"

#include <algorithm>

#include "base/util/arithmetic.h"
#include "base/util/memory.h"
#include "include/kova/kova.h"

namespace kova::cmm {
namespace {

constexpr int32_t UNIT_WEIGHT = 1024;

int32_t RoundToByte(double value) {
    return SaturatingCast<uint8_t>(value + 0.5);
}

}  // namespace

bool DerivedInkSettings::IsComplete() const {
    const size_t shortest = std::min({ink_codes.size(), ink_weights.size(), gamma_a.size(), gamma_b.size()});
    return ink_count >= 1 && ink_count <= KOVA_INK_NUM_MAX && static_cast<size_t>(ink_count) <= shortest &&
           ratio_numerator != 0 && ratio_denominator != 0;
}

std::optional<DerivedInk> DerivedInk::Create(const DerivedInkSettings& settings,
                                             std::span<const uint8_t> channel_codes) {
    const auto codes =
        std::span(settings.ink_codes).first(std::min(channel_codes.size(), static_cast<size_t>(settings.ink_count)));
    const int derived_index = FindIdIndex(codes, DERIVED_INK_CODE);
    if (derived_index < 0) return std::nullopt;

    DerivedInk derived;
    for (size_t channel = 0; channel < channel_codes.size(); ++channel) {
        // Channels and settings may list the inks in different orders, hence the two indices in a
        // contributor.
        const int ink = FindIdIndex(codes, channel_codes[channel]);
        if (ink < 0) return std::nullopt;
        // The integer division drops the remainder: 2048 gives 2, 1536 gives 1 and 1023 gives 0.
        if (ink != derived_index)
            derived.m_Contributors.push_back(
                {channel, static_cast<size_t>(ink), settings.ink_weights[ink] / UNIT_WEIGHT});
    }
    derived.m_InkTables.resize(codes.size());
    for (size_t ink = 0; ink < codes.size(); ++ink)
        derived.m_InkTables[ink].Build(settings.gamma_a[ink], settings.gamma_b[ink]);
    derived.m_DerivedIndex = static_cast<size_t>(derived_index);
    derived.m_Scale = settings.derived_scale / 100.0;
    derived.m_Ratio = settings.ratio_numerator / settings.ratio_denominator;
    return derived;
}

int32_t DerivedInk::ComputeDerivedInk(std::span<const int32_t> node) const {
    int32_t sum = 0;
    // Each term is rounded to a byte before it is added, while the sum may exceed 255.
    for (const auto& [channel, ink, weight] : m_Contributors)
        sum += RoundToByte(static_cast<double>(m_InkTables[ink].Forward(node[channel])) * weight);
    // With a sum of 60, a scale of 0.8 and a ratio of 0.6 the product is 57.6, which rounds to 58
    // before the inverse table.
    return m_InkTables[m_DerivedIndex].Inverse(RoundToByte(m_Scale * (2 * sum) * m_Ratio));
}

}  // namespace kova::cmm
