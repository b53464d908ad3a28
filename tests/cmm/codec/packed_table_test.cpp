/*
 * Packs tables, unpacks them again and damages the wrapped form at known offsets. A wrapper is an
 * eight-byte mark, a stream length and the stream, which itself begins with the unpacked length.
 * Colour sets also have their LUT regrouped by channel before compression, and the last byte of
 * the mark tells the two forms apart. Packing and unpacking therefore both have to find the LUT,
 * and each is tested with sets where that is impossible. The builders for the two colour set
 * layouts supply the input.
 */
#include "cmm/codec/packed_table.h"

#include <gtest/gtest.h>

#include "base/util/byte_writer.h"
#include "base/util/file_object.h"
#include "cmm/codec/table_encoder.h"
#include "tests/support/temp_directory.h"

namespace kova::cmm {
namespace {

// Offsets into the wrapper. The last two are little-endian 32-bit numbers, and the mark's final
// byte says how the data was stored.
constexpr size_t MARK = 7;
constexpr size_t STREAM_LENGTH = 8;
constexpr size_t UNPACKED_LENGTH = 12;
constexpr int POINTS = 3;
constexpr int CHANNELS = 2;

// Channel 0 of every node is 10 and channel 1 is 20.
void WriteGridAndLut(ByteWriter& out, int axes) {
    out.Zeros(axes * POINTS);
    // Three points on each axis make 3^3 = 27 or 3^4 = 81 nodes, each with two channel bytes.
    for (int node = 0; node < (axes == 3 ? 27 : 81); ++node) out.U8(10).U8(20);
}

// The directory entry holds 28 because 2 + 12 + 6 + 4 + 4 bytes come before the tag. Axes,
// channels and the first grid size then lie at 32, 33 and 35, which the damage table below relies
// on.
ByteBuffer TaggedColourSet(int axes) {
    ByteWriter out(ByteOrder::Little);
    out.Text("KV").Zeros(12).Text("355100").Text("clut").U32(28);
    out.Text("clut").U8(axes).U8(CHANNELS).U8(0).Bytes(ByteBuffer(axes, POINTS)).Zeros(CHANNELS);
    WriteGridAndLut(out, axes);
    return out.Release();
}

// This layout has no directory: grid sizes are at 72 to 74 and the channel count at 75.
ByteBuffer FixedColourSet() {
    ByteWriter out(ByteOrder::Little);
    out.Text("KV").Zeros(12).Text("21").PadTo(72).Bytes(ByteBuffer(3, POINTS)).U8(CHANNELS);
    WriteGridAndLut(out, 3);
    return out.Release();
}

ByteBuffer Pack(const ByteBuffer& data) {
    ByteBuffer packed;
    EXPECT_EQ(PackTable(data, packed), 0);
    return packed;
}

ByteBuffer Unpack(const ByteBuffer& data) {
    ByteBuffer table;
    EXPECT_EQ(UnpackTable(data, table), 0);
    return table;
}

// Gives the codec's own code, which separates a stream that does not decode from a LUT that is not
// found.
int32_t Unwrap(std::span<const uint8_t> data) {
    ByteBuffer output;
    std::span<const uint8_t> table;
    return UnwrapCompressedTable(data, output, table);
}

TEST(PackedTable, WrapsTheStreamAndIgnoresWhatFollowsIt) {
    const ByteBuffer data = {'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c'};
    ByteBuffer packed = Pack(data);
    // The stream length 9 covers the four bytes of the unpacked length, 12, and the five stream
    // bytes after it.
    EXPECT_EQ(packed, (ByteBuffer{0x7A, 0xCF, 0x86, 0x5C, 0x7D, 0x90, 0x3C, 0xB9, 9,    0,   0,
                                  0,    12,   0,    0,    0,    'a',  'b',  'c',  0xC7, 0x70}));
    // Trailing bytes must not reach the decoder; the stored stream length marks the end.
    packed.resize(100, 0xFF);
    EXPECT_EQ(Unpack(packed), data);
}

TEST(PackedTable, LeavesAloneWhatIsWrappedOrWouldNotShrink) {
    // Only the last byte differs from a known mark, so this counts as plain data and not as a
    // wrapper.
    const ByteBuffer distinct = {0x7A, 0xCF, 0x86, 0x5C, 0x7D, 0x90, 0x3C, 0xBB, 1, 2};
    EXPECT_EQ(Pack(distinct), distinct);
    EXPECT_EQ(Unpack(distinct), distinct);
    const ByteBuffer wrapped = Pack(ByteBuffer(1000));
    EXPECT_EQ(Pack(wrapped), wrapped);

    ByteBuffer result;
    EXPECT_EQ(PackTable(ByteBuffer(8), result), TABLE_ERR_ARGUMENT);
    EXPECT_EQ(UnpackTable({}, result), TABLE_ERR_ARGUMENT);
}

TEST(PackedTable, StoresAColourLutChannelByChannel) {
    const std::pair<ByteBuffer, int> sets[] = {
        {TaggedColourSet(3), 27}, {TaggedColourSet(4), 81}, {FixedColourSet(), 27}};
    for (const auto& [set, nodes] : sets) {
        ByteBuffer packed = Pack(set);
        ASSERT_EQ(packed[MARK], 0xBA);
        EXPECT_EQ(Unpack(packed), set);

        ByteBuffer planar = set;
        // The LUT is the last 2 x nodes bytes of the set. Stored by channel, it holds all the 10s
        // and then all the 20s.
        std::fill_n(planar.end() - 2 * nodes, nodes, 10);
        std::fill_n(planar.end() - nodes, nodes, 20);
        // With the other mark, unpacking skips the regrouping and so reveals the order in which
        // the LUT was stored.
        packed[MARK] = 0xB9;
        EXPECT_EQ(Unpack(packed), planar);
    }
}

TEST(PackedTable, RefusesAColourSetThatEndsBeforeItsLutDoes) {
    for (ByteBuffer set : {TaggedColourSet(4), FixedColourSet()}) {
        ByteBuffer cut_short = Pack(set);
        // The unpacked length drops from 215 to 214, or from 139 to 138. The stream still decodes,
        // but the LUT lacks its last byte.
        --cut_short[UNPACKED_LENGTH];
        EXPECT_EQ(Unwrap(cut_short), codec::TABLE_ERR_NO_LUT);

        ByteBuffer result = {1};
        // Starts at 9 because 8 bytes are already refused as an argument error. The output must
        // keep its old content after each failure.
        for (size_t size = 9; size < set.size(); ++size)
            EXPECT_EQ(PackTable(ByteBuffer(set.begin(), set.begin() + size), result), TABLE_ERR_DATA) << size;
        EXPECT_EQ(result, ByteBuffer{1});
    }
}

// A planar wrapper around any bytes, made without the packer's checks.
ByteBuffer WrapAsPlanar(const ByteBuffer& data) {
    // Compression can make data longer, so the buffer has spare room and is then cut to the length
    // returned.
    ByteBuffer stream(2 * data.size() + 16);
    stream.resize(CompressTable(data, stream));
    ByteWriter out(ByteOrder::Little);
    out.Bytes(ByteBuffer{0x7A, 0xCF, 0x86, 0x5C, 0x7D, 0x90, 0x3C, 0xBA}).U32(stream.size()).Bytes(stream);
    return out.Release();
}

TEST(PackedTable, RefusesAColourSetWhoseLutCannotBeFound) {
    const struct {
        const char* what;
        ByteBuffer set;
        size_t offset;
        uint32_t value;
        size_t size;
    } DAMAGE[] = {
        {"no known version", TaggedColourSet(4), 16, '6', 1},
        {"directory entry beyond the data", TaggedColourSet(4), 24, 0xFFFFFFF0, 4},
        {"directory entry beside the tag", TaggedColourSet(4), 24, 29, 4},
        {"five axes", TaggedColourSet(4), 32, 5, 1},
        {"no channels", TaggedColourSet(3), 33, 0, 1},
        {"grid larger than the data", TaggedColourSet(3), 35, 200, 1},
        {"fixed layout without channels", FixedColourSet(), 75, 0, 1},
        {"fixed layout with a larger grid", FixedColourSet(), 73, 4, 1},
    };
    for (const auto& damage : DAMAGE) {
        ByteBuffer set = damage.set;
        // Writes the value's low bytes in little-endian order, as many as the row states.
        for (size_t i = 0; i < damage.size; ++i) set[damage.offset + i] = static_cast<uint8_t>(damage.value >> 8 * i);
        ByteBuffer packed = {1};
        EXPECT_EQ(PackTable(set, packed), TABLE_ERR_DATA) << damage.what;
        EXPECT_EQ(packed, ByteBuffer{1}) << damage.what;
        // PackTable() refuses these sets, so the wrapper is made by hand to reach the checks on
        // the unpacking side.
        EXPECT_EQ(Unwrap(WrapAsPlanar(set)), codec::TABLE_ERR_NO_LUT) << damage.what;
    }
}

TEST(PackedTable, RefusesLengthsThatCannotBeRight) {
    const ByteBuffer packed = Pack(TaggedColourSet(4));
    // Runs from the bare mark of eight bytes to one byte short of the whole.
    for (size_t size = MARK + 1; size < packed.size(); ++size)
        EXPECT_EQ(Unwrap(ByteBuffer(packed.begin(), packed.begin() + size)), codec::TABLE_ERR_DECODE) << size;

    const auto stream_size = LoadLittle<uint32_t>(&packed[STREAM_LENGTH]);
    // A stream length of 3 cannot even hold the unpacked length, and 0xFFFFFFFF exceeds the data.
    // The last row claims one byte more than 2056 times the stream length, which is refused as
    // well.
    const std::pair<size_t, uint32_t> patches[] = {{STREAM_LENGTH, 3},
                                                   {STREAM_LENGTH, 0xFFFFFFFF},
                                                   {UNPACKED_LENGTH, 0},
                                                   {UNPACKED_LENGTH, 2056 * stream_size + 1}};
    for (const auto& [offset, value] : patches) {
        ByteBuffer damaged = packed;
        StoreLittle(&damaged[offset], value);
        EXPECT_EQ(Unwrap(damaged), codec::TABLE_ERR_DECODE) << offset << " = " << value;
        ByteBuffer table;
        EXPECT_EQ(UnpackTable(damaged, table), TABLE_ERR_DATA);
    }
}

TEST(PackedTable, IsSavedAsItIsPacked) {
    const test::TempDirectory directory;
    const std::string path = directory.Path("table.bin");
    ByteBuffer saved;
    ASSERT_EQ(WrapCompressedTable(path.c_str(), FixedColourSet(), saved), 0);
    ASSERT_EQ(ReadWholeFile(path.c_str(), saved), KOVA_OK);
    EXPECT_EQ(saved, Pack(FixedColourSet()));
    EXPECT_EQ(WrapCompressedTable(directory.Path("missing/table.bin").c_str(), saved, saved), TABLE_ERR_FILE_OPEN);
}

}  // namespace
}  // namespace kova::cmm
