/*
 * Checks the tables that turn an ink level into the dot pattern of a whole screen cell. CreateSet
 * runs the chain behind them: dot amounts become dot size tables, a screen becomes screen tables,
 * and both are combined with the gamma tables. In a finished table, bounds gives the last level of
 * each range and pattern_indexes leads to the two-bit dot codes of its cell. A refusal shows as a
 * null set, after which the tests read the error code.
 */
#include "halftone/pipeline/stage/dot_level_table.h"

#include <gtest/gtest.h>

#include "base/util/byte_order.h"
#include "tests/halftone/pipeline/stage/stage_fixtures.h"

namespace kova::halftone {
namespace {

using namespace test;

// The tables are built once and live until the program ends, so the address that CreateSet passes
// on stays valid.
const GammaTables& StraightGamma() {
    static const GammaTables TABLES{BuildForwardGamma({100, 100}), BuildInverseGamma({100, 100})};
    return TABLES;
}

// The screen is one cell.
const DotLevelTableSet* CreateSet(StageResources& resources, const ReferenceScreen& cell, const AmountFunction& amount,
                                  DotLevelLayout layout, const GammaTables* gamma = &StraightGamma(), int rows = 1) {
    const ScreenSet set = resources.Screens(std::vector(rows, cell));
    const ScreenBuild how{
        .descriptor_layout = cell.height == 2 ? DescriptorLayout::Cells4x2 : DescriptorLayout::Cells4x4,
        .type = ScreenBuildType::Descriptors};
    const DotDescription dots = resources.Dots({1, 2, 3, 4, 5}, amount);
    const auto tables = LoadDotSizeTableSet(dots, resources.ink_set, NQM_BUILD, resources.pool).value();
    const ScreenTables* screens = CreateScreenTables(&set, how, resources.ink_set, resources.pool);
    return CreateDotLevelTableSet(gamma, {tables}, *screens, layout, false, resources.ink_set, resources.pool);
}

std::vector<int> Bounds(const DotLevelTable& table) {
    return {table.bounds.begin(), table.bounds.end()};
}

// Thresholds 0, 240, ... 3600.
ReferenceScreen LargeCell() {
    ReferenceScreen cell{4, 4};
    for (int rank = 0; rank < 16; ++rank) cell.thresholds.push_back(static_cast<uint16_t>(240 * rank));
    return cell;
}

// Each size takes over one more pixel of LargeCell every five levels, until it has them all.
int OneSizeAfterAnother(int size, int level) {
    // One pixel of the cell takes 240, or five levels of 48. At level 100, size 0 covers 3840 -
    // 960 = 2880, size 1 covers 960 and size 2 nothing.
    const auto coverage = [level](int from_size) { return std::clamp(48 * (level - 80 * from_size), 0, 3840); };
    return coverage(size) - (size < 2 ? coverage(size + 1) : 0);
}

TEST(DotLevelTable, StartsAPatternWhereACellGainsADot) {
    StageResources resources(INK_SET_CMYK);
    const ReferenceScreen cell{4, 2, {799, 99, 199, 299, 399, 499, 599, 699}};
    const auto* set = CreateSet(
        resources, cell, [](int, int level) { return 10 * level; }, DotLevelLayout::ByCellSize);
    EXPECT_EQ(set->built_count, 1);
    EXPECT_EQ(set->tables[3], set->tables[0]);
    EXPECT_FALSE(set->tables[4]);

    const DotLevelTable& table = *set->tables[0];
    // A pixel gains its dot when the amount passes its threshold: level 9 gives 90, still below
    // 99, and level 10 gives 100. Eight thresholds make nine ranges, and the unused entries stay
    // 0.
    std::vector<int> bounds = {9, 19, 29, 39, 49, 59, 69, 79, 255};
    bounds.resize(32);
    EXPECT_EQ(Bounds(table), bounds);
    // Small dots have code 01 and fill the pattern from the low bits: three dots give 0x5555 >> 10
    // = 0b010101.
    for (int dots = 0; dots <= 8; ++dots)
        EXPECT_EQ(table.patterns[table.pattern_indexes[dots]], 0x5555u >> (16 - 2 * dots));
    // The number is octal, one three-bit rank per digit with pixel 0 last. Pixel 0 has the highest
    // threshold and so rank 7, pixel 1 the lowest and rank 0.
    EXPECT_EQ(LoadLittle<uint64_t>(table.rank_patterns.data()), 065432107u);

    // Large dots are the outermost loop of the list: 45 patterns have none.
    ASSERT_EQ(table.patterns.size(), 256u);
    // Indexes 0 to 8 hold zero to eight small dots, so 9 is the first pattern with a medium one.
    EXPECT_EQ(table.patterns[9], 0b10u);
    EXPECT_EQ(table.patterns[45 + 8 + 1], 0b01'10'11u);
    EXPECT_EQ(table.patterns[164], 0xFFFFu);
    // Eight pixels allow 165 mixes of the three sizes, ending with eight large dots at 164. Zero
    // filling starts behind them.
    EXPECT_EQ(table.patterns[165], 0u);
}

TEST(DotLevelTable, MergesTheDarkestRangesWhenEntriesRunShort) {
    StageResources resources(INK_SET_BLACK, 2);
    const DotLevelTable& whole =
        *CreateSet(resources, LargeCell(), OneSizeAfterAnother, DotLevelLayout::ByCellSize)->tables[0];
    const DotLevelTable& merged =
        *CreateSet(resources, LargeCell(), OneSizeAfterAnother, DotLevelLayout::Entries32)->tables[0];
    ASSERT_EQ(whole.entries_per_cell, 64);
    // Range 34 covers levels 166 to 170, where every pixel is at least medium and two have turned
    // large: two codes 11 below fourteen codes 10.
    EXPECT_EQ(whole.patterns[whole.pattern_indexes[34]], 0xAAAAAAAFu);

    // Of 49 ranges with the bounds 0, 5, 10, ..., the first 15 are kept.
    for (int i = 0; i < 32; ++i) {
        // The other 34 ranges are merged in pairs into 17 entries. Entry 15 joins the ranges that
        // end at 75 and 80, keeps the pattern of the first and ends at 78. The last pair keeps its
        // darker pattern, so that full ink still prints in full.
        const int source = i < 15 ? i : i < 31 ? 2 * i - 15 : 48;
        EXPECT_EQ(merged.bounds[i], i == 31 ? 255 : 5 * source + (i < 15 ? 0 : 3)) << i;
        EXPECT_EQ(merged.pattern_indexes[i], whole.pattern_indexes[source]) << i;
    }
}

TEST(DotLevelTable, RefusesWhatItCannotHold) {
    StageResources resources(INK_SET_BLACK, 2);
    // Medium dots fill the cell anew behind each further large one: more than a hundred ranges.
    const auto restless = [](int size, int level) {
        // At level 35 the large dots take 480, the medium ones 720 and the small ones the
        // remaining 2640, so the cell is full at every level.
        const int large = 240 * (level / 16);
        const int medium = std::min(240 * (level % 16), 3840 - large);
        return size == 2 ? large : size == 1 ? medium : 3840 - large - medium;
    };
    EXPECT_FALSE(CreateSet(resources, LargeCell(), restless, DotLevelLayout::Entries32));
    // Too many ranges are refused without an error code, unlike the missing gamma tables below.
    EXPECT_EQ(TakeLastError(), 0);
    EXPECT_FALSE(CreateSet(resources, LargeCell(), OneSizeAfterAnother, DotLevelLayout::Entries64, nullptr));
    EXPECT_EQ(TakeLastError(), 7651);
    // The same call with two screen rows must report a different code.
    EXPECT_FALSE(CreateSet(resources, LargeCell(), OneSizeAfterAnother, DotLevelLayout::Entries64, nullptr, 2));
    EXPECT_EQ(TakeLastError(), 7551);
}

TEST(DotLevelTable, GivesTheLightAndDarkPlanesOfAnInkTheirOwnTables) {
    StageResources resources(INK_SET_SPLIT_CMYK, BIT_CODE_SPLIT_2);
    const auto* set = CreateSet(
        resources, LargeCell(), [](int, int level) { return level; }, DotLevelLayout::ByCellSize);
    // Every ink has the same amounts, so differing tables come from the planes' roles and not from
    // the dot description.
    EXPECT_EQ(set->built_count, 3);
    EXPECT_EQ(set->tables[4], set->tables[5]);
    EXPECT_NE(set->tables[4], set->tables[0]);
}

}  // namespace
}  // namespace kova::halftone
