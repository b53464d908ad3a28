/*
 * Checks how a colour set document is accepted, edited, converted between 8-bit and 16-bit tables
 * and written back. Tags are built in memory, parsed, and the written bytes compared with a set
 * built from the expected tags, so tag order counts as well as content. Lut supplies a small grid
 * whose values are easy to follow through each step.
 */
#include "cmm/colourset/colour_set_document.h"

#include <gtest/gtest.h>

#include "tests/support/colour_set_bytes.h"

namespace kova::cmm {
namespace {

using test::ColourSetBytes;
using test::Numbers;
using test::Tag;
using test::TagBytes;

const TagBytes RSTP = Tag("rstp", {1});

// Three inputs and one ink, whose value follows the last input.
TagBytes Lut(std::string_view signature, const Numbers& values, int32_t last_coordinate = 255) {
    // The grid has 2 * 2 * 3 = 12 nodes. Dividing the last coordinate by 100 turns 0, 100 and 255
    // into the indices 0, 1 and 2.
    return test::GridTag(signature, {{0, 255}, {0, 255}, {0, 100, last_coordinate}}, {5},
                         [&](const Numbers& node) { return Numbers{values[std::min(node[2] / 100, 2)]}; });
}

TEST(ColourSetDocument, NeedsOneLutTablesOfItsDepthAndRstp) {
    const TagBytes clut = Lut("clut", {1, 2, 3});
    const TagBytes wlut = Lut("wlut", {1, 2, 3});
    const struct {
        std::vector<TagBytes> tags;
        std::optional<TableDepth> depth;
    } cases[] = {
        {{clut, Tag("mlut", {1, 1, 0, 0}), RSTP}, TableDepth::Bits8},
        {{wlut, Lut("wgry", {1, 2, 3}), RSTP}, TableDepth::Bits16},
        {{clut}},
        {{RSTP}},
        {{clut, wlut, RSTP}},
        {{clut, Tag("wmlt", {1, 1, 0, 0}), RSTP}},
        {{wlut, Lut("cgry", {1, 2, 3}), RSTP}},
        {{wlut, Tag("gmcn", {1, 1}, 256), RSTP}},
    };
    // Cases without a depth expect Parse to refuse: a missing RSTP or LUT, two LUTs, or a table of
    // the other depth. The pointer difference prints the index of a failing case.
    for (const auto& test : cases) {
        const auto document = ColourSetDocument::Parse(ColourSetBytes(test.tags));
        EXPECT_EQ(document ? std::optional(document->Depth()) : std::nullopt, test.depth) << &test - cases;
    }
}

TEST(ColourSetDocument, IgnoresAnEntryThatLeadsToAnotherKindOfTag) {
    std::vector<uint8_t> bytes = ColourSetBytes({Tag("chcn", {1}), RSTP});
    // Offset 24 is the signature in the first directory entry. The tag it points to still calls
    // itself chcn, so the set has no LUT.
    std::ranges::copy(std::string_view("clut"), bytes.begin() + 24);
    EXPECT_FALSE(ColourSetDocument::Parse(bytes));
}

TEST(ColourSetDocument, HandsOutItsLutAndStoresTheLowBitsOfNewValues) {
    auto document = ColourSetDocument::Parse(ColourSetBytes({Lut("clut", {10, 20, 30}), RSTP})).value();
    EXPECT_EQ(document.LutInputCount(), 3u);
    EXPECT_EQ(document.LutInkCodes()[0], 5);
    EXPECT_EQ(document.LutGridValues(2), (Numbers{0, 100, 255}));
    EXPECT_EQ(document.LutTable(), (Numbers{10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30}));

    // The table has 12 values, so 11 are refused. Of the new ones 256 keeps 0 and 511 keeps 255,
    // their low eight bits.
    EXPECT_FALSE(document.SetLutTable(Numbers(11)));
    EXPECT_TRUE(document.SetLutTable(Numbers{256, 511, 7, 0, 255, 7, 0, 255, 7, 0, 255, 7}));
    EXPECT_EQ(document.Write(), ColourSetBytes({Lut("clut", {0, 255, 7}), RSTP}));
}

TEST(ColourSetDocument, ScalesValuesButNotCoordinatesBetweenDepths) {
    const TagBytes narrow_rows = Tag("mlut", {1, 2, 9, 2, /* levels */ 0, 255, /* values */ 0, 1, 2, 255});
    const TagBytes wide_rows = Tag("wmlt", {1, 2, 9, 2, 0, 0, 255, 0, 0, 0, 1, 1, 2, 2, 255, 255});
    auto document = ColourSetDocument::Parse(ColourSetBytes({Lut("wlut", {128, 129, 65535}), wide_rows, RSTP})).value();

    // Narrowing divides by 257 and rounds, so 128 gives 0 and 129 gives 1; widening multiplies, so
    // 1 comes back as 257. The level 255 stays 255 in both. Converted tags move behind those left
    // alone, which puts RSTP first.
    ASSERT_TRUE(document.ConvertTo(TableDepth::Bits8));
    EXPECT_EQ(document.Write(), ColourSetBytes({RSTP, Lut("clut", {0, 1, 255}), narrow_rows}));
    ASSERT_TRUE(document.ConvertTo(TableDepth::Bits16));
    EXPECT_EQ(document.Write(), ColourSetBytes({RSTP, Lut("wlut", {0, 257, 65535}), wide_rows}));
}

TEST(ColourSetDocument, LosesNothingOnTheWayToSixteenBitsAndBack) {
    // RSTP stands first because conversion puts the converted tags after it; anywhere else the
    // final comparison would fail on order alone.
    const std::vector<TagBytes> tags = {RSTP, Lut("clut", {3, 77, 254}), Tag("mlut", {2, 3, 0, 4}, 8 + 48),
                                        Lut("cgry", {9, 8, 7}), Tag("gmcn", {1, 1}, 256)};
    auto document = ColourSetDocument::Parse(ColourSetBytes(tags)).value();
    ASSERT_TRUE(document.ConvertTo(TableDepth::Bits16));
    EXPECT_GT(document.Write().size(), 2u * 65536);
    ASSERT_TRUE(document.ConvertTo(TableDepth::Bits8));
    EXPECT_EQ(document.Write(), ColourSetBytes(tags));
}

TEST(ColourSetDocument, StaysWideWhenACoordinateDoesNotFitAByte) {
    const auto bytes = ColourSetBytes({Lut("wlut", {1, 2, 3}, 256), RSTP});
    auto document = ColourSetDocument::Parse(bytes).value();
    // The coordinate 256 is one too large for a byte. The refusal has to leave the document as it
    // was.
    EXPECT_FALSE(document.ConvertTo(TableDepth::Bits8));
    EXPECT_EQ(document.Write(), bytes);
}

}  // namespace
}  // namespace kova::cmm
