/*
 * Follows a tone curve from its arithmetic to the tables it changes. The first tests read curves
 * forwards, from position to volume, and backwards, where a position is 256 times the level. The
 * fixture then builds curves for one black ink, applies duty or calibration, and maps the dot
 * amounts through the result to see what would print. The last tests do the same through the Cpr
 * entry, which has options of its own for what to apply.
 */
#include <gtest/gtest.h>

#include "halftone/pipeline/stage/cpr_tone_record.h"
#include "halftone/pipeline/stage/halftone_curves.h"
#include "tests/halftone/pipeline/stage/calibration_block.h"
#include "tests/halftone/pipeline/stage/stage_fixtures.h"

namespace kova::halftone {
namespace {

using namespace test;

ToneCurve CurveOf(const std::function<uint32_t(uint32_t)>& volume) {
    ToneCurve curve{};
    for (uint32_t level = 0; level < curve.size(); ++level) curve[level] = volume(level);
    return curve;
}

int LinearAmount(int, int level) {
    return 16 * level;
}

class ToneCurves : public testing::Test, protected StageResources {
protected:
    HalftoneCurves* Create(const AmountFunction& amount, const ToneCorrection& correction = {}, int32_t size = 10) {
        return CreateHalftoneCurves(Dots({size}, amount), correction, {}, ink_set, pool);
    }

