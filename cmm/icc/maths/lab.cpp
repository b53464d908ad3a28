/*
 * Converts between XYZ and L*a*b* in floating point, in 16-bit and 8-bit samples and in the
 * carried fixed-point format. RelativeXyzToLab() and LabToRelativeXyz() hold the formula and work
 * on XYZ relative to the white; the functions around them decode the input, apply the white where
 * the format asks for it, and encode the result. The in-place versions decode all three values
 * before they store the first, since each output depends on more than one input. No state is kept
 * between calls.
 */
#include "cmm/icc/maths/lab.h"

#include <cmath>

#include "base/util/arithmetic.h"

namespace kova::cmm {
namespace {

constexpr double F_THRESHOLD = 0.008856;
constexpr double F_SLOPE = 7.787037037037037;
constexpr double F_OFFSET = 0.1379310344827586;
// The cube root of F_THRESHOLD, which is a little below 6/29.
constexpr double INVERSE_THRESHOLD = 0.2068930344229638;
// The reciprocal of F_SLOPE. The two have to change together, or dark colours no longer survive a
// round trip.
constexpr double INVERSE_SLOPE = 0.12841854934601665;

constexpr double MAX_LIGHTNESS = 100;
constexpr double CHROMA_OFFSET = 128;
constexpr double MAX_CHROMA = 127;
constexpr double CHROMA_SPAN = 255;
constexpr double MAX_XYZ = 2;

constexpr Vec3 D50_16 = {31594.9056, 32768, 27030.65088};
constexpr int32_t NEUTRAL_16 = 32768;
// Zero sits at 32768, which leaves 32768 codes below it and 32767 above. Hence the unequal steps:
// 32768 / 128 = 256, but 32767 / 127 is about 258.008.
constexpr double NEGATIVE_CHROMA_STEP_16 = 256;
constexpr double POSITIVE_CHROMA_STEP_16 = 258.00787401574803;

// 65535 is 255 * 257, so the integer scaling is exact and gives 65280 for version 2.
int32_t MaxLab16(LabEncoding encoding) {
    return encoding == LabEncoding::Version2 ? ToVersion2Scale(TABLE_MAX) : TABLE_MAX;
}

// From XYZ that is already divided by the white.
Vec3 RelativeXyzToLab(double x, double y, double z) {
    const double fy = LabF(y);
    return {116 * fy - 16, 500 * (LabF(x) - fy), 200 * (fy - LabF(z))};
}

// The default inverse lets very dark values go negative, for callers that clamp afterwards or can
// carry a negative value. The others pass LabFInverseClamped.
Vec3 LabToRelativeXyz(double l, double a, double b, double (*inverse)(double) = LabFInverse) {
    const double fy = (l + 16) / 116;
    return {inverse(fy + a / 500), inverse(fy), inverse(fy - b / 200)};
}

int32_t EncodeChroma16(double chroma, int32_t max) {
    if (chroma < -CHROMA_OFFSET) return 0;
    if (chroma > MAX_CHROMA) return max;
    return SaturatingCast(NEUTRAL_16 + chroma * (chroma < 0 ? NEGATIVE_CHROMA_STEP_16 : POSITIVE_CHROMA_STEP_16) + 0.5);
}

// Uses the same two steps as EncodeChroma16(): code 0 gives -128, 32768 gives 0 and 65535 gives
// 127.
double DecodeChroma16(int32_t code) {
    return (code - NEUTRAL_16) * (code < NEUTRAL_16 ? 1 / NEGATIVE_CHROMA_STEP_16 : MAX_CHROMA / (NEUTRAL_16 - 1));
}

void StoreXyz16(const Vec3& relative, Triple values) {
    // The clamp to 2 is not enough by itself: a Y of 2 becomes 65536, one more than a table entry
    // may hold.
    for (size_t i = 0; i < 3; ++i)
        values[i] = std::min(SaturatingCast(std::clamp(relative[i], 0.0, MAX_XYZ) * D50_16[i]), TABLE_MAX);
}

// -128 maps to 0, neutral to 128/255 of the scale and 127 to the whole of it.
int32_t EncodeChromaFixed(double chroma, double scale) {
    if (chroma < -CHROMA_OFFSET) return 0;
    return SaturatingCast(chroma > MAX_CHROMA ? scale : 0.5 + (chroma + CHROMA_OFFSET) * scale / CHROMA_SPAN);
}

uint8_t LightnessOfY8(uint8_t y) {
    return SaturatingCast<uint8_t>((116 * LabF(y / 255.0) - 16) * UINT8_MAX / MAX_LIGHTNESS);
}

uint8_t YOfLightness8(uint8_t lightness) {
    return SaturatingCast<uint8_t>(LabFInverse((lightness * MAX_LIGHTNESS / UINT8_MAX + 16) / 116) * UINT8_MAX);
}

}  // namespace

double LabF(double t) {
    // Negative input falls on the line; std::pow would give NaN for it.
    return t > F_THRESHOLD ? std::pow(t, 1.0 / 3) : F_SLOPE * t + F_OFFSET;
}

double LabFInverse(double u) {
    // The line goes below zero for u under F_OFFSET: a u of 0 gives about -0.0177.
    return u > INVERSE_THRESHOLD ? u * u * u : (u - F_OFFSET) * INVERSE_SLOPE;
}

double LabFInverseClamped(double u) {
    return std::max(LabFInverse(u), 0.0);
}

Vec3 XyzToLabD50(const Vec3& xyz) {
    // Y needs no division because the white's Y is 1.
    const auto [l, a, b] = RelativeXyzToLab(xyz[0] / D50[0], xyz[1], xyz[2] / D50[2]);
    return {l, a + CHROMA_OFFSET, b + CHROMA_OFFSET};
}

Vec3 LabToXyzD50(const Vec3& unit_lab) {
    Vec3 xyz = LabToRelativeXyz(MAX_LIGHTNESS * unit_lab[0], CHROMA_SPAN * unit_lab[1] - CHROMA_OFFSET,
                                CHROMA_SPAN * unit_lab[2] - CHROMA_OFFSET, LabFInverseClamped);
    for (size_t i = 0; i < 3; ++i) xyz[i] *= D50[i];
    return xyz;
}

void XyzToLab16(Triple values, LabEncoding encoding) {
    const int32_t max = MaxLab16(encoding);
    const auto [l, a, b] = RelativeXyzToLab(values[0] / D50_16[0], values[1] / D50_16[1], values[2] / D50_16[2]);
    values[0] = SaturatingCast(std::clamp(l, 0.0, MAX_LIGHTNESS) * max / MAX_LIGHTNESS + 0.5);
    values[1] = EncodeChroma16(a, max);
    values[2] = EncodeChroma16(b, max);
}

void Lab16ToXyz(Triple values, LabEncoding encoding) {
    const double l = values[0] * MAX_LIGHTNESS / MaxLab16(encoding);
    StoreXyz16(LabToRelativeXyz(l, DecodeChroma16(values[1]), DecodeChroma16(values[2])), values);
}

void Lab8ToXyz16(Triple values) {
    const double l = values[0] * MAX_LIGHTNESS / UINT8_MAX;
    StoreXyz16(LabToRelativeXyz(l, values[1] - CHROMA_OFFSET, values[2] - CHROMA_OFFSET), values);
}

void XyzToLabFixed(Triple values, BitDepths bits, LabEncoding encoding) {
    const double in = FullScale(bits.in);
    const double out = FullScale(bits.out);
    const auto [l, a, b] = RelativeXyzToLab(values[0] / (in * D50[0]), values[1] / in, values[2] / (in * D50[2]));
    values[0] = SaturatingCast(std::clamp(l, 0.0, MAX_LIGHTNESS) * out / MAX_LIGHTNESS);
    values[1] = EncodeChromaFixed(a, out);
    values[2] = EncodeChromaFixed(b, out);
    if (encoding != LabEncoding::Version2) return;
    // The scaling is done in double because a 28-bit value times 256 does not fit in 32 bits. L*
    // 100 goes from 65535 << 12 to 65280 << 12.
    for (int32_t& value : values) value = SaturatingCast(0.5 + ToVersion2Scale<double>(value));
}

void LabToXyzFixed(Triple values, BitDepths bits, LabEncoding encoding, bool clip) {
    // Putting the encoding into the divisor undoes the version 2 scale for all three values at
    // once.
    const double in = PowerOfTwo(bits.in) / PowerOfTwo(TABLE_BITS) * MaxLab16(encoding);
    const double out = FullScale(bits.out);
    // L* is capped at 100 but not from below, so XYZ can come out negative unless `clip` is set.
    const Vec3 relative =
        LabToRelativeXyz(std::min(MAX_LIGHTNESS / in * values[0], MAX_LIGHTNESS),
                         CHROMA_SPAN / in * values[1] - CHROMA_OFFSET, CHROMA_SPAN / in * values[2] - CHROMA_OFFSET);
    for (size_t i = 0; i < 3; ++i) {
        values[i] = SaturatingCast(relative[i] * out * D50[i] + 0.5);
        if (clip) values[i] = std::clamp(values[i], 0, SaturatingCast(MAX_XYZ * out));
    }
}

ByteTriple XyzToLab8(const ByteTriple& xyz) {
    const Vec3 lab = RelativeXyzToLab(xyz[0] / 255.0, xyz[1] / 255.0, xyz[2] / 255.0);
    return {LightnessOfY8(xyz[1]), SaturatingCast<uint8_t>(lab[1] + CHROMA_OFFSET),
            SaturatingCast<uint8_t>(lab[2] + CHROMA_OFFSET)};
}

ByteTriple Lab8ToXyz(const ByteTriple& lab) {
    // A strong a* or b* at low lightness would push X or Z below zero, which the clamped inverse
    // prevents.
    const Vec3 xyz = LabToRelativeXyz(lab[0] * (MAX_LIGHTNESS / UINT8_MAX), lab[1] - CHROMA_OFFSET,
                                      lab[2] - CHROMA_OFFSET, LabFInverseClamped);
    const auto low_byte = [](double value) { return static_cast<uint8_t>(SaturatingCast(value * 255.99)); };
    return {low_byte(xyz[0]), YOfLightness8(lab[0]), low_byte(xyz[2])};
}

}  // namespace kova::cmm
