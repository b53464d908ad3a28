/*
 * Tests how dot size tables, which hold the amount of each dot size at each level, are loaded and
 * reshaped. Loading checks a description against the ink set and the engine build. The other
 * functions work on a finished table: they read it between levels, resample or upsample it, or sum
 * its sizes and divide them between two planes.
 */
#include "halftone/pipeline/stage/dot_size_table.h"

#include <gtest/gtest.h>

#include "tests/halftone/pipeline/stage/stage_fixtures.h"

namespace kova::halftone {
namespace {

using namespace test;

TEST(DotSizeTable, RefusesADescriptionThatDoesNotFitWithItsCode) {
    StageResources resources(INK_SET_CMYK, 2);
    const DotDescription good =
        resources.Dots({2, 0, 3}, [](int size, int level) { return size == 1 ? 0 : 8 * level; });
    // This is one above the full amount of 4080, which the good description reaches exactly with
    // 2040 + 2040 at level 255.
    const DotChannel overfull =
        resources.Dots({2, 0, 3}, [](int size, int) { return size == 0 ? 4081 : 0; }).channels[1];
    const auto load = [&](const DotDescription& description, EngineBuild build) {
        return LoadDotSizeTableSet(description, resources.ink_set, build, resources.pool);
    };
    ASSERT_TRUE(load(good, NQM_BUILD));
    EXPECT_EQ((*load(good, NQM_BUILD))[3].levels[255], (DotAmounts{2040, 0, 2040}));

    const std::pair<int32_t, std::function<void(DotChannel&)>> faults[] = {
        {6751, [](DotChannel& ink) { ink.ink_code = 9; }},
        {6752, [](DotChannel& ink) { ink.width = 128; }},
        {6753, [](DotChannel& ink) { ink.parameter = 4096; }},
        {6754, [](DotChannel& ink) { ink.dot_count = 1; }},
        {6755,
         [](DotChannel& ink) {
             ink.dot_sizes = {3, 0, 2};
         }},
        {6756,
         [](DotChannel& ink) {
             ink.dot_sizes = {0, 2, 3};
         }},
        {6758,
         [](DotChannel& ink) {
             ink.double_gamma = {150, 100};
         }},
        {0, [&](DotChannel& ink) { ink = overfull; }},
    };
    for (const auto& [code, spoil] : faults) {
        // Each fault goes into a new copy of the good description, so no earlier fault can cause
        // the refusal.
        DotDescription description = good;
        spoil(description.channels[1]);
        EXPECT_FALSE(load(description, NQM_BUILD)) << code;
        EXPECT_EQ(TakeLastError(), code);
        // The CPR build accepts the differing double gamma, refuses the other faults and reports
        // no code for them.
        EXPECT_EQ(load(description, CPR_BUILD).has_value(), code == 6758) << code;
        EXPECT_EQ(TakeLastError(), 0);
    }
}

TEST(DotSizeTable, RoundsHalvesAwayFromTheLowerLevelAndHoldsTheLastOne) {
    DotSizeTable table{.size_count = 2};
    table.levels[3] = {10, 13};
    table.levels[4] = {13, 10};
    table.levels[255] = {7, 4000};
    // The high byte is the level and the low byte the fraction, so 0x0380 lies halfway between 3
    // and 4. Both sizes come to 11.5, and each is rounded towards its value at level 4.
    EXPECT_EQ(AmountsAtPosition(table, 0x0380), (DotAmounts{12, 11}));
    // No level follows 255, so the fraction has nothing to blend with and is ignored.
    EXPECT_EQ(AmountsAtPosition(table, 0xFF00), table.levels[255]);
    EXPECT_EQ(AmountsAtPosition(table, 0xFFFF), table.levels[255]);

    std::vector<uint32_t> gray_table(256 * 3);
    // Row 9 of a table with three columns; the call below reads column 2.
    gray_table[9 * 3 + 2] = 0x0380;
    EXPECT_EQ(ResampleDotSizeTable(table, gray_table, 2, 3).levels[9], (DotAmounts{12, 11}));
}

TEST(DotSizeTable, UpsamplesWithoutLosingCoverageToRounding) {
    DotSizeTable table{.size_count = 2};
    table.levels[7] = {101, 0};
    table.levels[8] = {100, 1};
    table.levels[255] = {10};
    const UpsampledLevels levels = UpsampleDotSizeTable(table);
    // Entry 15 lies halfway between levels 7 and 8, at 100.5 and 0.5. Cutting both would leave a
    // total of 100, but the expected amounts keep 101.
    EXPECT_EQ(levels[15], table.levels[7]);
    // These are level 254, the midpoint, level 255 and level 255 held once more.
    EXPECT_EQ(std::vector(levels.end() - 4, levels.end()), (std::vector<DotAmounts>{{0}, {5}, {10}, {10}}));
}

TEST(DotSizeTable, AccumulatesAndSplitsBetweenALightAndADarkPlane) {
    DotSizeTable light{.size_count = 5, .sizes = {1, 2, 3, 4, 5}};
    light.levels[1] = {10, 20, 30, 40, 50};
    // Each size takes in all larger ones: 50, 40 + 50 = 90, then 120, 140 and 150.
    AccumulateDotSizes(light);
    // The copy must come before the splits, which change their table in place.
    DotSizeTable dark = light;
    SplitDotSizes(light, true);
    SplitDotSizes(dark, false);
    EXPECT_EQ(light.levels[1], (DotAmounts{150, 140, 120}));
    EXPECT_EQ(dark.levels[1], (DotAmounts{90, 50, 0}));
    EXPECT_EQ(dark.sizes, (std::array{4, 5, 0, 0, 0, 0}));
    EXPECT_EQ(dark.size_count, 3);
}

}  // namespace
}  // namespace kova::halftone
