// The curve between ink values and ink amounts. Colour tables store 8-bit values that are dense in the highlights;
// they are interpolated and averaged as amounts, which are linear in the ink laid down.
//
// An ink value v stands at position 32 v of the curve (0 to 8160). Amounts are 8.8 fixed point.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "halftone/common/double_gamma_pair.h"

namespace kova::halftone {

inline constexpr uint32_t FULL_INK_AMOUNT = 255 << 8;

using ForwardGammaTable = std::array<uint32_t, 256>;  // ink value -> amount
using InverseGammaTable = std::array<uint32_t, 257>;  // whole amount -> position; the last entry is there twice

struct GammaTables {
    ForwardGammaTable forward;
    InverseGammaTable inverse;
};

// The amount at a position. These three take a valid pair.
uint32_t DoubleGamma(DoubleGammaPair pair, uint32_t position);
ForwardGammaTable BuildForwardGamma(DoubleGammaPair pair);
InverseGammaTable BuildInverseGamma(DoubleGammaPair pair);

// The ink value of an amount. Amounts above FULL_INK_AMOUNT count as full.
inline uint8_t LookupCurve8(std::span<const uint32_t, 257> inverse, uint32_t amount) {
    amount = std::min(amount, FULL_INK_AMOUNT);
    const uint32_t below = inverse[amount >> 8];
    const uint32_t above = inverse[(amount >> 8) + 1];
    return static_cast<uint8_t>((((above - below) * (amount & 0xFF) >> 8) + below + 16) >> 5);
}

// The mean of two ink values, taken on their amounts. Each has its own curve; the result is on the first one's.
inline uint8_t LookupCurvePairAverage(uint8_t first, const GammaTables& first_curve, uint8_t second,
                                      const GammaTables& second_curve) {
    return LookupCurve8(first_curve.inverse, (first_curve.forward[first] + second_curve.forward[second]) >> 1);
}

}  // namespace kova::halftone
