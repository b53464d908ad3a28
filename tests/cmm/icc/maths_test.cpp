/*
 * Checks the numeric helpers behind profile conversion: Lab and XYZ encodings, parametric and
 * sampled curves, and colorant matrices. Encodings are compared with hand-computed values, curves
 * are sent through their inverses, and matrices are applied to a white to see where it lands.
 * Tolerances follow from the rounding of the integer formats.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cmm/icc/cmm_error.h"
#include "cmm/icc/maths/curves.h"
#include "cmm/icc/maths/matrix3.h"

namespace kova::cmm {
namespace {

using Values = std::array<int32_t, 3>;
using enum LabEncoding;

// The converters change their argument in place, so taking values by copy keeps the caller's input
// for the next check.
template <typename Convert, typename... Arguments>
Values Converted(Values values, Convert convert, Arguments... arguments) {
    convert(values, arguments...);
    return values;
}

void ExpectNear(const Values& actual, const Values& expected, int tolerance) {
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << i;
}

TEST(LabEncodings, PutWhiteNeutralAndTheLimitsWhereEachBelongs) {
    // D50 white with 32768 standing for 1.0, so X is 0.9642 * 32768 = 31595.
    const Values white = {31595, 32768, 27031};
    ExpectNear(Converted(white, XyzToLab16, Version4), {65535, 32768, 32768}, 0);
    ExpectNear(Converted(white, XyzToLab16, Version2), {65280, 32768, 32768}, 0);
    ExpectNear(Converted({65535, 0, 65535}, XyzToLab16, Version2), {0, 65280, 0}, 0);
    // Neutral is 128 * 257 = 32896 here in version 4, while XyzToLab16 puts it at 32768 for both
    // versions. Version 2 has L* 100 at 255 * 256 = 65280.
    ExpectNear(Converted(white, XyzToLabFixed, BitDepths{15, 16}, Version4), {65535, 32896, 32896}, 1);
    ExpectNear(Converted(white, XyzToLabFixed, BitDepths{15, 16}, Version2), {65280, 32768, 32768}, 1);

    // L* 50 is Y 0.18419; with a* 127, X is 0.9642 x 0.55737.
    ExpectNear(Converted({32640, 65535, 32768}, Lab16ToXyz, Version2), {17610, 6035, 4978}, 1);
    // With b* at -128 the formula gives Z 1.64^3 = 4.41 times its white; the expected 54061 is
    // only twice the white, so Z is limited.
    ExpectNear(Converted({255, 128, 0}, Lab8ToXyz16), {31594, 32768, 54061}, 1);
    // The last argument decides whether a negative X is kept or cut to 0.
    EXPECT_LT(Converted({0, 0, 32896}, LabToXyzFixed, BitDepths{16, 15}, Version4, false)[0], 0);
    EXPECT_EQ(Converted({0, 0, 32896}, LabToXyzFixed, BitDepths{16, 15}, Version4, true)[0], 0);

    // Equal bytes are neutral. Y is 2 / 255 = 0.0078, on the linear part of L*: 903.3 * 0.0078 =
    // 7.1, which is 18 of 255.
    EXPECT_EQ(XyzToLab8({2, 2, 2}), (ByteTriple{18, 128, 128}));
    EXPECT_EQ(XyzToLab8({0, 255, 0}), (ByteTriple{255, 0, 255}));
    EXPECT_EQ(Lab8ToXyz({254, 128, 128}), (ByteTriple{253, 252, 253}));
    EXPECT_EQ(Lab8ToXyz({9, 0, 255}), (ByteTriple{0, 0, 0}));
}

TEST(ParametricCurves, AreUndoneByTheirInverses) {
    using enum FunctionType;
    const std::pair<ParametricCurve, double> cases[] = {
        {{Gamma, 2}, 0.25},
        {{ShiftedGamma, 2, 0.8, 0.2}, 0.36},
        {{OffsetGamma, 2, 0.8, 0.1, 0.1}, 0.35},
        {{LinearToe, 2, 0.8, 0.2, 0.648, 0.25}, 0.36},
        {{OffsetLinearToe, 2, 0.6, 0.2, 0.49, 0.25, 0.1, 0.1}, 0.35},
    };
    for (auto [curve, at_half] : cases) {
        // For ShiftedGamma, one half gives (0.8 * 0.5 + 0.2)^2 = 0.36.
        EXPECT_NEAR(EvaluateParametricCurve(curve, 32768, {16, 16}), at_half * 65535, 2);
        ParametricCurve inverse = curve;
        inverse.inverse = true;
        // The toes end at 0.25, which is 63.75 of 255, so 60 and 64 fall on either side. The 28
        // bits in between keep neighbouring levels apart.
        for (const int32_t level : {10, 60, 64, 200, 255})
            EXPECT_EQ(EvaluateParametricCurve(inverse, EvaluateParametricCurve(curve, level, {8, 28}), {28, 8}), level);
    }
    const ParametricCurve two_sided = {.function = TwoSidedGamma, .g = 2, .h = 1};
    // 51 is 0.2 of 255. One side squares it, giving 0.04 * 255 = 10; the other has exponent 1 and
    // returns it.
    EXPECT_EQ(EvaluateParametricCurve(two_sided, 51, {8, 8}, false), 10);
    EXPECT_EQ(EvaluateParametricCurve(two_sided, 51, {8, 8}, true), 51);
    // A toe without slope has no inverse.
    EXPECT_EQ(EvaluateParametricCurve({.function = LinearToe, .a = 1, .d = 0.5, .inverse = true}, 0, {8, 8}), 0);
}

TEST(SampledCurves, AreInvertedWithoutOverflowAtAnyLength) {
    EXPECT_EQ(InverseLookupLevel(std::array{0, 65536}, 32768), 32768);
    EXPECT_EQ(InverseLookupLevel(std::array{0, 100}, 101), 0);
    // The six results belong to evenly spaced levels. Level 26214 lies 0.6214 of the way from
    // entry 1 to entry 2, so it gives 1.6214 / 4 * 65535 = 26565. Levels outside 20000 to 50000
    // take the nearest end, and the flat stretch at 30000 causes the jump to 56787.
    EXPECT_EQ(InvertSampledCurve(std::array{20000, 20000, 30000, 30000, 50000}),
              (std::vector{0, 0, 26565, 56787, 65535, 65535}));

    std::vector<int32_t> square(65536);
    for (size_t i = 0; i < square.size(); ++i)
        square[i] = static_cast<int32_t>(std::lround(static_cast<double>(i) * i / 65535));
    const std::vector<int32_t> root = InvertSampledCurve(square);
    for (const double x : {0.1, 0.5, 0.9, 1.0})
        EXPECT_NEAR(root.at(std::lround(x * (root.size() - 1))), std::sqrt(x) * 65535, 4);
}

TEST(ColorantMatrices, AreCorrectedSoThatWhiteStaysWhite) {
    const auto percent = [](const Matrix3Of<int32_t>& matrix) {
        return MapMatrix(matrix, [](int32_t value) { return Rational{value, 100}; });
    };
    // Its rows add up to 0.97, 1.01 and 0.82, so device white misses D50 until the matrix is
    // corrected.
    const RationalMatrix to_xyz = percent({{{44, 39, 14}, {22, 72, 7}, {1, 10, 71}}});
    const RationalMatrix from_xyz = percent({{{313, -162, -49}, {-98, 192, 3}, {7, -23, 141}}});
    const Vec3 white = MultiplyMatrix3Vec(ToDoubles(EqualiseColorantMatrix(to_xyz)), {1, 1, 1});
    const Vec3 ones = MultiplyMatrix3Vec(ToDoubles(NormaliseColorantMatrix(from_xyz)), D50);
    const Vec3 combined = MultiplyMatrix3Vec(ToDoubles(CombineColorantMatrices(14, to_xyz, from_xyz)), {1, 1, 1});
    const Vec3 undone = MultiplyMatrix3Vec(ToDoubles(ColorantMatrixFromWhites(to_xyz)), {0.97, 1.01, 0.82});
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(white[i], D50[i], 1e-8);
        EXPECT_NEAR(ones[i], 1, 1e-6);
        // Three entries, each rounded by up to half a step of 1 / 16384, add up to 1.5 steps per
        // row.
        EXPECT_NEAR(combined[i], 1, 1.5 / 16384);
        EXPECT_NEAR(undone[i], 1, 1e-4);
        // A matrix of zeros has no inverse, and a diagonal of 1 / D50 comes instead.
        EXPECT_NEAR(InvertColorantMatrix({})[i][i], 1 / D50[i], 1e-12);
    }
    RationalMatrix broken = to_xyz;
    broken[1][2].denominator = 0;
    EXPECT_EQ(CatchCmmErrors([&] { NormaliseColorantMatrix(broken); }), CmmError::UnsupportedProfile);
}

}  // namespace
}  // namespace kova::cmm
