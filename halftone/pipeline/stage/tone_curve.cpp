#include "halftone/pipeline/stage/tone_curve.h"

#include <algorithm>

namespace kova::halftone {
namespace {

// TailSlope is this many times the rise of one level.
constexpr uint32_t SLOPE_SCALE = 8;

// The slope of the curve's last rising stretch, from four points of it; 0 for a flat curve.
uint32_t TailSlope(const ToneCurve& curve) {
    int32_t top = LAST_HALFTONE_LEVEL;
    while (top > 0 && curve[top] == curve[top - 1]) --top;
    const auto rise = [&](int32_t levels) { return curve[top] - curve[std::max(top - levels, 0)]; };
    return (32 * rise(2) + 6 * rise(4) + rise(8)) / 12;
}

uint32_t PositionBeyondEnd(uint32_t volume, const ToneCurve& curve) {
    const uint32_t slope = TailSlope(curve);
    if (slope == 0) return LAST_LEVEL_POSITION;
    const uint32_t excess = SLOPE_SCALE * (volume - curve.back());
    return LAST_LEVEL_POSITION + excess / slope * POSITIONS_PER_LEVEL + excess % slope * POSITIONS_PER_LEVEL / slope;
}

uint32_t Interpolate(uint32_t lower, uint32_t upper, uint32_t fraction) {
    return (lower * (POSITIONS_PER_LEVEL - fraction) + upper * fraction + POSITIONS_PER_LEVEL / 2) /
           POSITIONS_PER_LEVEL;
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

uint32_t CurveEval(const ToneCurve& curve, int32_t position) {
    if (position < 0) return 0;
    const auto [level, fraction] = SplitPosition(position);
    if (level < LAST_HALFTONE_LEVEL) return Interpolate(curve[level], curve[level + 1], fraction);
    const uint32_t slope = TailSlope(curve);
    return curve.back() + (level - LAST_HALFTONE_LEVEL) * slope / SLOPE_SCALE +
           fraction * slope / (SLOPE_SCALE * POSITIONS_PER_LEVEL);
}

uint32_t CurvePositionOf(uint32_t volume, const ToneCurve& curve, uint32_t hint) {
    uint32_t level = std::min<uint32_t>(hint, LAST_HALFTONE_LEVEL);
    if (level == LAST_HALFTONE_LEVEL && volume >= curve.back()) return PositionBeyondEnd(volume, curve);

    while (level < LAST_HALFTONE_LEVEL && curve[level] < volume) ++level;
    if (curve[level] < volume) return LAST_LEVEL_POSITION;
    while (level > 0 && curve[level - 1] >= volume) --level;
    if (level == 0) return 0;
    const uint32_t rise = curve[level] - curve[level - 1];
    return level * POSITIONS_PER_LEVEL - (curve[level] - volume) * POSITIONS_PER_LEVEL / rise;
}

LevelPositions PositionsOnReference(const InkToneCurves& curves) {
    LevelPositions positions{};
    uint32_t hint = 0;
    for (int32_t level = 0; level < HALFTONE_LEVEL_COUNT; ++level) {
        positions[level] = CurvePositionOf(curves.wanted[level], curves.reference, hint);
        hint = SplitPosition(positions[level]).level;
    }
    return positions;
}

LevelPositions ApplyToneCurveToTable(const InkToneCurves& curves) {
    LevelPositions positions = PositionsOnReference(curves);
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
            mapped.levels[i][size] = static_cast<uint16_t>(Interpolate(lower[size], upper[size], fraction));
    }
    return mapped;
}

ToneCurve RemapToneCurve(const InkToneCurves& curves, const LevelPositions& positions) {
    ToneCurve remapped{};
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
        if (total >= target) return target - below < total - target ? candidate - 1 : candidate;
        below = total;
    }
    return LAST_HALFTONE_LEVEL;
}

}  // namespace kova::halftone
