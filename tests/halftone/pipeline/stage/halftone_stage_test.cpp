#include "halftone/pipeline/stage/halftone_stage.h"

#include <gtest/gtest.h>

#include "tests/halftone/pipeline/stage/stage_fixtures.h"

namespace kova::halftone {
namespace {

using namespace test;
using enum ConversionModel;

TEST(HalftoneStage, IsNotCreatedWithoutAKernel) {
    const struct {
        int32_t ht_type, bit_code;
        ConversionModel model;
        int sample_bytes;
        int32_t code;
    } cases[] = {{5, 34, Rgb, 1, 8402}, {3, 34, Gray, 1, 8401},      {6, 34, InkPassThrough2, 1, 8401},
                 {3, 66, Rgb, 1, 0},    {3, 4, Rgb, 1, 0},           {4, 2, Rgb, 1, 0},
                 {7, 1, Rgb, 1, 0},     {3, 2, InkPassThrough, 4, 0}};
    StageResources resources;
    for (const auto& [ht_type, bit_code, model, sample_bytes, code] : cases) {
        const NqmHalftone halftone{.ht_type = ht_type, .bit_per_color = bit_code};
        EXPECT_FALSE(CreateHalftoneStage(halftone, model, 8, sample_bytes, resources.ink_set, resources.pool));
        EXPECT_EQ(TakeLastError(), code) << ht_type << " " << bit_code;
    }
}

TEST(HalftoneStage, AcceptsNoFunctionsOfTheHost) {
    StageResources resources;
    HalftoneStage& stage =
        *CreateHalftoneStage({.ht_type = 3, .bit_per_color = 1}, Rgb, 8, 1, resources.ink_set, resources.pool);
    const int32_t words[] = {1, 1, 0};
    EXPECT_TRUE(stage.SetBrsFunction(nullptr));
    EXPECT_TRUE(stage.SetBrsFunction(&words[2]));
    EXPECT_FALSE(stage.SetBrsFunction(&words[0]));
    EXPECT_TRUE(stage.SetDataShiftFunction(nullptr));
    EXPECT_TRUE(stage.SetDataShiftFunction(&words[1]));
    EXPECT_FALSE(stage.SetDataShiftFunction(&words[0]));
}

TEST(ScreenSwitchState, GivesEachLineTheRowOfTheLastPositionBeforeIt) {
    MemoryPool pool;
    ScreenSwitchState state;
    const auto rows = [&] {
        std::vector<int32_t> result;
        for (const int32_t line : {0, 9, 10, 19, 20, 1000}) result.push_back(state.ScreenRowOfLine(line));
        return result;
    };
    EXPECT_EQ(rows(), (std::vector{0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(state.Update(nullptr));
    EXPECT_FALSE(state.Update(SwitchingList({0})));

    ASSERT_TRUE(state.Create(SwitchingList({2, 10, 20}), 3, pool));
    ASSERT_TRUE(state.Create(nullptr, 3, pool));
    EXPECT_EQ(rows(), (std::vector{0, 0, 1, 1, 2, 2}));
    ASSERT_TRUE(state.Update(SwitchingList({2, 10, 10})));
    EXPECT_EQ(rows(), (std::vector{0, 0, 2, 2, 2, 2}));
    EXPECT_TRUE(state.Create(SwitchingList({3, 1, 2, 3}), 1, pool));
}

TEST(ScreenSwitchState, KeepsItsListWhenAnotherIsRefused) {
    MemoryPool pool;
    ScreenSwitchState state;
    ASSERT_TRUE(state.Create(SwitchingList({2, 10, 20}), 3, pool));
    const struct {
        std::vector<int32_t> words;
        int32_t create_code, update_code;
    } cases[] = {{{3, 1, 2, 3}, 8301, 8303}, {{2, 5, 4}, 8302, 8302}, {{2, -1, 4}, 8302, 8302}, {{-1}, 0, 0}};
    TakeLastError();
    for (const auto& [words, create_code, update_code] : cases) {
        EXPECT_FALSE(state.Create(SwitchingList(words), 3, pool));
        EXPECT_EQ(TakeLastError(), create_code);
        EXPECT_FALSE(state.Update(SwitchingList(words)));
        EXPECT_EQ(TakeLastError(), update_code);
        EXPECT_EQ(state.ScreenRowOfLine(9), 0);
    }
    EXPECT_FALSE(state.Update(nullptr));
}

TEST(LevelTableCache, IsRebuiltOnlyForOtherCurvesOrAnotherScale) {
    StageResources resources;
    const DotDescription dots = resources.Dots({1}, [](int, int level) { return 16 * level; });
    const HalftoneCurves& curves = *CreateHalftoneCurves(dots, {}, {}, resources.ink_set, resources.pool);
    LevelTableCache cache({.model = Rgb, .sample_bytes = 1}, resources.pool);
    EXPECT_TRUE(cache.BuildLevelRecord(curves, 255));
    EXPECT_FALSE(cache.BuildLevelRecord(curves, 255));
    EXPECT_EQ(cache.Table().levels[100][0], 1600);
    EXPECT_TRUE(cache.BuildLevelRecord(curves, 100));
    EXPECT_EQ(cache.Table().levels[100][0], 627);
}

}  // namespace
}  // namespace kova::halftone
