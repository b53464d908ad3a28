/*
 * Evaluates parametric curves in both directions, and inverts or resamples curves given as tables.
 * Parametric evaluation works on doubles from 0 to 1, with integer codes only at its two ends.
 * Both table inversions share PositionOfLevel, which finds the cell that holds a level and
 * interpolates inside it; they differ in how they treat levels outside the table's range.
 */
#include "cmm/icc/maths/curves.h"

#include <cmath>

#include "base/util/arithmetic.h"

namespace kova::cmm {
namespace {

double Clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

double OneForZero(double value) {
    return value == 0 ? 1 : value;
}

double Forward(const ParametricCurve& curve, double x, bool mirrored) {
    // The base is clamped because a negative one with a fractional exponent would give NaN.
    const auto power = [&] { return std::pow(Clamp01(curve.a * x + curve.b), curve.g); };
    switch (curve.function) {
        case FunctionType::Gamma: return std::pow(x, curve.g);
        case FunctionType::ShiftedGamma: return power();
        case FunctionType::OffsetGamma: return x >= -curve.b / curve.a ? power() + curve.c : curve.c;
        case FunctionType::LinearToe: return x >= curve.d ? power() : curve.c * x;
        case FunctionType::OffsetLinearToe: return x >= curve.d ? power() + curve.e : curve.c * x + curve.f;
        case FunctionType::TwoSidedGamma: return std::pow(x, mirrored ? curve.h : curve.g);
    }
    return 0;
}

double Inverse(const ParametricCurve& curve, double y, bool mirrored) {
    const double g = OneForZero(curve.g);
    const double a = OneForZero(curve.a);
    const auto root = [&](double value) { return (std::pow(Clamp01(value), 1 / g) - curve.b) / a; };
    // The curve's value at d, where its two pieces meet. With g = 2, a = 1, b = 0, c = 0.5 and d =
    // 0.5 the knee is 0.25: LinearToe takes 0.36 back to 0.6 by the root and 0.1 back to 0.2 by
    // the line.
    const auto knee = [&] { return std::pow(a * curve.d + curve.b, g); };
    switch (curve.function) {
        case FunctionType::Gamma: return std::pow(y, 1 / g);
        case FunctionType::ShiftedGamma: return root(y);
        case FunctionType::OffsetGamma: return root(y - curve.c);
        case FunctionType::LinearToe: return y >= knee() ? root(y) : y / curve.c;
        case FunctionType::OffsetLinearToe: return y >= knee() + curve.e ? root(y - curve.e) : (y - curve.f) / curve.c;
        case FunctionType::TwoSidedGamma: return std::pow(y, 1 / (mirrored ? curve.h : g));
    }
    return 0;
}

// The level lies above the table's first entry and not above its last. The search starts at `index` and leaves it at
// the first entry that reaches the level.
int32_t PositionOfLevel(std::span<const int32_t> table, int32_t level, size_t& index) {
    while (table[index] < level) ++index;
    // The level exceeds the first entry, so index is at least 1 here, and the divisor below is
    // positive. Calls that share an index must pass levels that do not fall.
    const int64_t below = table[index - 1];
    const int64_t fraction = (level - below) * FIXED16_ONE / (table[index] - below);
    // For the table 0, 100, 300 and level 200, index is 2 and fraction 32768, so the result is
    // (65536 + 32768) / 2 = 49152, or 0.75.
    return static_cast<int32_t>((static_cast<int64_t>(index - 1) * FIXED16_ONE + fraction) / (std::ssize(table) - 1));
}

}  // namespace

int32_t EvaluateParametricCurve(const ParametricCurve& curve, int32_t value, BitDepths bits, bool mirrored) {
    const double x = Clamp01(value / (PowerOfTwo(bits.in) - 1));
    const double y = curve.inverse ? Inverse(curve, x, mirrored) : Forward(curve, x, mirrored);
    return SaturatingCast((PowerOfTwo(bits.out) - 1) * std::min(y, 1.0) + 0.5);
}

int32_t InverseLookupLevel(std::span<const int32_t> table, int32_t level) {
    // A table of one entry always returns here, which keeps PositionOfLevel from dividing by zero.
    if (level <= table.front() || level > table.back()) return 0;
    size_t index = 0;
    return PositionOfLevel(table, level, index);
}

std::vector<int32_t> InvertSampledCurve(std::span<const int32_t> table) {
    std::vector<int32_t> inverse(table.size() + table.size() / 5);
    size_t index = 0;
    for (size_t k = 0; k < inverse.size(); ++k) {
        const auto level = static_cast<int32_t>(uint64_t{k} * TABLE_MAX / (inverse.size() - 1));
        // The entry keeps its initial 0.
        if (level < table.front()) continue;
        if (level > table.back()) {
            inverse[k] = TABLE_MAX;
        } else if (level > table.front()) {
            // The table's last level can map to FIXED16_ONE, hence the cap.
            inverse[k] = std::min(PositionOfLevel(table, level, index), TABLE_MAX);
        }
    }
    return inverse;
}

uint16_t ResampleCurveAt(std::span<const int32_t> table, int32_t count, int32_t index, bool stretch) {
    if (table.empty() || count < 2) return 0;
    const size_t last = table.size() - 1;
    // With stretch the last samples run past the table and repeat its final entry. For 3 entries
    // and a count of 5, index 3 lies at 1.5, or stretched at 2.25, which yields table[2].
    const double position = index * static_cast<double>(stretch ? table.size() : last) / (count - 1);
    const auto cell = SaturatingCast<uint32_t>(position);
    if (cell >= last) return static_cast<uint16_t>(table[last]);
    const double fraction = position - cell;
    return static_cast<uint16_t>(SaturatingCast((1 - fraction) * table[cell] + fraction * table[cell + 1]));
}

}  // namespace kova::cmm
