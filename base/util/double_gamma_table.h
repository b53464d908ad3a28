// Double gamma models the dot gain of an ink with two percentages: p0 in the highlights and p255 in the solid.
// Equal values mean no gain.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace kova {

// The curve of one pair of values, and its inverse. Levels run from 0 to 255.
class DoubleGammaCurve {
public:
    DoubleGammaCurve(double p0, double p255);

    double Value(double level) const;

    // The level, rounded to a whole number, at which the curve reaches `value`.
    double InverseValue(double value) const;

    // The same without rounding, for a value in [0, 256). It follows the segment that starts at the nearest whole
    // value, also backwards.
    double InterpolatedInverse(double value) const;

private:
    double m_P0;
    double m_P255;
    std::array<double, 258> m_InverseCurve{};
};

// The curve as lookup tables, all zero until built. An object takes 68 KB: keep it off the stack.
class DoubleGammaTable {
public:
    void Build(double p0, double p255);

    // These three use the low byte of their argument.
    uint8_t Forward(int32_t level) const { return m_Forward[level & 0xFF]; }
    uint8_t Inverse(int32_t value) const { return m_Inverse[value & 0xFF]; }
    double MapScaled(int32_t level) const { return m_Scaled[level & 0xFF]; }  // the curve x 256, at most 65535

    // The inverse of MapScaled.
    uint8_t Map16(uint32_t value) const { return m_Fine[std::min(value, MAX_SCALED)]; }

    static constexpr uint32_t MAX_SCALED = 0xFFFF;

private:
    std::array<uint8_t, 256> m_Forward{};
    std::array<uint8_t, 256> m_Inverse{};
    std::array<double, 256> m_Scaled{};
    std::array<uint8_t, MAX_SCALED + 1> m_Fine{};
};

}  // namespace kova
