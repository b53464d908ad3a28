/*
 * Pins the tone curves of the colour pipeline to fixed values and to general rules such as
 * invertibility and monotony. Forward and inverse gamma tables are checked as a pair, because an
 * amount found through one is turned back into a level by the other. The channel curves are built
 * for an adjustment, a table depth and an engine build, then asked for single levels or a whole
 * RGB triple. The gray curve is read as a table of fractions of full tone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "halftone/pipeline/colour/tone/channel_curves.h"
#include "halftone/pipeline/colour/tone/double_gamma.h"
#include "halftone/pipeline/colour/tone/gamma_curve.h"
#include "halftone/pipeline/colour/tone/gray_tone_curve.h"

namespace kova::halftone {
namespace {

TEST(DoubleGamma, BendsTheHighlightsByTheValueAtZero) {
    const ForwardGammaTable line = BuildForwardGamma({100, 100});
    for (uint32_t value = 0; value < 256; ++value) EXPECT_EQ(line[value], value * 256);

    const ForwardGammaTable bent = BuildForwardGamma({250, 100});
    // The top stays fixed at 255 * 256 = 65280 while lower levels sink: level 1 falls from 256 to
    // 102 and level 128 from 32768 to 23882.
    EXPECT_EQ((std::array{bent[1], bent[128], bent[250], bent[255]}), (std::array{102u, 23882u, 63968u, 65280u}));
}

TEST(DoubleGamma, InverseGivesEveryValueBack) {
    for (int32_t at_0 = 100; at_0 <= 600; at_0 += 5) {
        const ForwardGammaTable forward = BuildForwardGamma({at_0, 100});
        const InverseGammaTable inverse = BuildInverseGamma({at_0, 100});
        // The low levels are the hard part: a high value at zero packs their amounts closely, and
        // two that shared a result would fail here.
        for (int value = 0; value < 256; ++value) ASSERT_EQ(LookupCurve8(inverse, forward[value]), value) << at_0;
    }
}

TEST(DoubleGamma, AmountsAboveFullCountAsFull) {
    const GammaTables steep{BuildForwardGamma({100, 80}), BuildInverseGamma({100, 80})};
    // The case means something only if level 255 exceeds the 16-bit range, hence the hard stop.
    ASSERT_GT(steep.forward[255], 65535u);
    // The average of two equal amounts above full must be cut to 65280, which is 255 * 256, before
    // the inverse lookup.
    EXPECT_EQ(LookupCurvePairAverage(255, steep, 255, steep), LookupCurve8(steep.inverse, 65280));
    EXPECT_EQ(LookupCurve8(BuildInverseGamma({}), 0xFFFFFFFF), 255);
}

TEST(GammaCurve, FollowsThePowerFunction) {
    // The results are natural logarithms times 5000: ln 8 is 2.0794, which gives 3 * 3466 = 10398.
    // For 1021 the expected result is 0.
    EXPECT_EQ((std::array{IntLog(1), IntLog(8), IntLog(255), IntLog(509), IntLog(1021)}),
              (std::array{0, 3 * 3466, 27706, 31162, 0}));
    // The exponent is in per cent unless PER_MILLE is passed: 128 at 200 gives 255 * (128 / 255)^2
    // = 64.25, so 64.
    EXPECT_EQ((std::array{GammaCurve(128, 200), GammaCurve(64, 50), GammaCurve(128, 50), GammaCurve(200, 150),
                          GammaCurve(1, 300), GammaCurve(254, 300)}),
              (std::array{64, 128, 181, 177, 0, 252}));
    for (int level = 0; level < 256; ++level) {
        ASSERT_EQ(GammaCurve(level, 100), level);
        for (const int exponent : {167, 455, 1222, 6000}) {
            // The result is a whole level, so the tolerance leaves room for rounding and little
            // more than one step of error.
            ASSERT_NEAR(GammaCurve(level, exponent, PER_MILLE), 255 * std::pow(level / 255.0, exponent / 1000.0), 1.2);
        }
    }
}

TEST(ChannelCurves, ApplyEachAdjustmentAtEitherDepth) {
    using Outputs = std::array<uint32_t, 4>;
    constexpr Outputs LEVELS{20, 90, 160, 240};
    // The builds differ only in the rows with a gamma: level 20 at gamma 180 gives 32 for NQM and
    // 31 for CPR. A g_strength of -12 is plain subtraction, 20 - 12 = 8 for bytes and 5157 - 12 *
    // 256 = 2085 for words.
    const struct {
        NqmColorAdj adjust;
        Outputs nqm, cpr_bytes, cpr_words;
    } cases[] = {
        {{.brightness = 30}, {27, 127, 223, 254}, {27, 127, 223, 254}, {7306, 32757, 57237, 65280}},
        {{.brightness = -30}, {0, 26, 119, 232}, {0, 26, 119, 232}, {16, 6890, 30773, 59861}},
        {{.contrast = 40}, {0, 64, 180, 254}, {0, 64, 180, 254}, {80, 16746, 46501, 65280}},
        {{.contrast = -40}, {62, 104, 146, 194}, {62, 104, 146, 194}, {16133, 26885, 37637, 49925}},
        {{.gamma = 180}, {32, 109, 175, 243}, {31, 108, 174, 243}, {7957, 27669, 44581, 62245}},
        {{.g_strength = -12}, {8, 78, 148, 228}, {8, 78, 148, 228}, {2085, 20005, 37925, 58405}},
        {{.gamma = 250, .brightness = 5, .contrast = 10, .g_strength = 7},
         {9, 85, 169, 254},
         {9, 84, 168, 254},
         {2650, 22005, 43194, 65280}},
        {{.brightness = 50, .contrast = 50}, {4, 216, 254, 254}, {4, 216, 254, 254}, {1162, 55242, 65280, 65280}},
    };
    for (const auto& [adjust, nqm, cpr_bytes, cpr_words] : cases) {
        const auto green = [&, adjust = adjust](LutDepth depth, EngineBuild build) {
            const ChannelCurves curves(adjust, 220, depth, build);
            Outputs outputs = LEVELS;
            // The added 37 puts a word level between two byte levels, 20 becoming 5157, so a curve
            // that dropped the low byte would miss the expected values.
            for (uint32_t& level : outputs) level = curves.Map(1, depth == LutDepth::Words ? level * 256 + 37 : level);
            return outputs;
        };
        EXPECT_EQ(green(LutDepth::Bytes, NQM_BUILD), nqm);
        EXPECT_EQ(green(LutDepth::Bytes, CPR_BUILD), cpr_bytes);
        EXPECT_EQ(green(LutDepth::Words, CPR_BUILD), cpr_words);
    }
}

TEST(ChannelCurves, NeverReverseTones) {
    for (const LutDepth depth : {LutDepth::Bytes, LutDepth::Words}) {
        for (const int32_t brightness : {-50, -25, -1, 0, 1, 25, 50}) {
            for (const int32_t contrast : {-50, 1, 2, 10, 25, 50}) {
                const ChannelCurves curves({.brightness = brightness, .contrast = contrast}, 220, depth, CPR_BUILD);
                // The loop ends one unit below the top because each step also looks up the next
                // level.
                for (uint32_t level = 0; level < TopValue(depth); level += LevelUnit(depth)) {
                    ASSERT_LE(curves.Map(0, level), curves.Map(0, level + LevelUnit(depth)))
                        << brightness << ", " << contrast << " at " << level;
                }
            }
        }
    }
}

TEST(ChannelCurves, SaturateAwayFromTheSmallestChannel) {
    const ChannelCurves more({.saturation = 50}, 220, LutDepth::Bytes, NQM_BUILD);
    // A channel moves away from the smallest one by half their distance: 141 gains 20.5 and is cut
    // to 161, while 240 would reach 310 and stops at 255.
    EXPECT_EQ(more.Adjust({100, 141, 240}), (RgbLevels{100, 161, 255}));
    // A tie between green and blue keeps the full strength, 150 + 25. In the next case blue alone
    // is least, so red gains 50 * 0.5 * 0.8 = 20.
    EXPECT_EQ(more.Adjust({150, 100, 100}), (RgbLevels{175, 100, 100}));
    EXPECT_EQ(more.Adjust({150, 110, 100}), (RgbLevels{170, 114, 100})) << "80 % of the strength where blue is least";
    EXPECT_EQ(more.Adjust({77, 77, 77}), (RgbLevels{77, 77, 77}));

    const ChannelCurves less({.saturation = -50}, 220, LutDepth::Words, CPR_BUILD);
    // Green loses half of its distance of 2001, and the remaining 2000.5 is cut to 2000.
    EXPECT_EQ(less.Adjust({1000, 3001, 65280}), (RgbLevels{1000, 2000, 33140}));
}

TEST(GrayToneCurve, AppliesEachAdjustment) {
    constexpr std::array LEVELS{30, 100, 210, 245};
    // An untouched level 100 reads 100 / 255 = 0.39216, so the shadow rows move only level 30 and
    // the highlight_tonality rows only 210 and 245. With mono_gamma 180 against 220, level 30
    // gives (30 / 255)^(180 / 220) = 0.17361.
    const struct {
        NqmAbwpAdj adjust;
        std::array<double, 4> tones;
    } cases[] = {
        {{.mono_gamma = 180}, {0.17361, 0.46492, 0.85312, 0.9678}},
        {{.mono_brightness = 20}, {0.20473, 0.6456, 0.95293, 0.98984}},
        {{.mono_brightness = -20}, {0.03056, 0.13871, 0.69413, 0.93173}},
        {{.mono_contrast = 20}, {0.03897, 0.29015, 0.93145, 0.98899}},
        {{.mono_contrast = -20}, {0.25158, 0.43609, 0.69664, 0.85599}},
        {{.shadow_tonality = 25}, {0.14214, 0.39216, 0.82353, 0.96078}},
        {{.shadow_tonality = -25}, {0.09283, 0.39216, 0.82353, 0.96078}},
        {{.highlight_tonality = 25}, {0.11765, 0.39216, 0.85004, 0.99616}},
        {{.highlight_tonality = -25}, {0.11765, 0.39216, 0.79752, 0.92638}},
        {{.max_od = -10}, {0.24035, 0.46987, 0.84389, 0.96523}},
        {{.highlight_point = 1}, {0.11304, 0.37678, 0.79125, 0.92312}},
    };
    for (const auto& [adjust, tones] : cases) {
        const GrayToneCurve curve = BuildGrayToneCurve(adjust, 220);
        for (size_t i = 0; i < LEVELS.size(); ++i) EXPECT_NEAR(curve[LEVELS[i]], tones[i], 0.00001);
    }
}

}  // namespace
}  // namespace kova::halftone
