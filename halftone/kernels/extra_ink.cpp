/*
 * Unpacks a node into one amount per ink through the forward gamma curve, changes the amounts, and
 * packs them again through the inverse curve. The extra ink is computed before the ratios are
 * applied, so its new amount is scaled too. Both steps multiply by 12-bit fixed-point factors,
 * which RemoveWeight takes out again.
 */
#include "halftone/kernels/extra_ink.h"

#include <algorithm>
#include <array>
#include <span>

#include "halftone/common/ink_set_list.h"
#include "halftone/pipeline/colour/lut/node_format.h"

namespace kova::halftone {
namespace {

// Weighted amounts pass 2^31, so all of this is unsigned.
constexpr int WEIGHT_BITS = 12;

// Rounds to nearest: 6144 gives 8192 >> 12 = 2, and 6143 gives 1.
uint32_t RemoveWeight(uint32_t weighted) {
    return (weighted + (1u << (WEIGHT_BITS - 1))) >> WEIGHT_BITS;
}

// The extra ink fills what the other inks leave of a total. Its own weight is 0.
uint32_t ComputeExtraAmount(const ExtraInk& settings, std::span<const uint32_t> amounts) {
    uint32_t covered = 0;
    for (size_t plane = 0; plane < amounts.size(); ++plane) {
        covered += std::min<uint32_t>(amounts[plane] * settings.reduction_rate[plane], settings.reduction_w_min[plane]);
    }
    const uint32_t total = settings.w_max;
    const uint32_t floor = settings.w_min;
    // With w_max 1000 and w_min 100, a covered sum of 300 leaves 700, while 950 leaves the floor
    // of 100. The subtraction is unsigned, so w_min must not exceed w_max.
    const uint32_t rest = (covered < total - floor ? total - covered : floor) * settings.rate;
    // The limits apply before the weight is removed, so they are weighted values themselves.
    return RemoveWeight(std::clamp<uint32_t>(rest, settings.lower_clamp, settings.upper_clamp));
}

void ScaleByRatio(const ExtraInk& settings, int brightness, std::span<uint32_t> amounts) {
    const int range = settings.ratio_range;
    if (brightness > range) return;
    // Only brightness 0 gets here with a range of 0, which must not reach the division below.
    if (range == 0) {
        std::ranges::fill(amounts, 0);
        return;
    }
    const int entry = (brightness * (ExtraInk::RATIO_TABLE_SIZE - 1) + range / 2) / range;
    for (int plane = 0; plane < std::ssize(amounts); ++plane) {
        const auto ratios = plane == settings.extra_plane ? settings.extra_ratios : settings.colour_ratios;
        amounts[plane] = RemoveWeight(amounts[plane] * ratios[entry]);
    }
}

}  // namespace

void TreatExtraInkNode(const ExtraInk& settings, const GammaTables& gamma, int brightness, int ink_count,
                       const uint32_t* node, uint32_t* treated) {
    std::array<uint32_t, MAX_INKS> storage;
    const std::span amounts(storage.data(), ink_count);
    for (int ink = 0; ink < ink_count; ++ink) amounts[ink] = gamma.forward[UnpackInk4(node, ink)];

    if (settings.flags & ExtraInk::COMPUTE_EXTRA) amounts[settings.extra_plane] = ComputeExtraAmount(settings, amounts);
    if (settings.flags & ExtraInk::SCALE_BY_RATIO) ScaleByRatio(settings, brightness, amounts);

    std::array<uint8_t, MAX_INKS> values;
    for (int ink = 0; ink < ink_count; ++ink) values[ink] = LookupCurve8(gamma.inverse, amounts[ink]);
    PackInks4(treated, std::span(values.data(), ink_count));
}

}  // namespace kova::halftone
