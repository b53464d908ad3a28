/*
 * Checks that the tag table reads and writes colour set bytes exactly, refuses damaged input and
 * keeps its rules on repeated signatures and the number of tags. Most tests build a set in memory,
 * load it and compare what ToBytes gives back. The last one goes through a real file in a
 * temporary directory.
 */
#include "cmm/colourset/colour_set_tag_table.h"

#include <gtest/gtest.h>

#include "tests/support/colour_set_bytes.h"
#include "tests/support/temp_directory.h"

namespace kova::cmm {
namespace {

using test::ColourSetBytes;
using test::Tag;
using Bytes = std::vector<uint8_t>;

// The header ends here: 2 bytes of mark, 12 zeros, 6 of layout and 4 of entry count. Each entry
// then takes 8 bytes, a signature and an offset.
constexpr size_t DIRECTORY = 24;

// A refused load is reported, but the test goes on with the table as it then is.
ColourSetTagTable Load(const Bytes& bytes) {
    ColourSetTagTable table;
    EXPECT_TRUE(table.LoadBytes(bytes));
    return table;
}

TEST(ColourSetTagTable, WritesEveryKindOfTagAgainByteForByte) {
    for (const bool wide : {false, true}) {
        const Bytes bytes = test::ColourSetOfEveryKind(wide);
        EXPECT_TRUE(Load(bytes).ToBytes() == bytes) << wide;
    }
}

TEST(ColourSetTagTable, KeepsOnlyTheSignatureOfAnUnknownTag) {
    EXPECT_EQ(Load(ColourSetBytes({Tag("what", {}, 40), Tag("rstp", {9})})).ToBytes(),
              ColourSetBytes({Tag("what", {}), Tag("rstp", {9})}));
}

TEST(ColourSetTagTable, RefusesEveryTruncationAndKeepsWhatItHeld) {
    const Bytes bytes = test::ColourSetOfEveryKind(false);
    // One table takes all the refused loads, so a load that changed it before failing shows in the
    // last comparison.
    ColourSetTagTable table = Load(bytes);
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(table.LoadBytes(Bytes(bytes.begin(), bytes.begin() + size))) << size;
    EXPECT_TRUE(table.ToBytes() == bytes);
}

TEST(ColourSetTagTable, RefusesForeignHeadersAndImpossibleCounts) {
    const auto patched = [](size_t offset, uint8_t value) {
        Bytes bytes = ColourSetBytes({Tag("rstp", {1})});
        bytes[offset] = value;
        return bytes;
    };
    // 32 inputs of two points each make 2^32 nodes, which 32-bit arithmetic would take for none.
    Bytes wrapping_grid = {32, 1, 0};
    wrapping_grid.resize(3 + 32, 2);
    // Numbers are stored low byte first, so 0x80 in the last byte of the count or offset makes it
    // at least 2^31.
    const std::pair<const char*, Bytes> cases[] = {
        {"mark", patched(1, 'W')},
        {"layout", patched(15, '4')},
        {"entry count", patched(DIRECTORY - 1, 0x80)},
        {"offset", patched(DIRECTORY + 7, 0x80)},
        {"65 tags", ColourSetBytes(std::vector(65, Tag("rstp", {1})))},
        {"grid", ColourSetBytes({Tag("clut", wrapping_grid, 200)})},
        {"rows", ColourSetBytes({Tag("mlut", {64, 1, 0, 2}, 200)})},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(ColourSetTagTable().LoadBytes(bytes)) << what;
}

TEST(ColourSetTagTable, GoesByTheLastEntryOfASignature) {
    constexpr ColourSetSignature RSTP = SignatureOf("rstp");
    ColourSetTagTable table = Load(ColourSetBytes({Tag("rstp", {1}), Tag("rstp", {2}), Tag("chcn", {3})}));
    EXPECT_EQ(table.FindTag(RSTP)->Get(1), 2u);
    // The signature is there already, so AddTag replaces its last entry in place and hands back
    // the stored tag to be set. RemoveTag likewise takes only the last one, and the first rstp
    // comes to light again.
    table.AddTag(table.CreateColourSetTag(RSTP))->Set(1, 0, 4);
    EXPECT_EQ(table.ToBytes(), ColourSetBytes({Tag("rstp", {1}), Tag("rstp", {4}), Tag("chcn", {3})}));
    table.RemoveTag(RSTP);
    EXPECT_EQ(table.ToBytes(), ColourSetBytes({Tag("rstp", {1}), Tag("chcn", {3})}));
}

TEST(ColourSetTagTable, TakesNoMoreThan64Tags) {
    // Repeated signatures count towards the 64. The new tag has another signature, so it cannot
    // replace an entry and needs a place of its own.
    ColourSetTagTable table = Load(ColourSetBytes(std::vector(64, Tag("rstp", {1}))));
    EXPECT_EQ(table.AddTag(table.CreateColourSetTag(SignatureOf("chcn"))), nullptr);
    EXPECT_EQ(table.TagCount(), 64u);
}

TEST(ColourSetTagTable, SavesANewTableAndLoadsItFromTheFile) {
    const test::TempDirectory directory;
    ColourSetTagTable table;
    table.AddTag(table.CreateColourSetTag(SignatureOf("mlut")));
    ASSERT_TRUE(table.SaveToFile(directory.Path("set").c_str()));
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes, at which a plain string literal would be cut off. The
    // offset 0x20 is 24 bytes of header plus 8 of the single entry.
    EXPECT_EQ(directory.Read("set"), "KV"s + std::string(12, '\0') + "355100\1\0\0\0mlut\x20\0\0\0mlut\1\1\0\0"s);

    ColourSetTagTable loaded;
    EXPECT_FALSE(loaded.LoadFromFile(directory.Path("missing").c_str()));
    ASSERT_TRUE(loaded.LoadFromFile(directory.Path("set").c_str()));
    EXPECT_EQ(loaded.TagSignature(0), SignatureOf("mlut"));
}

}  // namespace
}  // namespace kova::cmm
