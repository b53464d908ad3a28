/*
 * Checks TdffDocument against a container laid out byte by byte in ByHand, whose contents VALUES
 * lists a second time as paths, types and data. Writing must give exactly those bytes, and reading
 * them back through ReadEverything must give exactly those values. ForEachReader repeats a check
 * for both access modes, from a file and from memory. The damage tests cut or overwrite the same
 * bytes and expect an error code, so a change to the layout in ByHand also moves the positions
 * that they compute from ROOT and CHILD.
 */
#include "base/tdff/document.h"

#include <gtest/gtest.h>

#include <array>

#include "base/util/byte_writer.h"
#include "tests/support/temp_directory.h"

namespace kova::tdff {
namespace {

using Bytes = std::vector<uint8_t>;

// The header takes 28 bytes: 4 of magic, two 16-bit words, the root offset and 16 zeros.
constexpr int32_t ROOT = 28;
// The root table takes 4 bytes for its count and 7 entries of 16, 4 + 112 = 116, and the child
// follows directly.
constexpr int32_t CHILD = ROOT + 116;

// A container of seven entries, field by field. The first is a child table that holds one text.
Bytes ByHand(ByteOrder order) {
    ByteWriter out(order);
    out.Text("TDFF").U16(order == ByteOrder::Big ? 0x1111 : 0).U16(0x0100).U32(ROOT).Zeros(16).U32(7);
    // An entry is 16 bytes: identifier, type, count, and a last field that holds the value itself
    // if it fits in 4 bytes, otherwise its offset from the start of the entry's own table.
    const auto head = [&](int id, int type, int count) -> ByteWriter& { return out.U32(id).U32(type).U32(count); };
    // The child's count is its size in bytes: 4 for its own count, 16 for one entry and 5 for the
    // text, 25 in all. The next value therefore lies at 116 + 25 = 141.
    head(7, 71, 25).U32(116);
    head(1, 3, 2).U16(0x0102).U16(-2);
    // Text is stored with its bits inverted, 'a' (0x61) as 0x9E, but the closing zero stays 0.
    head(2, 51, 4).U8(0x9E).U8(0x9D).U8(0x9C).U8(0);
    head(3, 2, 5).U32(141);
    head(4, 25, 1).U32(146);
    head(5, 61, 1).U32(154);
    head(6, 5, 0).U32(0);
    out.U32(1);
    head(1, 51, 5).U32(20);
    out.U8(~'K').U8(~'O').U8(~'V').U8(~'A').U8(0);
    // The low half of the 64-bit value comes first in both byte orders; the order applies only
    // within each half.
    out.Text("12345").U32(0x55667788).U32(0x11223344);
    for (int word = 1; word <= 6; ++word) out.U16(word);
    return out.Release();
}

constexpr std::array<int16_t, 2> SHORTS = {0x0102, -2};
constexpr int64_t WIDE = 0x1122334455667788;
constexpr std::array<uint16_t, 6> RECORD = {1, 2, 3, 4, 5, 6};

struct Stored {
    std::vector<int32_t> path;
    TdffType type;
    int32_t count;
    const void* data;

