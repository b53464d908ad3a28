/*
 * Turns dot tables into curves of volume by level, and wanted volumes back into dot amounts.
 * CurveEval goes from a position to a volume and CurvePositionOf the other way; behind the last
 * point both follow the slope from TailSlope, so that they agree there. PositionsOnReference finds
 * where the reference delivers the wanted volumes, and the mapping functions interpolate a dot
 * table at these positions or send them through another table. The search relies on a reference
 * that does not fall.
 */
#include "halftone/pipeline/stage/tone_curve.h"

#include <algorithm>

#include "base/util/arithmetic.h"

namespace kova::halftone {
namespace {

// TailSlope is this many times the rise of one level.
constexpr uint32_t SLOPE_SCALE = 8;

// The slope of the curve's last rising stretch, from four points of it; 0 for a flat curve.
uint32_t TailSlope(std::span<const uint32_t> curve) {
    size_t top = curve.size() - 1;
    while (top > 0 && curve[top] == curve[top - 1]) --top;
    const auto rise = [&](size_t points) { return curve[top] - curve[top - std::min(points, top)]; };
    // With an even rise of r per level the three terms are 64r, 24r and 8r; their sum divided by
    // 12 is 8r, which is SLOPE_SCALE times the rise.
    return (32 * rise(2) + 6 * rise(4) + rise(8)) / 12;
}

// How far behind its last point the curve would reach a volume.
uint32_t DistanceBeyondEnd(uint32_t volume, std::span<const uint32_t> curve) {
    const uint32_t slope = TailSlope(curve);
    if (slope == 0) return 0;
    // Far from a nearly flat end the distance would wrap, and so bring the darkest levels back among the light ones.
    constexpr uint64_t FARTHEST = 1 << 30;
    // The volume must not be below the curve's end, or the unsigned difference would wrap. With a
    // slope of 80, which is 10 per level, an excess of 25 on 256 points gives (200 << 8) / 80 =
    // 640, or two and a half levels.
    const uint64_t excess = uint64_t{volume - curve.back()} * SLOPE_SCALE;
    return static_cast<uint32_t>(std::min((excess << CurveIndexShift(curve.size())) / slope, FARTHEST));
}

uint32_t Interpolate(uint32_t lower, uint32_t upper, uint32_t fraction, int fraction_bits) {
    const uint32_t one = 1u << fraction_bits;
    // Rounds to the nearest: halfway between 10 and 13 gives 12. The sum is 32 bits wide, so with
    // 8 fraction bits the values have to stay below 2^24.
    return (lower * (one - fraction) + upper * fraction + one / 2) >> fraction_bits;
}

}  // namespace

ToneCurve WeightedLevelCurve(const DotSizeTable& table, const DotWeights& weights) {
    constexpr uint32_t ONE = 256;
    ToneCurve curve{};
    for (int32_t level = 0; level < HALFTONE_LEVEL_COUNT; ++level) {
        uint32_t volume = ONE / 2;
        for (int32_t size = 0; size < table.size_count; ++size)
            volume += weights[size] / ONE * table.levels[level][size] * static_cast<uint32_t>(table.sizes[size]);
        curve[level] = volume / ONE;
    }
    return curve;
}

uint32_t CurveEval(std::span<const uint32_t> curve, int32_t position) {
    // Has to come first, since the position is treated as unsigned from here on.
    if (position < 0) return 0;
    const int shift = CurveIndexShift(curve.size());
    const auto last = static_cast<uint32_t>(curve.size() - 1);
    const uint32_t point = position >> shift;
    const uint32_t fraction = position - (point << shift);
    if (point < last) return Interpolate(curve[point], curve[point + 1], fraction, shift);
    const uint32_t slope = TailSlope(curve);
    return curve.back() + (point - last) * slope / SLOPE_SCALE + (fraction * slope / SLOPE_SCALE >> shift);
}

uint32_t CurvePositionOf(uint32_t volume, std::span<const uint32_t> curve, uint32_t hint) {
    const int shift = CurveIndexShift(curve.size());
    const auto last = static_cast<uint32_t>(curve.size() - 1);
    uint32_t point = std::min(hint, last);
    if (point == last && volume >= curve.back()) return (last << shift) + DistanceBeyondEnd(volume, curve);

    while (point < last && curve[point] < volume) ++point;
    if (curve[point] < volume) return last << shift;
    while (point > 0 && curve[point - 1] >= volume) --point;
    if (point == 0) return 0;
    // Cannot be 0: the loops stop where this point reaches the volume and the one before it does
    // not.
    const uint32_t rise = curve[point] - curve[point - 1];
    // Measured back from the upper point: with 10 at point 4 and 20 at point 5, volume 13 gives
    // 1280 - 1792 / 10 = 1101, about 4.3 levels.
    return (point << shift) - ((curve[point] - volume) << shift) / rise;
}

void CalibrateCurve(std::span<const uint32_t> reference, std::span<const int32_t, HALFTONE_LEVEL_COUNT> positions,
                    std::span<uint32_t> wanted) {
    const size_t points_per_level = wanted.size() / positions.size();
    for (size_t point = 0; point < wanted.size(); ++point) {
        const size_t below = point / points_per_level;
        // On 512 points, point 4 takes level 2 twice and point 5 averages levels 2 and 3. Point
        // 511 would need a level 256 and takes 255 twice instead.
        const size_t above = std::min(CeilDiv(point, points_per_level), positions.size() - 1);
        wanted[point] = CurveEval(reference, (positions[below] + positions[above]) / 2);
    }
}

LevelPositions PositionsOnReference(const InkToneCurves& curves) {
    LevelPositions positions{};
    uint32_t hint = 0;
    for (int32_t level = 0; level < HALFTONE_LEVEL_COUNT; ++level) {
        positions[level] = CurvePositionOf(curves.wanted[level], curves.reference, hint);
        // The next search starts where this one ended. The first volume above the reference's end
        // therefore stops at the last point, and those after it, starting there, go beyond.
        hint = SplitPosition(positions[level]).level;
    }
    return positions;
}

LevelPositions ApplyToneCurveToTable(const InkToneCurves& curves) {
    LevelPositions positions = PositionsOnReference(curves);
    // MapDotSizesThroughCurve uses the level as an index into the table, so it must not pass the
    // last one.
    for (uint32_t& position : positions) position = std::min(position, LAST_LEVEL_POSITION);
    return positions;
}

DotSizeTable MapDotSizesThroughCurve(const DotSizeTable& table, const InkToneCurves& curves) {
    const LevelPositions positions = ApplyToneCurveToTable(curves);
    DotSizeTable mapped = table;
    for (int32_t i = 0; i < HALFTONE_LEVEL_COUNT; ++i) {
        const auto [level, fraction] = SplitPosition(positions[i]);
        const DotAmounts& lower = table.levels[level];
        const DotAmounts& upper = table.levels[std::min<uint32_t>(level + 1, LAST_HALFTONE_LEVEL)];
        for (int32_t size = 0; size < table.size_count; ++size)
            mapped.levels[i][size] =
                static_cast<uint16_t>(Interpolate(lower[size], upper[size], fraction, CURVE_FRACTION_BITS));
    }
    return mapped;
}

ToneCurve RemapToneCurve(const InkToneCurves& curves, const LevelPositions& positions) {
    ToneCurve remapped{};
    // Here the positions are not limited, so volumes above the end of the reference are carried
    // through instead of being cut off.
    std::ranges::transform(PositionsOnReference(curves), remapped.begin(), [&](uint32_t position) {
        return CurveEval(curves.reference, static_cast<int32_t>(CurveEval(positions, static_cast<int32_t>(position))));
    });
    return remapped;
}

int32_t FindThresholdLevel(const DotSizeTable& table, const InkToneCurves& curves, int32_t level) {
    const int32_t target = TotalAmount(table.levels[level]);
    const DotSizeTable mapped = MapDotSizesThroughCurve(table, curves);
    int32_t below = 0;
    for (int32_t candidate = 0; candidate < HALFTONE_LEVEL_COUNT; ++candidate) {
        const int32_t total = TotalAmount(mapped.levels[candidate]);
        // The first total to reach the target is compared with the one before it, and the later
        // level wins a tie: between totals 90 and 100, target 94 gives the earlier level and 95
        // the later. Before level 0 the total counts as 0, so target 3 against a first total of 10
        // gives -1.
        if (total >= target) return target - below < total - target ? candidate - 1 : candidate;
        below = total;
    }
    return LAST_HALFTONE_LEVEL;
}

}  // namespace kova::halftone
