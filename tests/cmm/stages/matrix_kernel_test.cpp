// Matrix/TRC and curve-only stages.

#include <algorithm>
#include <cmath>

#include "tests/cmm/stages/stage_rig.h"

namespace kova::cmm {
namespace {

using test::PlainSide;
using test::Samples;
using test::StageRig;

// In 64ths, which every shift holds exactly.
RationalMatrix Sixtyfourths(const Matrix3Of<int32_t>& numerators) {
    return MapMatrix(numerators, [](int32_t numerator) { return Rational{numerator, 64}; });
}

// The first row can exceed full scale, as 90 / 64 is 1.4, and the last can fall below 0, so both
// limits are met.
const Matrix3Of<int32_t> MIXING = {{{90, -20, -3}, {10, 45, 9}, {-70, 30, 100}}};
const RationalMatrix IDENTITY = Sixtyfourths({{{64, 0, 0}, {0, 64, 0}, {0, 0, 64}}});

// Each channel gets one entry per input level, 256 or 65536 of them, on a 16-bit output scale.
StageTables Tables(int bits, const std::function<int32_t(int channel, int32_t level)>& entry, int channels = 3) {
    StageTables set = {bits, 16, std::vector<Samples>(channels)};
    for (int channel = 0; channel < channels; ++channel)
        for (int32_t level = 0; level < 1 << bits; ++level) set.tables[channel].push_back(entry(channel, level));
    return set;
}

// Neighbouring levels lie 7919 apart modulo 65536, so a lookup that is off by one shows plainly.
// The largest product, 65535 * 7919, still fits into 32 bits.
StageTables NoiseTables(int bits, int channels = 3) {
    return Tables(
        bits, [](int channel, int32_t level) { return (level * 7919 + channel * 20011) % 65536; }, channels);
}

const StageTables STRAIGHT = Tables(16, [](int, int32_t level) { return level; });

TEST(MatrixKernels, EveryMemberFollowsTheScalarModel) {
    constexpr int PIXELS = 200;
    const StageTables after = NoiseTables(16);
    for (const int from_bits : {8, 16}) {
        const StageTables before = NoiseTables(from_bits);
        for (const auto& [inputs, outputs] : {std::pair{3, 3}, {3, 1}, {1, 3}}) {
            const StageDescription description = {
                MatrixTrcDescription{inputs, outputs, before, Sixtyfourths(MIXING), after}};
            const Samples source = test::TestPixels(PIXELS, inputs, from_bits);
            Samples noise = test::NoiseOfRow(0, PIXELS);
            // As with the grids, a row that widens its pixels takes its noise from the last pixel
            // to the first.
            if (inputs < outputs) std::ranges::reverse(noise);
            for (const auto& [to_bits, dither] : {std::pair{8, false}, {8, true}, {16, false}}) {
                Samples expected;
                for (int i = 0; i < PIXELS * outputs; ++i) {
                    const int pixel = i / outputs, channel = i % outputs;
                    // Starting from 0.5 makes the cast below round to nearest. The sum is limited
                    // before it becomes an index into the 65536 entries of the output table.
                    double sum = 0.5;
                    // A single output uses the middle row of the matrix. A single input feeds all
                    // three columns through its one table, since k % 1 is 0.
                    for (int k = 0; k < 3; ++k)
                        sum += MIXING[outputs == 1 ? 1 : channel][k] / 64.0 *
                               before.tables[k % inputs][source[pixel * inputs + k % inputs]];
                    const int32_t value = after.tables[channel][static_cast<size_t>(std::clamp(sum, 0.0, 65535.0))];
                    // With one output the offset is subtracted: a value of 1000 gives (1000 - 128)
                    // >> 8 = 3, where three outputs would give (1000 + 128) >> 8 = 4. Small values
                    // then go below 0 and are limited.
                    const int32_t bias = (dither ? noise[pixel] : 128) * (outputs == 1 ? -1 : 1);
                    expected.push_back(to_bits == 16 ? value : std::clamp((value + bias) >> 8, 0, 255));
                }
                StageRig rig(description, PlainSide(from_bits, inputs), PlainSide(to_bits, outputs), PIXELS,
                             dither ? CMM_CONVERT_DITHER : 0);
                EXPECT_EQ(rig.Run(source), expected)
                    << inputs << "x" << outputs << ", " << from_bits << " to " << to_bits;
            }
        }
    }
}

TEST(MatrixKernels, VectorRowGivesTheBytesOfThePlainOneOrStandsBack) {
    constexpr int PIXELS = 50000;
    const Samples source = test::TestPixels(PIXELS, 3);
    // In 64ths, the first rows can reach 381 / 64 = 5.95 times full scale in either direction.
    // Those of within_lanes mix their signs, so that neither the positive nor the negative part of
    // a row passes 127 / 64 = 1.98.
    const Matrix3Of<int32_t> overflowing = {{{127, 127, 127}, {-127, -127, -127}, {1, 2, 3}}};
    const Matrix3Of<int32_t> within_lanes = {{{100, 27, -127}, {-100, 90, 30}, {1, 2, 3}}};
    for (const auto& matrix : {within_lanes, overflowing}) {
        const StageDescription description = {
            MatrixTrcDescription{3, 3, NoiseTables(8), Sixtyfourths(matrix), NoiseTables(16)}};
        StageRig fast(description, {}, {8, FormatClass::Abgr}, PIXELS),
            plain(description, {}, {8, FormatClass::Abgr}, PIXELS);
#if defined(__SSE2__)
        // The vector row must be there for one matrix and absent for the other. The bytes have to
        // agree in both cases.
        EXPECT_EQ(fast.stage->fast_row != nullptr, matrix == within_lanes);
#endif
        plain.stage->fast_row.reset();
        EXPECT_TRUE(fast.Run(source) == plain.Run(source));
    }
}

TEST(MatrixKernels, ExtendedRangeKeepsTheNegativeRgbOfYcc) {
    // The second table serves the negative levels. Its entries are half those of the first, so the
    // result shows which of the two was read.
    const StageTablePair pair = {Tables(8, [](int, int32_t level) { return level * 256; }),
                                 Tables(8, [](int, int32_t level) { return level * 128; })};
    const RationalMatrix red_negated = Sixtyfourths({{{-64, 0, 0}, {0, 64, 0}, {0, 0, 64}}});
    StageDescription description = {MatrixTrcDescription{3, 3, pair, red_negated, STRAIGHT}, true};
    // Y 40, Cb 0, Cr -100 is R -100, G 111, B 40.
    EXPECT_EQ(StageRig(description, {8, FormatClass::Ycc}, {}, 1).Run({40, 128, 28}), (Samples{50, 111, 40}));
    // From plain RGB the red level 40 is positive, the matrix makes it negative, and it is limited
    // to 0.
    EXPECT_EQ(StageRig(description, {}, {}, 1).Run({40, 128, 0}), (Samples{0, 128, 0}));

    // The stage is asked for 16-bit output from 8-bit extended input, and the refusal is read
    // after Run.
    StageRig no_member(description, {}, {16}, 1);
    no_member.Run({0, 0, 0});
    EXPECT_EQ(no_member.error, StageError::BadMatrix);

    // The tables must match the source depth, so the 16-bit case needs a new pair. Level 0 reads
    // the second table, here 9 throughout: red -9 is negated to 9, while blue -9 is limited to 0.
    std::get<MatrixTrcDescription>(description.kind).input_curves =
        StageTablePair{STRAIGHT, Tables(16, [](int, int32_t) { return 9; })};
    EXPECT_EQ(StageRig(description, {16}, {16}, 1).Run({0, 40000, 0}), (Samples{9, 40000, 0}));
}

TEST(MatrixKernels, YccSurvivesTheTripThroughRgb) {
    const StageDescription description = {
        MatrixTrcDescription{3, 3, Tables(8, [](int, int32_t level) { return level * 256; }), IDENTITY, STRAIGHT},
        true};
    const test::Side ycc = {8, FormatClass::Ycc};
    // For pure red, Y is 0.299 * 255 = 76, Cb is 128 - 43 = 85, and Cr would be 255.5 but is
    // limited to 255. Gray has both colour differences at 128.
    EXPECT_EQ(StageRig(description, {}, ycc, 2).Run({255, 0, 0, 90, 90, 90}), (Samples{76, 85, 255, 90, 128, 128}));
    EXPECT_EQ(StageRig(description, ycc, ycc, 1).Run({120, 100, 150}), (Samples{120, 100, 150}));
}

TEST(MatrixSetUp, GivesUpFractionBitsForLargeCoefficients) {
    // The coefficients must fit into signed 16 bits, and the shift is lowered until the largest
    // does. 1.90 * 2^14 rounds to 31130, but 2.00 * 2^14 would be 32768, one too many, so 2.00
    // takes shift 13, and 4.00 takes 12 for the same reason.
    for (const auto& [hundredths, shift, fixed] :
         {std::tuple{190, 14, 31130}, {-50, 14, -8192}, {200, 13, 16384}, {399, 13, 32686}, {400, 12, 16384}}) {
        RationalMatrix matrix = IDENTITY;
        matrix[2][0] = {hundredths, 100};
        const MatrixTrcBlock block = SetupMatrixTrcStage({.matrix = matrix}, 8);
        EXPECT_EQ(block.shift, shift);
        EXPECT_EQ(block.matrix[2][0], fixed);
        // One shift serves the whole matrix, so the unit coefficients shrink along with the large
        // one.
        EXPECT_EQ(block.matrix[1][1], 1 << shift);
    }
}

TEST(MatrixSetUp, BuildsGammaTablesAndTheOtherMatrixKinds) {
    // The same value 1/2 squares on the input side and takes the root on the output side.
    const StageGammas halves = {std::vector<Rational>(3, {1, 2})};
    const RationalMatrix half = Sixtyfourths({{{32, 0, 0}, {0, 64, 0}, {0, 0, 64}}});
    MatrixTrcDescription description = {3, 3, halves, ScaledMatrix{IDENTITY, half}, halves};
    // Squared, the first channel doubled, and the root taken.
    const Samples result = StageRig({description}, {}, {16}, 1).Run({51, 51, 255});
    EXPECT_NEAR(result.at(0), 0.2 * std::sqrt(2) * 65535, 4);
    EXPECT_NEAR(result.at(1), 0.2 * 65535, 4);
    EXPECT_EQ(result.at(2), 65535);

    description.matrix = MatrixPair{IDENTITY, half, {{{7, 2}, {0, 1}, {0, 1}}}};
    StageRig pair({description}, {}, {}, 1);
    // A pair can be set up, with 0.5 * 2^14 = 8192 and the offset 3.5 rounded to 4, but running it
    // reports BadMatrix.
    EXPECT_EQ(pair.stage->matrix_trc.second_matrix[0][0], 8192);
    EXPECT_EQ(pair.stage->matrix_trc.offsets[0], 4);
    pair.Run({0, 0, 0});
    EXPECT_EQ(pair.error, StageError::BadMatrix);

    // A fraction with denominator 0 has no value, so the check must refuse it before anything
    // divides by it.
    std::get<MatrixPair>(description.matrix).offsets[1].denominator = 0;
    EXPECT_EQ(CheckMatrixStage(description), StageError::BadMatrix);
    EXPECT_EQ(CheckMatrixStage({.outputs = 10}), StageError::BadMatrix);
    // A 16-bit source would index past the 256 entries of these tables. The error is read without
    // a call to Run, so creation itself has to report it.
    EXPECT_EQ(StageRig({MatrixTrcDescription{3, 3, NoiseTables(8), IDENTITY, STRAIGHT}}, {16}, {16}, 1).error,
              StageError::BadCurveSet);
}

TEST(CurveKernels, EveryMemberLooksUpAndTruncates) {
    constexpr int PIXELS = 40;
    const Samples noise = test::NoiseOfRow(0, PIXELS);
    for (const int channels : {1, 3}) {
        for (const auto& [from_bits, to_bits] : {std::pair{8, 8}, {8, 16}, {16, 8}, {16, 16}}) {
            const StageTables curves = NoiseTables(from_bits, channels);
            const Samples source = test::TestPixels(PIXELS, channels, from_bits);
            // Starts out as zeros, which is what the rig returns for samples that the stage leaves
            // alone.
            Samples expected(PIXELS * 3);
            for (int i = 0; i < PIXELS * 3; ++i) {
                // When one channel goes to three samples at another depth, only the first sample
                // of each pixel is written. At equal depths all three get the entry.
                if (channels == 1 && from_bits != to_bits && i % 3 > 0) continue;
                const int32_t entry = curves.tables[i % channels][source[channels == 1 ? i / 3 : i]];
                // Only the 8-bit source adds noise, and the 16-bit one just truncates. With noise,
                // 65535 + 255 would give 256 after the shift, hence the limit.
                expected[i] = to_bits == 16 ? entry : std::min((entry + (from_bits == 8 ? noise[i / 3] : 0)) >> 8, 255);
            }
            EXPECT_EQ(
                StageRig({curves}, PlainSide(from_bits, channels), {to_bits}, PIXELS, CMM_CONVERT_DITHER).Run(source),
                expected)
                << channels << " channels, " << from_bits << " to " << to_bits;
        }
    }
}

TEST(CurveKernels, LimitEntriesOutOfRange) {
    StageTables curves = Tables(8, [](int channel, int32_t) { return std::array{-5, 70000, 0x7FF}[channel]; });
    // The 8-bit output drops the 4 bits that 12-bit entries have beyond 8, so 0x7FF becomes 0x7F.
    // The 16-bit output keeps the entry unscaled.
    curves.output_bits = 12;
    EXPECT_EQ(StageRig({curves}, {8}, {16}, 1).Run({0, 0, 0}), (Samples{0, 65535, 0x7FF}));
    EXPECT_EQ(StageRig({curves}, {8}, {8}, 1).Run({0, 0, 0}), (Samples{255, 255, 0x7F}));

    // Two tables cannot serve the three channels of the default RGB sides.
    StageRig two_channels({NoiseTables(8, 2)}, {}, {}, 1);
    two_channels.Run({0, 0, 0});
    EXPECT_EQ(two_channels.error, StageError::BadCurveSet);
}

}  // namespace
}  // namespace kova::cmm