    // The path is a view of this object's vector and must not outlive it.
    IdPath Path() const { return std::span<const int32_t>(path); }
};

// The order matters for writing: {7, 1} comes first because table 7 is the first root entry in
// ByHand. Text counts include the closing zero, so "KOVA" has 5.
const Stored VALUES[] = {
    {{7, 1}, TdffType::Text, 5, "KOVA"}, {{1}, TdffType::Int16, 2, &SHORTS}, {{2}, TdffType::Text, 4, "abc"},
    {{3}, TdffType::UInt8, 5, "12345"},  {{4}, TdffType::Int64, 1, &WIDE},   {{5}, TdffType::Record, 1, &RECORD},
    {{6}, TdffType::Int32, 0, nullptr},
};

// The first code that opening the container and reading every value gives.
TdffResult ReadEverything(const Bytes& bytes, AccessMode mode, bool from_file) {
    const test::TempDirectory directory;
    const std::string path = directory.Write("a.tdf", bytes);
    TdffDocument document;
    // Check and Require leave the body at the first failure, and Attempt turns that into the
    // returned code.
    return Attempt([&] {
        Check(from_file ? document.Open(path.c_str(), mode) : document.OpenMemory(bytes, mode));
        for (const Stored& stored : VALUES) {
            TdffValueBuffer value;
            Check(document.CopyValue(stored.Path(), value));
            const auto* expected = static_cast<const uint8_t*>(stored.data);
            // A wrong value gives -1, apart from the document's own positive codes, so a test can
            // tell a reported error from data silently misread.
            Require(value.type == stored.type && value.count == stored.count &&
                        std::equal(value.data.begin(), value.data.end(), expected),
                    -1);
        }
    });
}

template <typename Body>
void ForEachReader(Body body) {
    for (const AccessMode mode : {AccessMode::OnFile, AccessMode::InMemory}) {
        for (const bool from_file : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << ", file " << from_file);
            body(mode, from_file);
        }
    }
}

TEST(TdffDocument, WritesTheLayoutInBothByteOrders) {
    TdffDocument document;
    ASSERT_EQ(document.CreateEmpty(), TDFF_OK);
    for (const Stored& value : VALUES)
        ASSERT_EQ(document.SetValue(value.Path(), value.type, value.count, value.data), 0);

    const test::TempDirectory directory;
    for (const uint16_t mark : {MARK_LITTLE_ENDIAN, MARK_BIG_ENDIAN}) {
        const Bytes expected = ByHand(mark ? ByteOrder::Big : ByteOrder::Little);
        int32_t size = 0;
        // A call with an empty buffer fails but sets the size needed, which the second call then
        // uses.
        EXPECT_EQ(document.SaveMemory({}, size, mark), TDFF_ERR_INSUFFICENT_BUFFER);
        // The 0xEE filling makes any byte that saving skips differ from the expected zeros.
        Bytes bytes(size, 0xEE);
        EXPECT_EQ(document.SaveMemory(bytes, size, mark), TDFF_OK);
        EXPECT_EQ(bytes, expected);
        EXPECT_EQ(document.Save(directory.Path("a.tdf").c_str(), mark), TDFF_OK);
        EXPECT_EQ(directory.Read("a.tdf"), std::string(expected.begin(), expected.end()));
    }
    // On Linux this device opens normally and fails on writing, which separates a write error from
    // the open error that a folder gives.
    EXPECT_EQ(document.Save("/dev/full", 0), TDFF_ERR_FILE_WRITE);
    EXPECT_EQ(document.Save(directory.Path().c_str(), 0), TDFF_ERR_FILE_OPEN);
}

TEST(TdffDocument, EveryReaderAgreesWithTheLayout) {
    Bytes odd_mark = ByHand(ByteOrder::Little);
    // The mark becomes 0x0011, neither of the two known ones, and must be read as little endian.
    odd_mark[4] = 0x11;
    ForEachReader([&](AccessMode mode, bool from_file) {
        for (const Bytes& bytes : {ByHand(ByteOrder::Little), ByHand(ByteOrder::Big), odd_mark}) {
            EXPECT_EQ(ReadEverything(bytes, mode, from_file), TDFF_OK);
        }
    });
}

TEST(TdffDocument, ATruncatedContainerGivesACode) {
    const Bytes whole = ByHand(ByteOrder::Little);
    ForEachReader([&](AccessMode mode, bool from_file) {
        for (size_t length = 0; length < whole.size(); ++length) {
            // Every length must fail, even one byte short, because the last 12 bytes belong to the
            // record under identifier 5. Being greater than 0 also excludes the -1 of a wrong
            // value.
            EXPECT_GT(ReadEverything({whole.begin(), whole.begin() + length}, mode, from_file), 0) << length;
        }
    });
}

TEST(TdffDocument, CountsAndOffsetsMustStayInsideTheSource) {
    // Each pair is a byte position and the 32-bit number written there. In an entry, + 8 is the
    // count and + 12 the offset, so ROOT + 4 + 12 is where the first entry points to its child. In
    // the last pair, 0x20000001 elements of 8 bytes make 0x100000008, which is 8 in 32 bits and
    // would pass a check done after the overflow.
    const std::pair<int32_t, int32_t> DAMAGE[] = {
        {ROOT + 4 + 12, 0},                   // the child is its own parent
        {ROOT + 4 + 12, -4},                  // or lies before it
        {ROOT + 4 + 12, INT32_MAX},           //
        {CHILD + 4 + 8, -5},                  // a negative element count
        {CHILD + 4 + 12, -CHILD},             // a value before its table
        {ROOT + 4 + 4 * 16 + 8, 0x20000001},  // a byte size that wraps to 8
    };
    ForEachReader([&](AccessMode mode, bool from_file) {
        for (const auto& [position, value] : DAMAGE) {
            Bytes bytes = ByHand(ByteOrder::Little);
            StoreLittle(&bytes[position], value);
            // Only bytes from memory opened with InMemory give the memory code; either a file or
            // the OnFile mode gives the file code.
            const bool file = from_file || mode == AccessMode::OnFile;
            EXPECT_EQ(ReadEverything(bytes, mode, from_file), file ? TDFF_ERR_FILE_READ : TDFF_ERR_MEMORY_ACCESS)
                << position << " = " << value;
        }
    });
}

// On file, a copy of the bytes stands for the file: cut short, it fails as the file does, never as memory.
TEST(TdffDocument, AnImageOfADamagedFileReadsAsTheFileDoes) {
    const Bytes whole = ByHand(ByteOrder::Little);
    for (size_t length = 0; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
        const TdffResult code = ReadEverything(cut, AccessMode::OnFile, true);
        EXPECT_EQ(ReadEverything(cut, AccessMode::OnFile, false), code) << length;
        EXPECT_NE(code & 0xFF00, TDFF_ERR_ALLOC_MEM) << length;
    }
    EXPECT_EQ(TdffDocument().OpenMemory({}, AccessMode::OnFile), TDFF_ERR_FILE_READ);
}

// Taken as missing, an entry would leave its reader to look elsewhere, as in a sound container without it.
TEST(TdffDocument, OnFileALookupInACutListOfEntriesFailsAsARead) {
    const Bytes whole = ByHand(ByteOrder::Little);
    // The cuts fall after a table's count or inside an entry's head. The second ends at 136, after
    // the identifier and type of entry 6; the last leaves 15 of the 16 bytes of the child's only
    // entry.
    const struct {
        int32_t end;
        std::vector<int32_t> value;
    } CUTS[] = {
        {ROOT + 4, {6}},
        {ROOT + 4 + 16 * 6 + 8, {6}},  // the last entry, a head short
        {CHILD + 4, {7, 1}},
        {CHILD + 4 + 15, {7, 1}},
    };
    for (const auto& [end, value] : CUTS) {
        const test::TempDirectory directory;
        const Bytes cut(whole.begin(), whole.begin() + end);
        const std::string path = directory.Write("a.tdf", cut);
        for (const bool from_file : {false, true}) {
            TdffDocument document;
            // Opening succeeds on file although entries are cut off, so it is the lookup that has
            // to notice.
            ASSERT_EQ(from_file ? document.Open(path.c_str(), AccessMode::OnFile)
                                : document.OpenMemory(cut, AccessMode::OnFile),
                      TDFF_OK);
            TdffValueBuffer found;
            EXPECT_EQ(document.CopyValue(std::span(value), found), TDFF_ERR_FILE_READ) << end;
            TableHandle handle = ROOT_TABLE;
            EXPECT_EQ(document.FindTable(std::span(value), handle), TDFF_ERR_FILE_READ) << end;
        }
    }
}

// Tables inside each other; every entry of one leads to the next.
Bytes Nested(int levels, int entries) {
    ByteWriter out(ByteOrder::Little);
    out.Text("TDFF").U32(0).U32(ROOT).Zeros(16);
    for (int level = 1; level < levels; ++level) {
        out.U32(entries);
        // The offset 4 + 16 * entries is the end of this table, where the next begins, so with two
        // entries both lead to the same child.
        for (int id = 0; id < entries; ++id) out.U32(id).U32(71).U32(4).U32(4 + 16 * entries);
    }
    return out.U32(0).Release();
}

TEST(TdffDocument, RefusesTreesThatAreTooDeepOrShareTheirBytes) {
    TdffDocument document;
    EXPECT_EQ(document.OpenMemory(Nested(256, 1), AccessMode::InMemory), TDFF_OK);
    EXPECT_EQ(document.OpenMemory(Nested(257, 1), AccessMode::InMemory), TDFF_ERR_MEMORY_ACCESS);
    // Depth is not the reason here, as 64 is below the limit of 256. With two entries per table,
    // following each of them would reach the last table 2^63 times, from a container of 2300
    // bytes.
    EXPECT_EQ(document.OpenMemory(Nested(64, 2), AccessMode::InMemory), TDFF_ERR_MEMORY_ACCESS);
}

TEST(TdffDocument, ARepeatedIdentifierAnswersFirstOnFileAndLastInMemory) {
    Bytes bytes = ByHand(ByteOrder::Little);
    // Copies identifier, type and count of the second entry over the third, but not the value
    // field. Both are now identifier 1 with two 16-bit integers: the first starts with 0x02, the
    // second with the 0x9E left from the text.
    std::copy_n(&bytes[ROOT + 4 + 16], 12, &bytes[ROOT + 4 + 32]);
    for (const auto& [mode, first_byte] : {std::pair(AccessMode::OnFile, 0x02), {AccessMode::InMemory, 0x9E}}) {
        TdffDocument document;
        TdffValueBuffer value;
        ASSERT_EQ(document.OpenMemory(bytes, mode), TDFF_OK);
        ASSERT_EQ(document.CopyValue({1}, value), TDFF_OK);
        EXPECT_EQ(value.data[0], first_byte);
    }
    // With a different type under the same identifier, loading into memory refuses the container
    // instead of letting the last entry win.
    bytes[ROOT + 4 + 32 + 4] = static_cast<uint8_t>(TdffType::UInt8);
    EXPECT_EQ(TdffDocument().OpenMemory(bytes, AccessMode::InMemory), TDFF_ERR_PARAM);
}

TEST(TdffDocument, AnswersQueriesThroughHandlesInBothModes) {
    for (const AccessMode mode : {AccessMode::OnFile, AccessMode::InMemory}) {
        TdffDocument document;
        ASSERT_EQ(document.OpenMemory(ByHand(ByteOrder::Big), mode), TDFF_OK);
        TableHandle child = ROOT_TABLE;
        EntryHead entry;
        char text[5] = {};
        EXPECT_EQ(document.FindTable({3}, child), TDFF_ERR_PARAM);
        EXPECT_EQ(document.FindTable({8}, child), TDFF_ERR_NOTSUPPORT);
        ASSERT_EQ(document.FindTable({7}, child), TDFF_OK);
        EXPECT_EQ(document.GetEntry({}, 1, entry, child), TDFF_ERR_NOTSUPPORT);
        // Even when the buffer is too small, the call fills in type and count, and the next call
        // uses that count of 5 as its capacity.
        EXPECT_EQ(document.GetValue({1}, entry.type, entry.count, text, 4, child), TDFF_ERR_INSUFFICENT_BUFFER);
        EXPECT_EQ(document.GetValue({1}, entry.type, entry.count, text, entry.count, child), TDFF_OK);
        EXPECT_STREQ(text, "KOVA");

        const bool on_file = mode == AccessMode::OnFile;
        TdffValueList values(3);
        EXPECT_EQ(document.GetValuesAt(0, values), on_file ? TDFF_OK : TDFF_ERR_NOTSUPPORT);
        // On file the list is replaced by the one value found; in memory the refused call leaves
        // its three elements alone.
        EXPECT_EQ(values.size(), on_file ? 1u : 3u);
        EXPECT_EQ(document.GetValuesAt(7, values), on_file ? TDFF_ERR_PARAM : TDFF_ERR_NOTSUPPORT);
        EXPECT_EQ(document.SetValue({9}, TdffType::Text, 0, "x"), on_file ? TDFF_ERR_NOTSUPPORT : TDFF_OK);
    }
}

TEST(TdffDocument, TellsWhyAFileDoesNotServe) {
    const test::TempDirectory directory;
    TdffDocument document;
    EXPECT_EQ(document.Open(directory.Path("none").c_str(), AccessMode::OnFile), TDFF_ERR_FILE_OPEN);
    EXPECT_EQ(document.Open(directory.Write("text", "not a container").c_str(), AccessMode::OnFile),
              TDFF_ERR_FILE_READ);

    const std::string path = directory.Write("a.tdf", ByHand(ByteOrder::Little));
    ASSERT_EQ(document.Open(path.c_str(), AccessMode::OnFile), TDFF_OK);
    std::filesystem::remove(path);
    int32_t count = 0;
    // Opening on file does not keep the contents: once the file is removed, the next query fails.
    EXPECT_EQ(document.GetCount({}, count), TDFF_ERR_UNKNOWN);
}

}  // namespace
}  // namespace kova::tdff
