// Dot descriptions, and the two resources that correct them for measured densities.
#include "halftone/resources/dot_description.h"
#include "halftone/resources/hlc_table.h"
#include "halftone/resources/ink_resource.h"
#include "tests/halftone/resources/resource_checks.h"

namespace kova::halftone {
namespace {

using namespace samples;

// One channel of ink 7 with two dot sizes, two levels and table elements of three bytes.
const Resource DOTS = {
    0, 0,    0,    0,  0xFB, 0x69, 0xF7, 0xDC, 5, 0, 0,  0, 18, 0, 0, 0, 2,    0,  // header
    4,                                                                             // 18: sub-tables
    0, 1,    5,    7,  48,   0,    0,    0,                                        // 19: channels
    1, 1,    4,    50, 0,    0,    0,                                              // 27: dot-size sets
    2, 1,    4,    66, 0,    0,    0,                                              // 34: double-gamma pairs
    3, 1,    4,    71, 0,    0,    0,                                              // 41: table records
    0, 0xFF,                                                                       // 48: the channel
    3, 0xF0, 0x0F, 2,  0xF1, 0xFF, 0,    0,    0, 0, 25, 0, 0,  0, 0, 0,           // 50: sizes -1.5 and 2.5
    0, 150,  0,    90, 0,                                                          // 66: the pair
    0, 0,    0,    2,  0,    0,    1,    0,    9, 2, 0,  9, 3,  0, 9, 4, 0x80,     // 71: the table
};

// The parser has to follow stored offsets here: the channel entry leads to its sizes at 50, its
// double-gamma pair at 66 and its table at 71. A change in the length of one block of DOTS
// therefore means changing the offsets of the blocks behind it.
TEST(DotDescription, FollowsAChannelToItsSizesAndTable) {
    const DotDescription description = ParseDotDescription(DOTS, NQM_BUILD).value();
    // Lookup goes by ink number, not by position: the one channel stands first but belongs to ink
    // 7, so 0 finds nothing.
    EXPECT_EQ(description.FindChannel(0), nullptr);
    const DotChannel& channel = *description.FindChannel(7);
    // Offsets 51 and 52 hold 0xF0 and 0x0F, which read low byte first give 0x0FF0, or 4080.
    EXPECT_EQ(channel.parameter, 4080);
    // Sizes are stored in tenths and cut toward zero: 0xFFF1 is -15, so -1.5 becomes -1 and not
    // -2, and 25 becomes 2. The places behind the two stored sizes stay 0.
    EXPECT_EQ(channel.dot_sizes, (std::array{-1, 2, 0, 0, 0, 0}));
    EXPECT_EQ(channel.double_gamma, (DoubleGammaPair{150, 90}));
    // The four elements start at offset 76, and a value is the last two bytes of its element, low
    // byte first. The second index runs fastest: (0, 1) is the second element, 9, 2, 0, and (1, 1)
    // the fourth, 9, 4, 0x80. Values are not sign-extended, which keeps -1 free to mean an index
    // out of range.
    EXPECT_EQ(channel.DotDescriptionTableValue(0, 1), 2);
    EXPECT_EQ(channel.DotDescriptionTableValue(1, 1), 0x8004);
    EXPECT_EQ(channel.DotDescriptionTableValue(2, 0), -1);
    EXPECT_EQ(channel.DotDescriptionTableValue(0, 2), -1);
}

TEST(DotDescription, NamesWhatIsWrongWithIt) {
    // An entry is an offset, the byte put there and the code expected. A verdict of 0 is still a
    // refusal, only without a code: 1 at offset 38 turns the pair offset 66 into 322, beyond the
    // 88 bytes.
    ExpectVerdicts(ParseDotDescription, DOTS,
                   {{7, 0, 4551},
                    {8, 4, 4552},
                    {49, 0, 4553},
                    {74, 1, 4554},
                    {48, 1, 4555},
                    {73, 1, 4556},
                    {75, 1, 4557},
                    {19, 6, 0},
                    {19, 4, 0},
                    {23, 0, 0},
                    {38, 1, 0},
                    {16, 3, 0},
                    {50, 4, 0}});
    ExpectEveryTruncationRefused(ParseDotDescription, DOTS);

    // The number of inks allowed depends on the build, so the same bytes are refused by one and
    // accepted by the other.
    const Resource seventeen = WriteDotDescription(std::vector<InkDots>(17));
    EXPECT_EQ(Verdict(ParseDotDescription, seventeen, NQM_BUILD), 0);
    EXPECT_EQ(Verdict(ParseDotDescription, seventeen, CPR_BUILD), ACCEPTED);
}

TEST(InkResource, InterpolatesAlongTheLineOfAnInkAndDotSize) {
    const Resource bytes = WriteInkResource({{1, {{10, 0, 20, 100}, {5, 1, 5, 2}}}, {2, {{0, 32767, 1, -32768}}}});
    const InkResource resource = ParseInkResource(bytes, NQM_BUILD).value();
    // Ink, dot size, value; the result and its code.
    const int32_t cases[][5] = {{1, 0, 15, 45568, 0}, {1, 0, 9, 30208, 0},     {1, 0, 256, -1, 0},
                                {1, 1, 5, -1, 4655},  {1, 2, 5, -1, 4654},     {2, 1, 5, -1, 0},
                                {3, 0, 5, -1, 0},     {2, 0, 255, 25263616, 0}};  // -16678658 x 256 wraps to 25230848
    // The first ink's line runs from (10, 0) to (20, 100), and a result is (y + 128) x 256: at 15,
    // y is 50, giving 178 x 256 = 45568. Values before the first point are extrapolated, so 9
    // gives y = -10 and 30208. The line with both points at 5 has no slope and gets 4655. In the
    // last case, adding 128 x 256 = 32768 to the wrapped product gives 25263616.
    for (const auto& [ink, size, value, result, code] : cases) {
        // Several cases fail without recording a code, so one left by the case before would be
        // mistaken for theirs.
        NqmSetLastError(0);
        EXPECT_EQ(resource.InkResourceInterpolate(ink, size, value), result) << ink << " " << size << " " << value;
        EXPECT_EQ(NQM_BUILD.LastError().Code(), code);
    }
    ExpectVerdicts(ParseInkResource, bytes, {{0, 0, 4651}, {8, 2, 4652}, {20, 0, 4653}, {35, 0x80, 0}, {18, 200, 0}});
    ExpectEveryTruncationRefused(ParseInkResource, bytes);
}

// Only the first count values belong to an entry; a count of 0 gives an empty vector.
std::vector<int32_t> Values(const HlcEntry& entry) {
    return {entry.values.begin(), entry.values.begin() + entry.count};
}

// A listed name matches when the name asked for begins with it, and class 255 in a block suits
// whatever the name gives. "finest" begins with both "fine" and "f" but gets class 1, or the
// result would be 20. "1" does not begin with "12", so only the third block is left for it. The
// two leading numbers have no such wildcard: 1, 2 finds nothing.
TEST(HlcTable, FindsTheFirstBlockWhoseClassesSuitTheNames) {
    const Resource bytes =
        WriteHlcTable({.micro_names = {{"fine", 1}, {"f", 2}},
                       .ink_set_names = {{"12", 5}},
                       .blocks = {{1, 1, 1, 5, {{10}}}, {1, 1, 2, 255, {{20}}}, {1, 1, 255, 255, {{30}}}}});
    const HlcTable table = ParseHlcTable(bytes, NQM_BUILD).value();
    const auto first_value = [&](std::string_view micro, std::string_view ink_set) {
        return table.HlcFindEntry(1, 1, micro, ink_set).value().values[0];
    };
    EXPECT_EQ(first_value("finest", "120"), 10);
    EXPECT_EQ(first_value("fine", "1"), 30);
    EXPECT_EQ(first_value("fast", ""), 20);
    EXPECT_EQ(first_value("other", "12"), 30);
    EXPECT_FALSE(table.HlcFindEntry(1, 2, "fine", "12"));
    ExpectVerdicts(ParseHlcTable, bytes, {{3, 'C', 4751}, {8, 4, 4752}, {17, 1, 0}});
    ExpectEveryTruncationRefused(ParseHlcTable, bytes);

    // A name may be listed once only, even if its classes differ, and each of the two name lists
    // has its own code. Blocks may share their leading numbers, as above, but not their classes as
    // well.
    EXPECT_EQ(Verdict(ParseHlcTable, WriteHlcTable({.micro_names = {{"a", 1}, {"a", 2}}})), 4753);
    EXPECT_EQ(Verdict(ParseHlcTable, WriteHlcTable({.ink_set_names = {{"a", 1}, {"a", 2}}})), 4754);
    EXPECT_EQ(Verdict(ParseHlcTable, WriteHlcTable({.blocks = {{1, 2}, {1, 2}}}), CPR_BUILD), 470055);
}

TEST(HlcTable, HoldsItsRowsByProcessOrderAndDotSize) {
    // Black's three sizes, cyan's five, and the first of magenta's.
    const std::vector<std::vector<int>> rows = {{0}, {1}, {2}, {3}, {0xFFFF, 17, 0xFFFF, 3}, {5}, {6}, {7}, {8}};
    const InkSetList inks = CreateInkSetList(11, 34).value();
    for (const int value_size : {1, 2}) {
        const Resource bytes = WriteHlcTable({.value_size = value_size, .blocks = {{11, 34, 255, 255, rows}}});
        // The parsed table is a temporary that ends with this statement, so the block may lean on
        // bytes but not on the table.
        const HlcBlock block = ParseHlcTable(bytes, NQM_BUILD)->HlcFindEntry(11, 34, "", "").value();
        NqmSetLastError(0);
        EXPECT_EQ(Values(block.HlcReadEntry(INK_BLACK, 2, inks)), std::vector{2});
        // An ink's rows start after those of the inks before it: cyan's size 1 is row 3 + 1 = 4,
        // and magenta's size 0 is row 3 + 5 = 8. Values of 0xFFFF in a row are left out, which
        // leaves 17 and 3.
        EXPECT_EQ(Values(block.HlcReadEntry(INK_CYAN, 1, inks)), (std::vector{17, 3}));
        EXPECT_EQ(Values(block.HlcReadEntry(INK_MAGENTA, 0, inks)), std::vector{8});
        // A size that the ink lacks and an ink outside the set both give an empty entry without a
        // code.
        EXPECT_EQ(block.HlcReadEntry(INK_BLACK, 3, inks).count + block.HlcReadEntry(INK_CLEAR, 0, inks).count, 0);
        EXPECT_EQ(NQM_BUILD.LastError().Code(), 0);
        // Magenta has this size, but its row would be 9 and the block ends with row 8, so here a
        // code is recorded.
        EXPECT_EQ(block.HlcReadEntry(INK_MAGENTA, 1, inks).count, 0);
        EXPECT_EQ(NQM_BUILD.LastError().Code(), 4757);

        // An ink without dot sizes ahead in the process order leaves the later inks without rows, and no code.
        InkSetList sizeless_black = inks;
        // Levels go by position, so the list is emptied and refilled in process order, with only
        // black's level changed.
        sizeless_black.max_levels = {};
        for (int32_t i = 0; i < inks.GetInkCount(); ++i)
            sizeless_black.max_levels.Append(inks.GetInkCode(i) == INK_BLACK ? 0 : inks.GetInkMaxLevel(i));
        // The 4757 from the check above is still recorded and would hide that the next lookups set
        // no code.
        NqmSetLastError(0);
        EXPECT_EQ(block.HlcReadEntry(INK_CYAN, 1, sizeless_black).count, 0);
        EXPECT_EQ(block.HlcReadEntry(INK_MAGENTA, 0, sizeless_black).count, 0);
        EXPECT_EQ(NQM_BUILD.LastError().Code(), 0);
    }
}

}  // namespace
}  // namespace kova::halftone
