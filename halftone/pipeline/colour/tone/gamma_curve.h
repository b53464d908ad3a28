// A power curve in integer arithmetic, so that every platform builds the same tables from it.
#pragma once

#include <cstdint>

namespace kova::halftone {

// 5000 ln(value), summed from the rounded logarithms of its prime factors. Exact in that sense from 1 to 520.
int32_t IntLog(int32_t value);

inline constexpr int32_t PER_CENT = 100;
inline constexpr int32_t PER_MILLE = 1000;

// About 255 (level / 255) ^ (exponent / unit), for a level from 0 to 255 and a power of at most 6.
int32_t GammaCurve(int32_t level, int32_t exponent, int32_t unit = PER_CENT);

}  // namespace kova::halftone
