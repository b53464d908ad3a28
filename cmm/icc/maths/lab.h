// CIE L*a*b* against the D50 white, and its conversions to and from XYZ in each encoding. The integer conversions work
// in place.
#pragma once

#include <array>
#include <cstdint>

#include "cmm/icc/maths/fixed_point.h"

namespace kova::cmm {

using Vec3 = std::array<double, 3>;

inline constexpr Vec3 D50 = {0.9642, 1.0, 0.82491};

// Profiles of version 2 put L* 100 at 65280, all others at 65535.
enum class LabEncoding { Version2, Version4 };

// Version-2 values are 256/257 of the others.
template <typename T>
constexpr T ToVersion2Scale(T value) {
    return value * 256 / 257;
}

template <typename T>
constexpr T FromVersion2Scale(T value) {
    return value * 257 / 256;
}

double LabF(double t);
double LabFInverse(double u);
double LabFInverseClamped(double u);

// L* from 0 to 100; a* and b* with 128 added.
Vec3 XyzToLabD50(const Vec3& xyz);
// From L* / 100, (a* + 128) / 255 and (b* + 128) / 255.
Vec3 LabToXyzD50(const Vec3& unit_lab);

// 16-bit XYZ has 1.0 at 32768; 16-bit a* and b* have 0 at 32768.
void XyzToLab16(Triple values, LabEncoding encoding);
void Lab16ToXyz(Triple values, LabEncoding encoding);
void Lab8ToXyz16(Triple values);

// Both sides in fractions of FullScale(); a* and b* have 0 at 128/255 of it. `clip` keeps XYZ between 0 and 2.
void XyzToLabFixed(Triple values, BitDepths bits, LabEncoding encoding);
void LabToXyzFixed(Triple values, BitDepths bits, LabEncoding encoding, bool clip);

// Bytes on both sides. X and Z count as already divided by the white.
using ByteTriple = std::array<uint8_t, 3>;
ByteTriple XyzToLab8(const ByteTriple& xyz);
ByteTriple Lab8ToXyz(const ByteTriple& lab);

}  // namespace kova::cmm
