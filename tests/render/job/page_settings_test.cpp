// What the halftone processor derives from the parameters at page start.
#include <gtest/gtest.h>

#include "render/job/halftone/plane_values.h"
#include "render/job/halftone/target_ink.h"
#include "tests/render/params/store_fixture.h"

namespace kova::render {
namespace {

class PlaneValuesTest : public StoreTest {
protected:
    void SetUp() override {
        ASSERT_EQ(Load(), KOVA_OK);
        params.SetInt(PARAM_PLANE_BASE, 1);
        params.SetInt(PARAM_PLANE_DIVISOR, 8);
        params.SetInt(PARAM_PLANE_SHIFT, 4);
    }

    // The first four values, for groups that use these conversions; empty for a refusal.
    Values Assign(const std::vector<Values>& conversions) {
        std::vector<OUTGROUP> groups;
        for (const Values& used : conversions)
            groups.push_back({0, nullptr, static_cast<int32_t>(used.size()), used.data()});
        params.SetInt(PARAM_HEAD_SPLIT_NUM, static_cast<int32_t>(groups.size()));
        const auto values = AssignPlaneValues(params, groups);
        return values ? Values(values->begin(), values->begin() + 4) : Values();
    }
};

TEST_F(PlaneValuesTest, FollowTheGroupThatPrintsEachConversion) {
    const std::pair<std::vector<Values>, Values> cases[] = {
        {{{0, 1}}, {0x01, 0x01, 1, 1}},
        {{{1}, {0}}, {0x11, 0x01, 1, 1}},
        {{{0, 1}, {0}}, {0x11, 0x01, 1, 1}},  // the later group's only conversion is its own
        {{{0, 1}, {1}}, {0x01, 0x11, 1, 1}},  // likewise, as the one left over
        {{{0, 1}, {1}, {2, 1}}, {0x01, 0x11, 0x21, 1}},
        {{{0, 1, 2}, {3, 1}, {2}}, {0x01, 0x11, 0x21, 0x11}},
    };
    for (const auto& [groups, expected] : cases) {
        params.SetInt(PARAM_PLANE_COUNTER, 0);
        EXPECT_EQ(Assign(groups), expected);
    }
}

TEST_F(PlaneValuesTest, RunOnFromPageToPageAndCanBeReversed) {
    params.SetInt(PARAM_PLANE_COUNTER, 5);
    EXPECT_EQ(Assign({{0}, {1}}), (Values{0x51, 0x61, 1, 1}));
    params.SetInt(PARAM_REVERSE_GROUP_ORDER, 1);
    EXPECT_EQ(Assign({{0}, {1}}), (Values{0x01, 0x71, 1, 1}));
    EXPECT_EQ(params.Int(PARAM_PLANE_COUNTER), 9);

    params.SetInt(PARAM_PLANE_DIVISOR, 0);
    EXPECT_EQ(Assign({{0}}), Values());
}

class TargetInkTest : public StoreTest {
protected:
    void SetUp() override {
        ASSERT_EQ(Load(), KOVA_OK);
        params.SetInts(PARAM_SRC_INKSET_ALL, Values{202, 201, 224});
        params.SetInts(PARAM_DOT_COUNT_WEIGHTS, Values{2, 6, 1});
        params.SetInt(PARAM_DOT_COUNT_DIVISOR, 4);
        params.SetInt(PARAM_TARGET_INK_RATE, 50);
        params.SetInt(PARAM_TARGET_INK_LAYERS, 2);
    }

    // The third plane after the derivation, with straight curves.
    std::vector<uint8_t> Derived(const Values& output_inks = {201, 202, 224}) {
        const Values straight(3, 100);
        ink.StartPage(params, output_inks, straight, straight);
        std::vector<uint8_t> planes[] = {{0, 40, 0, 255}, {0, 0, 40, 255}, {9, 9, 9, 9}};
        ink.Derive({.outputLineNum = 1,
                    .outputLineSize = 12,
                    .inkNum = 3,
                    .outputLine = {planes[0].data(), planes[1].data(), planes[2].data()}},
                   nullptr);
        return planes[2];
    }

    const std::vector<uint8_t> untouched = {9, 9, 9, 9};
    TargetInk ink;
};

TEST_F(TargetInkTest, IsAShareOfTheOtherInksWeightedAmounts) {
    // The first plane is ink 202 with weight 6/4, the second ink 201 with weight 2/4. The last pixel's first amount
    // stops at 65535: (65535 + 32640) x 50 % / 256 = 191.7.
    EXPECT_EQ(Derived(), (std::vector<uint8_t>{0, 30, 10, 192}));
    EXPECT_EQ(ink.BlankedIn(1), std::nullopt);
    EXPECT_EQ(ink.BlankedIn(2), 2U);
}

TEST_F(TargetInkTest, IsLeftAloneWithoutUsableParameters) {
    EXPECT_EQ(Derived({224, 201, 202}), untouched);
    EXPECT_EQ(ink.BlankedIn(2), std::nullopt);
    ASSERT_NE(Derived(), untouched);

    params.SetInts(PARAM_DOT_COUNT_WEIGHTS, Values{1, 1});
    EXPECT_EQ(Derived(), untouched);
    EXPECT_EQ(Derived({224, 201, 202}), untouched);
    EXPECT_EQ(ink.BlankedIn(2), std::nullopt) << "the page before had a target ink";
    params.SetInts(PARAM_DOT_COUNT_WEIGHTS, Values{1, 1, 1});
    params.SetInts(PARAM_SRC_INKSET_ALL, Values{202, 201, 203, 224});
    EXPECT_EQ(Derived(), untouched);
}

}  // namespace
}  // namespace kova::render
