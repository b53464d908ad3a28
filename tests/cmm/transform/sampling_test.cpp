// Operations, grids and node placement, on hand-made lists.

#include <gtest/gtest.h>

#include <cmath>

#include "cmm/icc/cmm_error.h"
#include "cmm/transform/sampling/gray_axis.h"
#include "cmm/transform/sampling/grid_sampler.h"
#include "cmm/transform/sampling/node_levels.h"
#include "samples/icc_profiles.h"
#include "tests/support/cmm_rig.h"

namespace kova::cmm {
namespace {

using enum SpaceId;
using test::Samples;

CmmOperation Operation(SpaceId from, SpaceId to, OperationData data, LabEncoding encoding = LabEncoding::Version4) {
    return {from, to, encoding, std::move(data)};
}

// Applies one exponent to all three channels. An exponent of 1 leaves the values alone, so only a
// change of encoding can show.
CmmOperation Gamma(SpaceId from, SpaceId to, double gamma, LabEncoding encoding = LabEncoding::Version4) {
    return Operation(from, to, ParametricCurveSet{std::vector<ParametricCurve>(3, {.g = gamma})}, encoding);
}

// On the 16-bit scale.
Samples Evaluate(const CmmOperationList& operations, const Samples& input, EvaluationOptions options = {}) {
    ColourValues values{};
    // The evaluator works in fixed point with 12 fraction bits, hence the factor 4096 here and the
    // rounded division on the way out. Negative inputs keep their sign.
    for (size_t i = 0; i < input.size(); ++i) values[i] = input[i] * 4096;
    OperationEvaluator(operations, options).Evaluate(values);
    Samples output;
    for (int32_t i = 0; i < OutputChannels(operations); ++i)
        output.push_back(static_cast<int32_t>(std::lround(values[i] / 4096.0)));
    return output;
}

// Samples the curve at i / 255 for 256 entries, the form that the placement functions take. The
// plain function pointer accepts only lambdas without captures.
Samples Response(double (*curve)(double)) {
    Samples response;
    for (int i = 0; i < 256; ++i) response.push_back(static_cast<int32_t>(std::lround(65535 * curve(i / 255.0))));
    return response;
}

TEST(CurveOperation, SpreadsItsInputByTheKindOfTableAndMirrorsNegativeValues) {
    // Builds a straight ramp, so the result shows where the input fell in the table. It needs at
    // least two entries, since the last index is a divisor.
    const auto through = [](SpaceId space, size_t entries, TableScaling scaling, const Samples& input,
                            EvaluationOptions options = {}) {
        Samples table(entries);
        for (size_t i = 0; i < entries; ++i) table[i] = static_cast<int32_t>(65535 * i / (entries - 1));
        return Evaluate({Operation(space, space, CmmCurveSet{std::vector(3, table), scaling}, LabEncoding::Version2)},
                        input, options);
    };
    // Here full input meets the last entry, so a ramp gives back its input, and a negative value
    // is looked up by its size and gets its sign back.
    EXPECT_EQ(through(Rgb, 4, TableScaling::LutOutput, {30000, -30000, 65535}), (Samples{30000, -30000, 65535}));
    // A tone curve is spread over the number of entries, not the last index: 24576 * 4 / 65536 =
    // 1.5, halfway between 21845 and 43690. 60000 falls past the last entry and takes its value.
    // Without restore_sign the negative input comes out positive.
    EXPECT_EQ(through(Rgb, 4, TableScaling::ToneCurve, {24576, -24576, 60000}, {.restore_sign = false}),
              (Samples{32768, 32768, 65535}));
    // With 256 entries, version 2 lightness reaches the last entry at 65280, while the second
    // channel still spreads over 65535. With 86 entries lightness gets no such treatment.
    EXPECT_EQ(through(Lab, 256, TableScaling::LutInput, {65280, 65280, 0}), (Samples{65535, 65280, 0}));
    EXPECT_EQ(through(Lab, 86, TableScaling::LutInput, {65280, 65280, 0}), (Samples{65280, 65280, 0}));
    // Neither curve changes a value, so the result is the step between the encodings, a factor of
    // 257 / 256: 65280 becomes 65535 and 32768 becomes 32896.
    EXPECT_EQ(Evaluate({Gamma(Lab, Lab, 1, LabEncoding::Version2), Gamma(Lab, Lab, 1)}, {65280, 32768, 0}),
              (Samples{65535, 32896, 0}));
}

TEST(MatrixOperation, FromLumaChromaTakesItsOffsetsFirst) {
    // The rows read: luma plus twice the third input, luma alone, and luma plus twice the second
    // input.
    const RationalMatrix matrix = {{{{{1}, {0}, {2}}}, {{{1}, {0}, {0}}}, {{{1}, {2}, {0}}}}};
    const CmmOperationList operations = {
        Operation(LumaChroma, Rgb, MatrixOperation{matrix, {{{{0}, {-1, 2}, {-1, 2}}}}})};
    // The offsets of -1/2 remove 32768 from both chroma inputs and leave -600 and 50, so the rows
    // give 1000 + 100, 1000 and 1000 - 1200. Added after the matrix, they would not cancel the
    // doubled 32768.
    EXPECT_EQ(Evaluate(operations, {1000, 32768 - 600, 32768 + 50}), (Samples{1100, 1000, -200}));
    EXPECT_EQ(Evaluate(operations, {1000, 32768 - 600, 32768 + 50}, {.keep_negative_rgb = false}),
              (Samples{1100, 1000, 0}));
}

TEST(GridInterpolator, ReadsEveryEntryFormatAndPlacedNodes) {
    // The first output rises along input 0, unevenly; the second is full everywhere.
    ColourGrid grid = {{3, 2, 2}, 2};
    // Input 0 varies slowest, so each of its three nodes owns four consecutive corners with the
    // same pair of outputs.
    for (const int32_t value : {0, 200, 250})
        for (int corner = 0; corner < 4; ++corner) grid.entries.insert(grid.entries.end(), {value, 255});
    const auto expect = [&](int32_t input, int32_t first, int32_t full) {
        // Inputs 1 and 2 are arbitrary because no entry depends on them. The interpolation
        // overwrites its argument, so each method gets its own copy.
        ColourValues multilinear = {input, 12345, 777}, tetrahedral = multilinear;
        GridInterpolator(grid).InterpolateMultilinear(multilinear, {16, 16});
        GridInterpolator(grid).InterpolateTetrahedral(tetrahedral, {16, 16});
        for (const ColourValues& values : {multilinear, tetrahedral}) {
            // The tolerance is half a percent in integer division, so an expected 0 has to be met
            // exactly.
            EXPECT_NEAR(values[0], first, first / 200);
            EXPECT_NEAR(values[1], full, 4);
        }
    };
    grid.format = EntryFormat::Byte;
    grid.value_bits = 8;
    // A quarter of the range is half of the first of two cells, midway between 0 and 200. Byte
    // entries come out multiplied by 256.
    expect(16384, 100 << 8, 255 << 8);
    // Positions count in 8-bit levels. Level 16 is now the middle of the first cell, so a much
    // smaller input gives the same 100.
    grid.node_positions = {{0, 32, 255}, {0, 255}, {0, 255}};
    expect(16 << 8, 100 << 8, 255 << 8);
    expect(65535, 250 << 8, 255 << 8);

    for (int32_t& entry : grid.entries) entry *= 257;
    for (const EntryFormat format : {EntryFormat::Word, EntryFormat::Int32}) {
        grid.format = format;
        // The node positions are still set, but these formats use even spacing: 0.75 * 2 = 1.5
        // gives 225, where the placed nodes would give about 236.
        expect(49152, 225 * 257, 65535);
        expect(-5, 0, 65535);
    }
}

TEST(GridSampler, ClampsByEntryFormatAndTakesListedColours) {
    const RationalMatrix negate_first = {{{{{-1}, {0}, {0}}}, {{{0}, {1, 2}, {0}}}, {{{0}, {0}, {3}}}}};
    const CmmOperationList operations = {Operation(Xyz, Xyz, MatrixOperation{negate_first})};
    // The last node has every input at its maximum, so its three entries show how the format
    // limits the scaled values.
    const auto last_node = [&](const GridRequest& request) {
        const CmmGrid grid = SampleOperationGrid(request, operations);
        return Samples(grid.entries.end() - 3, grid.entries.end());
    };
    const UniformNodes corners = {{2, 2, 2}};
    // Half of 65535 rounds to 32768 and the tripled channel is cut to 65535. The default format
    // keeps the negative value; Word and Byte raise it to 0.
    EXPECT_EQ(last_node({corners}), (Samples{-65535, 32768, 65535}));
    EXPECT_EQ(last_node({corners, EntryFormat::Word}), (Samples{0, 32768, 65535}));
    EXPECT_EQ(last_node({corners, EntryFormat::Byte, 8}), (Samples{0, 128, 255}));
    // The last listed colour is Lab white. It reaches the matrix as XYZ, about 31594 and 32768 for
    // X and Y, before it is negated and halved.
    EXPECT_EQ(last_node({ListedNodes{.points = {2}, .colours = {{0, 0, 0}, {65535, 32896, 32896}}}}),
              (Samples{-31594, 16384, 65535}));

    EXPECT_EQ(CatchCmmErrors([&] { last_node({corners, static_cast<EntryFormat>(3)}); }), CmmError::UnsupportedElement);
    // 2048 * 2048 * 1024 is 2^32 nodes, a count that would wrap to 0 in 32 bits.
    EXPECT_EQ(CatchCmmErrors([&] { last_node({UniformNodes{{2048, 2048, 1024}}}); }), CmmError::CannotBuild);
}

TEST(NodePlacement, FollowsTheResponse) {
    const Samples straight = Response([](double x) { return x; });
    const Samples even = {0, 32, 64, 96, 128, 160, 192, 224, 255};
    EXPECT_EQ(PlaceNodesByCurvature(9, straight), even);
    EXPECT_EQ(PlaceNodesByCurve(9, straight), even);
    // Two nodes leave no choice but the ends. In the cube root case below, the widest gap runs
    // from 172 to 255, and its middle, 213.5, becomes 214.
    EXPECT_EQ(PlaceNodesByCurve(2, straight), (Samples{0, 255}));
    // 256 times the root of each quarter.
    EXPECT_EQ(PlaceNodesByCurve(5, Response([](double x) { return x * x; })), (Samples{0, 128, 181, 222, 255}));
    // The inverse has 0, 1, 4, 14, 32, 63, 108, 172: the second is crowded out and goes into the widest gap.
    EXPECT_EQ(PlaceNodesByCurve(9, Response([](double x) { return std::cbrt(x); })),
              (Samples{0, 4, 14, 32, 63, 108, 172, 214, 255}));
    // Clipped up to 40, with a knee at 100.
    const Samples kinked = Response(
        [](double x) { return x < 100 / 255.0 ? std::max(x * 255 - 40, 0.0) / 75 : 0.8 + (x * 255 - 100) / 800; });
    // Both pieces meet at 0.8 in level 100. Only the two bends are checked, each taken exactly
    // once; the other nodes are free.
    const NodeLevels levels = PlaceNodesByCurvature(7, kinked);
    EXPECT_EQ(std::ranges::count(levels, 40), 1);
    EXPECT_EQ(std::ranges::count(levels, 100), 1);
}

TEST(NodePlacement, DependsOnTheModeAndTheSpaces) {
    const auto placed_channels = [](PlacementMode mode, const CmmOperation& operation) {
        const GridPlacement placement = SelectRgbGridNodes({.mode = mode, .points = {9, 9, 9}}, {operation});
        // The even positions for nine nodes on the 16-bit scale, ending at 65535 instead of 65536.
        // A channel that differs from them is marked P.
        const Samples even = {0, 8192, 16384, 24576, 32768, 40960, 49152, 57344, 65535};
        std::string placed;
        for (const Samples& positions : placement.positions) placed += positions == even ? '-' : 'P';
        return placed;
    };
    using enum PlacementMode;
    // ByCurve leaves the nodes even when the output is LumaChroma. ByCurvature does not mind the
    // output space, but with LumaChroma input it places the first channel only.
    EXPECT_EQ(placed_channels(ByCurve, Gamma(Rgb, Rgb, 0.4)), "PPP");
    EXPECT_EQ(placed_channels(ByCurve, Gamma(Rgb, LumaChroma, 0.4)), "---");
    EXPECT_EQ(placed_channels(ByCurvature, Gamma(Rgb, LumaChroma, 0.4)), "PPP");
    EXPECT_EQ(placed_channels(ByCurvature, Gamma(LumaChroma, Rgb, 0.4)), "P--");
    EXPECT_EQ(placed_channels(ByCurvature, Gamma(LumaChroma, LumaChroma, 0.4)), "P--");

    // A rising line, a bent curve and a falling line. ByCurvature places the bent channel alone;
    // ByCurve leaves all three even, the bent one included.
    const CmmOperation mixed =
        Operation(Rgb, Rgb, CmmCurveSet{{{0, 65535}, {0, 60000, 65535}, {65535, 0}}, TableScaling::LutOutput});
    EXPECT_EQ(placed_channels(ByCurve, mixed), "---");
    EXPECT_EQ(placed_channels(ByCurvature, mixed), "-P-");
}

TEST(GrayAxis, StaysNeutralBetweenTheNodesOfATrilinearGrid) {
    // Neutral on the diagonal, and bent beside it.
    const auto tint = [](const samples::UnitColour& rgb) {
        return samples::UnitColour{rgb[0] + 0.6 * std::abs(rgb[1] - rgb[2]), rgb[1],
                                   rgb[2] - 0.4 * std::abs(rgb[0] - rgb[1])};
    };
    const samples::IccBytes link = samples::IccProfileBuilder("link", "RGB ", "RGB ")
                                       .Set("A2B0", samples::Lut16Tag({{{17, 17, 17}, 3, tint}}))
                                       .Build();
    Samples grays;
    // In the last cell, 255 is worth more than one step above 254.
    for (int level = 0; level <= 240; ++level) grays.insert(grays.end(), 3, level);
    const Samples result = test::CmmRig({link}).Convert(grays);
    for (size_t i = 0; i < grays.size(); i += 3)
        EXPECT_TRUE(result.at(i) == result[i + 1] && result[i] == result[i + 2]) << i / 3;

    // Eight nodes of three channels with arbitrary colours, the last one forced to 0 in its third
    // channel. The call works in place, so a copy shows that a grid without a neutral diagonal is
    // left as it was.
    ColourGrid tinted = {{2, 2, 2}, 3, test::TestPixels(8, 3, 12)};
    tinted.entries.back() = 0;
    const Samples before = tinted.entries;
    NeutraliseGrayAxis(tinted);
    EXPECT_EQ(tinted.entries, before);
}

}  // namespace
}  // namespace kova::cmm
