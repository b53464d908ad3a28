// The number formats that colours travel in between operations.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "cmm/icc/colour_space.h"

namespace kova::cmm {

// Device values and Lab are carried with 28 bits: a 16-bit sample s is s << 12. XYZ is carried the same way, which
// puts its 1.0 at 27 bits. Values may be negative.
inline constexpr int32_t CARRY_BITS = 28;
inline constexpr int32_t XYZ_CARRY_BITS = 27;
inline constexpr int32_t CARRY_ONE = 1 << CARRY_BITS;

// Tables and grids hold 16-bit values in 32-bit entries.
inline constexpr int32_t TABLE_BITS = 16;
inline constexpr int32_t TABLE_MAX = 65535;
inline constexpr int32_t TABLE_TO_CARRY_SHIFT = CARRY_BITS - TABLE_BITS;
inline constexpr int32_t BYTE_TO_TABLE = 257;

// One colour of any space.
using ColourValues = std::array<int32_t, MAX_CHANNELS>;
using Triple = std::span<int32_t, 3>;

inline Triple FirstThree(ColourValues& values) {
    return std::span(values).first<3>();
}

// The precision on the two sides of a conversion.
struct BitDepths {
    int32_t in = CARRY_BITS;
    int32_t out = CARRY_BITS;
};

constexpr double PowerOfTwo(int32_t bits) {
    return static_cast<double>(int64_t{1} << bits);
}

// What 65535 is at that precision.
constexpr double FullScale(int32_t bits) {
    return TABLE_MAX * PowerOfTwo(bits) / PowerOfTwo(TABLE_BITS);
}

constexpr int32_t Saturate32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

constexpr int32_t ShiftLeftSaturated(int32_t value, int32_t shift) {
    return Saturate32(value * (int64_t{1} << shift));
}

constexpr int32_t ShiftRightRounded(int32_t value, int32_t shift) {
    return static_cast<int32_t>((value + (int64_t{1} << shift >> 1)) >> shift);
}

template <std::integral T>
constexpr int32_t ClampToTable(T value) {
    return static_cast<int32_t>(std::clamp<T>(value, 0, TABLE_MAX));
}

}  // namespace kova::cmm
