/*
 * Runs hand-worked bit streams through DecodeTableBits, comparing status, byte count and the whole
 * output buffer, and then checks how DecompressTable takes the output length from the front of its
 * input. In these streams a literal's code is the eight bits of the byte itself, so 'a' in the
 * input gives 'a' in the output. A copy may overlap what it writes, and both bits past the input
 * and bytes before the output read as zero.
 */
#include "base/codec/table_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kova::codec {
namespace {

using namespace std::string_literals;
using Bytes = std::vector<uint8_t>;

// With the starting codes, C7 70 is a copy of nine bytes from three back and BC 00 the invalid symbol.
TEST(TableDecoder, DecodesStreamsWorkedOutByHand) {
    const struct {
        const char* what;
        Bytes bits;
        size_t length;
        size_t capacity;
        DecodeStatus status;
        std::string text;
    } cases[] = {
        {"literals", {'a', 'b', 'c'}, 3, 20, DecodeStatus::Ok, "abc"},
        {"overlapping copy", {'a', 'b', 'c', 0xC7, 0x70}, 12, 12, DecodeStatus::Ok, "abcabcabcabc"},
        {"copy cut to the length", {'a', 'b', 'c', 0xC7, 0x70}, 5, 20, DecodeStatus::Ok, "abcab"},
        {"copy from before the start", {'a', 0xC7, 0x70}, 7, 20, DecodeStatus::Ok, "a\0\0a\0\0a"s},
        {"bits past the end", {'a'}, 3, 20, DecodeStatus::Ok, "a\0\0"s},
        {"invalid symbol", {'a', 0xBC, 0x00}, 3, 20, DecodeStatus::InvalidSymbol, "a"},
        {"output too small", {'a', 'b', 'c', 0xC7, 0x70}, 12, 11, DecodeStatus::OutputFull, "abcabcabcab"},
    };
    // One work area serves all the streams in turn, so nothing that one of them leaves there may
    // change how the next is decoded.
    DecompressWorkArea work_area;
    for (const auto& test : cases) {
        Bytes output(test.capacity, '#');
        const DecodeResult result = DecodeTableBits(test.bits, test.length, output, work_area);
        EXPECT_EQ(result.status, test.status) << test.what;
        EXPECT_EQ(result.count, test.text.size()) << test.what;
        // The '#' filling shows a write past the count: with capacity 20 and "abc", the other 17
        // bytes must still be '#'.
        EXPECT_EQ(std::string(output.begin(), output.end()),
                  test.text + std::string(test.capacity - test.text.size(), '#'))
            << test.what;
    }
}

TEST(TableDecoder, TakesTheLengthFromTheStream) {
    DecompressWorkArea work_area;
    Bytes output(3);
    EXPECT_EQ(DecompressTable(Bytes{3, 0, 0, 0, 'a', 'b', 'c'}, output, work_area), 3u);
    EXPECT_EQ(DecompressTable(Bytes{4, 0, 0, 0, 'a', 'b', 'c'}, output, work_area), 0u);
    EXPECT_EQ(DecompressTable(Bytes{3, 0, 0}, output, work_area), 0u);
    // A stored length of 0 gives 5, the size of the whole input, although the output holds 3
    // bytes.
    EXPECT_EQ(DecompressTable(Bytes{0, 0, 0, 0, 'x'}, output, work_area), 5u);
}

}  // namespace
}  // namespace kova::codec
