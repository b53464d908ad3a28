/*
 * Tests the parts of the halftone stage one at a time: the choice of a kernel, the functions a
 * host may set, the switching of screen rows, the cached level tables and the shifted passes.
 * Refusals are mostly checked both by the result and by the code from TakeLastError. Several tests
 * keep one object through a sequence of calls, so their assertions depend on those before them and
 * cannot be reordered freely.
 */
#include "halftone/pipeline/stage/halftone_stage.h"

#include <gtest/gtest.h>

#include "tests/halftone/pipeline/stage/stage_fixtures.h"

namespace kova::halftone {
namespace {

using namespace test;
using enum ConversionModel;
using enum LevelRecordChange;

TEST(HalftoneStage, IsNotCreatedWithoutAKernel) {
    const struct {
        int32_t ht_type, bit_code;
        ConversionModel model;
        int sample_bytes;
        // The error that the refusal leaves behind, or 0 where the stage is refused without one.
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
    // The pointers overlap in this array to test single words. For BRS a first word of 0 is
    // accepted and 1 refused. For the data shift {1, 0} is accepted and {1, 1} refused, so the
    // second word decides.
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
    // Before any list is given, every line uses row 0. Update then accepts null but refuses even
    // an empty list.
    EXPECT_EQ(rows(), (std::vector{0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(state.Update(nullptr));
    EXPECT_FALSE(state.Update(SwitchingList({0})));

    ASSERT_TRUE(state.Create(SwitchingList({2, 10, 20}), 3, pool));
    ASSERT_TRUE(state.Create(nullptr, 3, pool));
    EXPECT_EQ(rows(), (std::vector{0, 0, 1, 1, 2, 2}));
    ASSERT_TRUE(state.Update(SwitchingList({2, 10, 10})));
    EXPECT_EQ(rows(), (std::vector{0, 0, 2, 2, 2, 2}));
    // With a single row, a list that would need four is accepted all the same.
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
    // Null is refused now that a list exists, unlike on a fresh state.
    EXPECT_FALSE(state.Update(nullptr));
}

TEST(LevelTableCache, IsRebuiltOnlyForOtherCurvesOrAnotherScale) {
    StageResources resources;
    const DotDescription dots = resources.Dots({1}, [](int, int level) { return 16 * level; });
    const HalftoneCurves& curves = *CreateHalftoneCurves(dots, {}, {}, resources.ink_set, resources.pool);
    LevelTableCache cache({.model = Rgb, .sample_bytes = 1}, resources.pool);
    EXPECT_EQ(cache.BuildLevelRecord(curves, 255, {}, 0), Rebuilt);
    // Only the line number differs from the call before, and without BRS it does not matter.
    EXPECT_EQ(cache.BuildLevelRecord(curves, 255, {}, 1), Kept);
    EXPECT_EQ(cache.Table().levels[100][0], 1600);
    EXPECT_EQ(cache.BuildLevelRecord(curves, 100, {}, 2), Rebuilt);
    // 1600 * 100 / 255, rounded down from 627.45.
    EXPECT_EQ(cache.Table().levels[100][0], 627);
}

TEST(LevelTableCache, FollowsTheBrsTableOfItsInkAndLine) {
    StageResources resources;
    const DotDescription dots = resources.Dots({1}, [](int, int level) { return 16 * level; });
    const HalftoneCurves& curves = *CreateHalftoneCurves(dots, {}, {}, resources.ink_set, resources.pool);
    // The entries below name plain INK_CYAN, so this also checks that the added 0x100 does not
    // prevent a match.
    constexpr int32_t LIGHT_CYAN = 0x100 | INK_CYAN;
    LevelTableCache cache({.model = Rgb, .sample_bytes = 1, .colour_code = LIGHT_CYAN}, resources.pool);
    BrsTable halved{};
    for (uint32_t level = 0; level < halved.size(); ++level) halved[level] = 8 * level;
    const BrsSlot::Entry entries[] = {{INK_BLACK, 7, &halved}, {INK_CYAN, 5, &halved}, {INK_CYAN, 6, nullptr}};
    const BrsSlot brs{.function = 1, .entries = entries};

    for (const auto& [line, amount] : {std::pair{6, 1600}, {5, 800}}) {
        EXPECT_EQ(cache.BuildLevelRecord(curves, 255, brs, line), Rebuilt);
        EXPECT_EQ(cache.Table().levels[100][0], amount);
    }
    EXPECT_EQ(cache.BuildLevelRecord(curves, 255, brs, 7), Refused);
    EXPECT_EQ(cache.BuildLevelRecord(curves, 255, {}, 7), Rebuilt);
}

TEST(DataShiftState, AnswersFromTheRecordOfLineAndSlotUntilItIsReset) {
    constexpr uint16_t NO_PASS = DataShiftRecord::NO_PASS;
    const DataShiftRecord records[] = {{}, {{NO_PASS, 3}, {9, 9}}, {{40, 41}, {200, 55}}, {{7, NO_PASS}, {80, 90}}};
    DataShiftState state(records, 2, {1, 0});
    // The count, then line and scale of each pass.
    const auto passes = [&](int32_t line, int32_t plane) {
        return std::vector<int>{state.GetLinePassCount(line, plane), state.GetPassLine(line, plane, 0),
                                state.GetPassLevelScale(line, plane, 0), state.GetPassLine(line, plane, 1),
                                state.GetPassLevelScale(line, plane, 1)};
    };
    // The count ends at the first NO_PASS, although the second pass has a line. A pass without a
    // line reports -1 and scale 0, whatever scale its record holds.
    EXPECT_EQ(passes(0, 0), (std::vector{0, -1, 0, 3, 9}));
    EXPECT_EQ(passes(1, 0), (std::vector{1, 7, 80, -1, 0}));
    EXPECT_EQ(passes(1, 1), (std::vector{2, 40, 200, 41, 55}));
    TakeLastError();
    EXPECT_TRUE(state.CheckDataShiftLine(1));
    EXPECT_FALSE(state.CheckDataShiftLine(2));
    EXPECT_EQ(TakeLastError(), 10105);

    state.ResetDataShiftState();
    // After the reset each line prints once, at its own number and full scale, and the line limit
    // no longer applies to these answers.
    EXPECT_EQ(passes(INT32_MAX, 1), (std::vector{1, INT32_MAX, 255, -1, 0}));
}

}  // namespace
}  // namespace kova::halftone
