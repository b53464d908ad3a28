/*
 * Reads six fixed bytes in both byte orders and at an offset, then checks that a failure lasts and
 * that impossible counts and offsets are refused.
 */
#include "base/util/byte_reader.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

constexpr uint8_t BYTES[] = {0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF};

TEST(ByteReader, ReadsInTheStatedOrder) {
    EXPECT_EQ(ByteReader(BYTES, ByteOrder::Little).U32(), 0x04030201u);
    EXPECT_EQ(ByteReader(BYTES, ByteOrder::Big).U32(), 0x01020304u);
    EXPECT_EQ(ByteReader(BYTES, ByteOrder::Little).At(4).S16(), -2);
}

TEST(ByteReader, StaysFailedAfterAReadPastTheEnd) {
    ByteReader in(BYTES, ByteOrder::Little);
    in.Skip(4);
    EXPECT_EQ(in.U32(), 0u);
    // Moving back to readable bytes does not clear the failure, so U8() gives 0 instead of 0x01.
    in.Seek(0);
    EXPECT_EQ(in.U8(), 0);
    EXPECT_FALSE(in.Ok());
}

TEST(ByteReader, RefusesCountsThatAreNegativeOrWrap) {
    const ByteReader in(BYTES, ByteOrder::Little);
    EXPECT_TRUE(in.Has(3, 2));
    EXPECT_FALSE(in.Has(-1));
    // 2^63 elements of 2 bytes wrap to 0 in 64 bits, so a plain product would seem to fit.
    EXPECT_FALSE(in.Has(uint64_t{1} << 63, 2));
    EXPECT_FALSE(in.At(uint64_t{1} << 32).Ok());
}

}  // namespace
}  // namespace kova