    // Looks at the first ink alone, which is enough for the fixture's black ink set.
    static DotSizeTable Mapped(const HalftoneCurves& curves) {
        return MapDotSizesThroughCurve(curves.tables[0], curves.curves[0]);
    }
};

TEST(ToneCurve, IsReadBetweenAndBeyondItsPoints) {
    const ToneCurve linear = CurveOf([](uint32_t level) { return 10 * level; });
    // Position 384 is level 1.5, halfway between 10 and 20.
    EXPECT_EQ(CurveEval(linear, 384), 15u);
    EXPECT_EQ(CurveEval(linear, -1), 0u);
    EXPECT_EQ(CurveEval(linear, 257 * 256 + 128), 2575u);
    // Inside the curve the hint must not change the answer, even when it lies far past the last
    // level.
    for (const uint32_t hint : {0, 1, 2, 255, 1000}) EXPECT_EQ(CurvePositionOf(15, linear, hint), 384u);
    EXPECT_EQ(CurvePositionOf(2565, linear, 255), 256u * 256 + 128);
    // The hint does matter past the end: 2565 is level 256.5 when the search starts at 255, but
    // from 0 the answer stops at the last level.
    EXPECT_EQ(CurvePositionOf(2565, linear, 0), 255u * 256);
}

TEST(ToneCurve, CopesWithFlatStretches) {
    // The rise ends at level 2: the slope is (32 + 6 + 1) x 24 / 12 eighths.
    const ToneCurve early = CurveOf([](uint32_t level) { return 12 * std::min(level, 2u); });
    // Level 263 lies 8 levels past the last one, and 8 times 78 eighths is 78.
    EXPECT_EQ(CurveEval(early, 263 * 256), 24u + 78);
    // Level 2 and those after it hold 24; the first of them is the answer, although the hint
    // points into the flat part.
    EXPECT_EQ(CurvePositionOf(24, early, 200), 2u * 256);
    // A curve without a rise has no slope to extend, so the last level is returned.
    EXPECT_EQ(CurvePositionOf(9, ToneCurve{}, 255), 255u * 256);
}

TEST(ToneCurve, GivesNoLightLevelForAVolumeFarBeyondAShallowEnd) {
    // The slope is 3 eighths, so the volume lies 2^24 levels behind the end.
    const ToneCurve shallow = CurveOf([](uint32_t level) { return 3'000'000 + level / 255; });
    // The position is 255 x 256 + (2^24 - 128) x 256 = 2^32 + 32512. Cut to 32 bits it would be
    // 32512, which is level 127, a light tone for a volume that is far too dark.
    EXPECT_GT(CurvePositionOf(shallow.back() + 3 * (1 << 21) - 48, shallow, 255), LAST_LEVEL_POSITION);
}

TEST(ToneCurve, OfTwiceThePointsIsCalibratedBetweenThePositions) {
    std::array<uint32_t, 512> reference{};
    for (uint32_t point = 0; point < reference.size(); ++point) reference[point] = 10 * point;
    // With 512 points a step is half a level, or 128 in position: the volume 15 lies at point 1.5,
    // hence 192.
    EXPECT_EQ(CurvePositionOf(15, reference, 0), 192u);

    std::array<int32_t, 256> halved{};
    for (int32_t level = 0; level < 256; ++level) halved[level] = 128 * level;
    std::array<uint32_t, 512> wanted{};
    CalibrateCurve(reference, halved, wanted);
    // Point 100 is level 50, which is sent to level 25, or point 50 of the reference, with volume
    // 500 = 5 x 100. Point 511 lies past level 255, the last entry of the calibration, and repeats
    // the value of point 510.
    for (uint32_t point = 0; point < wanted.size(); ++point) EXPECT_EQ(wanted[point], 5 * std::min(point, 510u));
}

TEST(ToneCurve, IsRemappedThroughPositions) {
    const InkToneCurves curves{CurveOf([](uint32_t level) { return 8 * level; }),
                               CurveOf([](uint32_t level) { return 4 * level; })};
    // Taken as a position, 64 x 100 is level 25, where the second curve holds 100, so level 100
    // comes out as 100.
    EXPECT_EQ(RemapToneCurve(curves, CurveOf([](uint32_t level) { return 64 * level; })), CurveOf(std::identity()));
}

TEST_F(ToneCurves, DutyScalesTheAmountsUpToFullCoverage) {
    for (const int32_t duty : {0, 300, 512, 1024, 1500, 4096}) {
        // Made anew for each duty, since applying a duty changes the curves.
        HalftoneCurves* curves = Create(LinearAmount);
        ASSERT_TRUE(CheckDutyValues({&duty, 1}, ink_set));
        ApplyDutyScales(*curves, {&duty, 1});
        const DotSizeTable mapped = Mapped(*curves);
        // A duty of 1024 leaves the amounts alone. With 1500, level 200 would need 4687.5 and is
        // held at 4080.
        for (int level = 0; level < 256; ++level)
            ASSERT_NEAR(mapped.levels[level][0], std::min(4080.0, 16.0 * level * duty / 1024), 0.6) << duty;
    }
    EXPECT_FALSE(CheckDutyValues(std::array{4097, 0}, ink_set));
    EXPECT_FALSE(CheckDutyValues(std::array{-1, 0}, ink_set));
    // The set has one ink, so the second value is not looked at.
    EXPECT_TRUE(CheckDutyValues(std::array{0, -1}, ink_set));
}

TEST_F(ToneCurves, ThresholdLevelIsWhereTheMappedTableComesNearest) {
    const struct {
        int32_t duty, level, threshold;
    } cases[] = {{1024, 77, 77}, {1024, 0, 0}, {512, 50, 100}, {512, 200, 255}, {4096, 9, 2}, {4096, 10, 3}};
    for (const auto& [duty, level, threshold] : cases) {
        HalftoneCurves* curves = Create(LinearAmount);
        ApplyDutyScales(*curves, {&duty, 1});
        EXPECT_EQ(FindThresholdLevel(curves->tables[0], curves->curves[0], level), threshold) << duty << " " << level;
    }
}

TEST_F(ToneCurves, RefuseAVolumeThatFallsOrIsTooLarge) {
    EXPECT_FALSE(Create([](int, int level) { return level == 100 ? 0 : level; }));
    EXPECT_EQ(TakeLastError(), 6852);
    // At full coverage the volume is 4080 x 1028 = 4194240, just below 2^22; size 1029 takes it
    // above.
    EXPECT_TRUE(Create(LinearAmount, {}, 1028));
    EXPECT_FALSE(Create(LinearAmount, {}, 1029));
    EXPECT_EQ(TakeLastError(), 6852);
}

TEST_F(ToneCurves, CalibrationPrintsTheLevelThatItNames) {
    // Bent, so that calibrating the level and scaling the amount give different results; it still
    // ends at 255 + 3825 = 4080.
    const auto bent = [](int, int level) { return level + level * level / 17; };
    // Black is turned upside down, with a negative entry at level 1 that must count as 0. The cyan
    // column is 0 throughout, so taking the wrong ink would blank the table.
    const auto block = CalibrationBlock({INK_CYAN, INK_BLACK}, [](int ink, int level) {
        return ink == INK_CYAN ? 0 : level == 1 ? -5 : 16 * (255 - level);
    });
    const DotSizeTable mapped = Mapped(*Create(bent, {.calib_table = block}));
    for (int level = 0; level < 256; ++level) ASSERT_EQ(mapped.levels[level][0], level == 1 ? 0 : bent(0, 255 - level));

    const auto other_ink = CalibrationBlock({INK_CYAN}, [](int, int) { return 0; });
    const HalftoneCurves* untouched = Create(bent, {.calib_table = other_ink});
    // A block that does not name the ink leaves its curve as it was.
    EXPECT_EQ(Mapped(*untouched).levels, untouched->tables[0].levels);
}

TEST_F(ToneCurves, RefuseADamagedCalibrationBlockWithItsCode) {
    const auto good = CalibrationBlock({INK_BLACK}, LinearAmount);
    const struct {
        size_t offset;
        uint8_t value;
        int32_t code;
    } faults[] = {{8, 0x91, 5251}, {17, 2, 5252}, {20, 16, 5253},  {24, 13, 5254},
                  {24, 0, 5254},   {24, 2, 5255}, {32, 129, 5255}, {35, 0xFF, 5255}};
    // Each fault goes into a fresh copy, so one byte alone accounts for the code.
    for (const auto& [offset, value, code] : faults) {
        auto block = good;
        block[offset] = value;
        EXPECT_FALSE(Create(LinearAmount, {.calib_table = block})) << offset;
        EXPECT_EQ(TakeLastError(), code);
    }
    // Starts at 1, because an empty table means that there is no calibration, which is accepted.
    for (size_t size = 1; size < good.size(); size += 11) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + size);
        EXPECT_FALSE(Create(LinearAmount, {.calib_table = cut})) << size;
    }
}

