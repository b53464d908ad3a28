/*
 * Checks the row coder against packets written out by hand and against a plain second
 * implementation of the same run-length rules. The helpers code into a buffer of the worst-case
 * size and then cut it to the length that the coder returns, so a wrong length shows up as a wrong
 * result. The magnitude of the compression value is the shortest run that gets a packet of its
 * own, and its sign chooses how literals are gathered.
 */
#include "microweave/tavi/command/row_coder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <vector>

namespace kova::microweave {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Coded(int compression, const Bytes& row) {
    Bytes packets(row.size() * RowCoder::WORST_GROWTH + RowCoder::SLACK);
    packets.resize(RowCoder(static_cast<int8_t>(compression)).Code(row, packets.data()));
    return packets;
}

Bytes CodedZeros(int compression, size_t count) {
    Bytes packets(count * RowCoder::WORST_GROWTH + RowCoder::SLACK);
    packets.resize(RowCoder(static_cast<int8_t>(compression)).CodeZeros(count, packets.data()));
    return packets;
}

// Goes from run to run, a byte at a time.
Bytes SlowlyCoded(int compression, const Bytes& row) {
    // Taken on an int, so -128 gives 128, and then only a full run of 128 is coded as a run.
    const auto threshold = static_cast<size_t>(std::abs(compression));
    const auto run_at = [&](size_t at) {
        size_t run = 0;
        while (at + run < row.size() && run < 128 && row[at + run] == row[at]) ++run;
        return run;
    };
    Bytes packets;
    for (size_t at = 0, count; at < row.size(); at += count) {
        const size_t left = row.size() - at;
        count = run_at(at);
        if (count >= threshold) {
            // A run of 3 gives 1 - 3 = -2, written as 0xFE, and the longest, 128, gives 0x81.
            packets.push_back(static_cast<uint8_t>(1 - count));
            packets.push_back(row[at]);
            continue;
        }
        if (compression > 0) count = threshold;
        while (count < left && count < 128 && run_at(at + count) < threshold) count += run_at(at + count);
        // The threshold may reach past the row's end, and a rest shorter than it is taken whole.
        // Adding a whole run can overshoot, hence the cut to 127.
        count = left < threshold ? left : std::min<size_t>(count, 127);
        packets.push_back(static_cast<uint8_t>(count - 1));
        for (size_t i = 0; i < count; ++i) packets.push_back(row[at + i]);
    }
    return packets;
}

TEST(RowCoder, WritesTheKnownPackets) {
    EXPECT_EQ(Coded(2, {0x41, 0x41, 0x41, 0x42, 0x43}), (Bytes{0xFE, 0x41, 0x01, 0x42, 0x43}));
    EXPECT_EQ(Coded(-3, {0x10, 0x20, 0x20, 0x20, 0x20, 0x30}), (Bytes{0x00, 0x10, 0xFD, 0x20, 0x00, 0x30}));
    // Coder A's literal takes three bytes, though the second of them starts a run.
    EXPECT_EQ(Coded(3, {1, 2, 2, 2, 2, 2}), (Bytes{0x02, 1, 2, 2, 0xFE, 2}));
    // 300 is 128 + 128 + 44, and 1 - 44 is 0xD5.
    EXPECT_EQ(CodedZeros(4, 300), (Bytes{0x81, 0, 0x81, 0, 0xD5, 0}));
    EXPECT_EQ(CodedZeros(4, 2), (Bytes{0x01, 0, 0}));

    Bytes distinct(130);
    std::iota(distinct.begin(), distinct.end(), uint8_t{0});
    const Bytes packets = Coded(-2, distinct);
    // A literal of 127 behind its count byte and one of 3 behind the next: 128 + 4.
    ASSERT_EQ(packets.size(), 132u);
    EXPECT_EQ(packets[0], 0x7E);
    EXPECT_EQ(packets[128], 0x02);
}

TEST(RowCoder, AgreesWithThePlainWalkForEveryThresholdAndRunLength) {
    std::minstd_rand random(7);
    for (const int compression : {1, -1, 2, -2, 3, -3, 5, 16, -16, -17, 127, -127, -128}) {
        for (int trial = 0; trial < 300; ++trial) {
            const uint32_t longest_run = std::array{1u, 2u, 4u, 20u, 300u}[trial % 5];
            Bytes row;
            for (const size_t size = 1 + random() % 600; row.size() < size;)
                row.resize(std::min<size_t>(size, row.size() + 1 + random() % longest_run), uint8_t(random() % 200));
            // Spare capacity would hide a read past the row's end from a memory checker.
            row.shrink_to_fit();

            const Bytes expected = SlowlyCoded(compression, row);
            ASSERT_EQ(Coded(compression, row), expected) << compression << ", trial " << trial;
            ASSERT_EQ(RowCoder(static_cast<int8_t>(compression)).CodedSize(row), expected.size());
            ASSERT_EQ(CodedZeros(compression, row.size()), SlowlyCoded(compression, Bytes(row.size())));
        }
    }
}

}  // namespace
}  // namespace kova::microweave
