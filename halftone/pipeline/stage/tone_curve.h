// The volume of ink that each level lays down, and the way from a wanted volume back to dot amounts. Positions on a
// curve are points in 16-bit fixed point: 8.8 on the 256 points of a dot table. Volumes are unsigned and 32 bits wide.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "halftone/common/nqm_records.h"
#include "halftone/pipeline/stage/dot_size_table.h"

namespace kova::halftone {

// The fraction bits of a position on a curve of so many points.
constexpr int CurveIndexShift(size_t points) {
    return 16 - static_cast<int>(std::bit_width(points - 1));
}

inline constexpr int CURVE_FRACTION_BITS = CurveIndexShift(HALFTONE_LEVEL_COUNT);

using ToneCurve = std::array<uint32_t, HALFTONE_LEVEL_COUNT>;
using LevelPositions = std::array<uint32_t, HALFTONE_LEVEL_COUNT>;

// What one ink's table delivers, and what is wanted of it.
struct InkToneCurves {
    ToneCurve reference;  // never falls
    ToneCurve wanted;     // the reference, as changed by calibration, density weights and duty
    int32_t duty = NEUTRAL_DUTY;
};

// By ink index, in the pool.
using ToneCurveSet = std::span<InkToneCurves>;

// How much more or less than its nominal volume each dot size delivers, in 16.16 fixed point.
using DotWeights = std::array<uint32_t, MAX_DOT_SIZES>;
inline constexpr uint32_t NEUTRAL_WEIGHT = 0x10000;
inline constexpr DotWeights NEUTRAL_WEIGHTS = {NEUTRAL_WEIGHT, NEUTRAL_WEIGHT, NEUTRAL_WEIGHT,
                                               NEUTRAL_WEIGHT, NEUTRAL_WEIGHT, NEUTRAL_WEIGHT};

ToneCurve WeightedLevelCurve(const DotSizeTable& table, const DotWeights& weights = NEUTRAL_WEIGHTS);

// The volume at a position: 0 before the curve, and along the slope of its last rise behind it.
uint32_t CurveEval(std::span<const uint32_t> curve, int32_t position);

// The first position at which a rising curve reaches a volume. The search starts at level `hint`, and goes beyond
// the last level only when it starts there.
uint32_t CurvePositionOf(uint32_t volume, std::span<const uint32_t> curve, uint32_t hint);

// Sets the wanted volumes to those of the reference at a position for each of 256 levels. On curves of 512 points,
// every other one lies halfway between two of the positions.
void CalibrateCurve(std::span<const uint32_t> reference, std::span<const int32_t, HALFTONE_LEVEL_COUNT> positions,
                    std::span<uint32_t> wanted);

// For each level, the position on the reference curve that delivers the wanted volume. A level that nothing has
// changed gives its own position, unless the curve is flat there.
LevelPositions PositionsOnReference(const InkToneCurves& curves);

// The same, limited to the last level.
LevelPositions ApplyToneCurveToTable(const InkToneCurves& curves);

// The table whose levels deliver the wanted volumes.
DotSizeTable MapDotSizesThroughCurve(const DotSizeTable& table, const InkToneCurves& curves);

// The wanted curve with its positions on the reference sent through a table of positions.
ToneCurve RemapToneCurve(const InkToneCurves& curves, const LevelPositions& positions);

// The level whose coverage, once mapped, is nearest to that of `level` (0..255) before. Can be -1.
int32_t FindThresholdLevel(const DotSizeTable& table, const InkToneCurves& curves, int32_t level);

}  // namespace kova::halftone