TEST(CprToneRecord, StraightensTablesForSixteenBitColourTables) {
    StageResources resources(INK_SET_BLACK, 2);
    // The medium dot is the largest in use, and the table ends short of full coverage.
    DotDescription dots = resources.Dots({2, 5, 9}, [](int size, int level) {
        return size == 0 ? 4 * level : size == 1 ? level * level / 30 : 0;
    });
    // Set apart from 100 / 100, so that it shows whether the record replaces the pair or keeps it.
    dots.channels[0].double_gamma = {180, 100};
    const auto create = [&](const CprToneOptions& options) {
        return CprCreateToneRecord(dots, options, {}, {}, resources.ink_set, resources.pool);
    };

    const HalftoneCurves& straight = create({.settings = {.lut_depth = 2}})->curves;
    EXPECT_EQ(straight.tables[0].double_gamma, (DoubleGammaPair{100, 100}));
    EXPECT_EQ(straight.tables[0].levels[255], (DotAmounts{0, 4080, 0}));
    for (int level = 0; level < 256; ++level) {
        const DotAmounts& amounts = straight.tables[0].levels[level];
        // The target is a straight line in volume up to 5 x 4080, the medium dot everywhere. Each
        // of the two amounts may be off by one, which makes 2 + 5.
        ASSERT_NEAR(2 * amounts[0] + 5 * amounts[1], 5 * 16 * level, 2 + 5) << level;
    }
    EXPECT_EQ(straight.curves[0].wanted, straight.curves[0].reference);

    EXPECT_EQ(create({.settings = {.lut_depth = 1}})->curves.tables[0].double_gamma.at_0, 180);
    EXPECT_FALSE(create({.settings = {.lut_depth = 2}, .wide_lut = true}));
}

TEST_F(ToneCurves, CprRecordTakesOnlyTheCorrectionsThatItsEntryAllows) {
    const auto half = CalibrationBlock({INK_BLACK}, [](int, int level) { return 8 * level; });
    const auto create = [&](const CprToneOptions& options) {
        return *CprCreateToneRecord(Dots({10}, LinearAmount), options, {.calib_table = half}, {}, ink_set, pool);
    };
    const CprDutyBlock duties = FilledWith<CPR_INK_SLOTS>(512);

    const CprToneRecord both = create({.abwp_value = 220, .duties = duties});
    // The calibration halves level 100 to 50 and the duty of 512 halves it again, so the position
    // is that of level 25.
    EXPECT_EQ(ApplyToneCurveToTable(both.curves.curves[0])[100], 25u * 256);
    EXPECT_EQ(both.curves.curves[0].duty, 512);
    EXPECT_EQ(both.table_type, 220);

    const CprToneRecord neither = create({.for_abr = true, .use_calibration = false});
    // The calibration block is passed here as well, but use_calibration keeps it out and the level
    // stays at 100.
    EXPECT_EQ(ApplyToneCurveToTable(neither.curves.curves[0])[100], 100u * 256);
    EXPECT_EQ(neither.curves.curves[0].duty, 1024);
    EXPECT_EQ(neither.table_type, 1);
}

}  // namespace
}  // namespace kova::halftone
