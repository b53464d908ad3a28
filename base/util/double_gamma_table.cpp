/*
 * Tabulates a two-parameter tone curve and its inverse. The DoubleGammaCurve constructor samples
 * Value at whole levels to build the inverse curve, so both inverse lookups depend on it. Build
 * then fills byte tables for both directions, plus a scaled forward table and an inverse with
 * steps of 1/256.
 */
#include "base/util/double_gamma_table.h"

#include "base/util/arithmetic.h"

namespace kova {
namespace {

constexpr int32_t MAX_LEVEL = 255;
constexpr double MAX_LEVEL_SQUARED = MAX_LEVEL * MAX_LEVEL;
constexpr double PERCENT = 100;
constexpr double SCALE = 256;
constexpr double INVERSE_PRECISION = 10000;

// The far end of the segment that values of 255.5 and more follow backwards.
constexpr double INVERSE_END = 4;

uint8_t RoundToByte(double value) {
    // Saturation turns 300 into 255 and negative results into 0.
    return SaturatingCast<uint8_t>(value + 0.5);
}

}  // namespace

DoubleGammaCurve::DoubleGammaCurve(double p0, double p255) : m_P0(p0), m_P255(p255) {
    int32_t level = 0;
    double value = 0;
    double previous = 0;
    for (int32_t target = 1; target <= MAX_LEVEL + 1; ++target) {
        while (value < target && level < MAX_LEVEL) {
            previous = value;
            value = Value(++level);
        }
        // Interpolates between the last two samples. With 2 at level 4 and 6 at level 5, target 3
        // gives (3 * 4 + 1 * 5) / 4 = 4.25. Targets that need the last level get 255 flat.
        m_InverseCurve[target] =
            level == MAX_LEVEL ? MAX_LEVEL
                               : ((value - target) * (level - 1) + (target - previous) * level) / (value - previous);
    }
    m_InverseCurve.back() = INVERSE_END;
}

double DoubleGammaCurve::Value(double level) const {
    if (m_P0 == m_P255) return level;
    const double distance = MAX_LEVEL - level;
    // The divisor runs from p0 percent at level 0 to p255 percent at 255, by the square of the
    // distance. With 200 and 100, level 127.5 is divided by about 125 percent, giving 102. The 1
    // keeps the divisor above zero when a percentage is 0.
    return PERCENT * MAX_LEVEL_SQUARED * level /
           ((m_P0 - m_P255) * distance * distance + MAX_LEVEL_SQUARED * m_P255 + 1);
}

double DoubleGammaCurve::InverseValue(double value) const {
    // Cuts to four decimals: 12.34567 becomes 12.3456.
    const double cut = SaturatingCast(std::clamp<double>(value, 0, MAX_LEVEL) * INVERSE_PRECISION) / INVERSE_PRECISION;
    const auto low = static_cast<int32_t>(cut);
    // Reaches 256 for a value of 255, which is why the curve is built one target further.
    const int32_t high = low + 1;
    return SaturatingCast((cut - low) * m_InverseCurve[high] + (high - cut) * m_InverseCurve[low] + 0.5);
}

double DoubleGammaCurve::InterpolatedInverse(double value) const {
    const auto nearest = static_cast<int32_t>(value + 0.5);
    // Below the nearest whole number the first weight is negative, extending the next segment
    // backwards: 2.75 takes 1.25 of entry 3 and -0.25 of entry 4.
    return (value - nearest) * m_InverseCurve[nearest + 1] + (nearest + 1 - value) * m_InverseCurve[nearest];
}

void DoubleGammaTable::Build(double p0, double p255) {
    const DoubleGammaCurve curve(p0, p255);
    for (int32_t level = 0; level <= MAX_LEVEL; ++level) {
        const double value = curve.Value(level);
        m_Forward[level] = RoundToByte(value);
        m_Inverse[level] = RoundToByte(curve.InverseValue(level));
        // Capped at the last index of m_Fine, which counts in the same 1/256 steps.
        m_Scaled[level] = std::min<double>(MAX_SCALED, value * SCALE);
    }
    for (uint32_t value = 0; value <= MAX_SCALED; ++value) {
        m_Fine[value] = RoundToByte(curve.InterpolatedInverse(value / SCALE));
    }
}

}  // namespace kova
