/*
 * Feeds hand-made halftone rows to the dot counter and compares the results with sums worked out
 * by hand. A holder must be set up before it counts, and the caller's 64-bit counters, handed over
 * as bytes, are read only after the merge.
 */
#include "render/output/dot_counter.h"

#include <gtest/gtest.h>

namespace kova::render {
namespace {

using Counters = std::vector<uint64_t>;
using Rows = std::vector<uint8_t>;

std::span<uint8_t> BytesOf(Counters& counters) {
    return {reinterpret_cast<uint8_t*>(counters.data()), counters.size() * DOT_COUNTER_BYTES};
}

TEST(DotCounter, CountsEachDotSizeIntoItsInksRecord) {
    Counters totals(6);
    DotCountSettings settings{.page_totals = BytesOf(totals), .bits_per_pixel = 2, .weights = {9, 9}};
    settings.record_of_code[255] = 1;
    DotCountHolder counts;
    EXPECT_EQ(counts.Count(0, Rows{1}), KOVA_ERR_INTERNAL);
    ASSERT_EQ(counts.Setup(settings), KOVA_OK);
    counts.Count(255, Rows{0x1B, 0xFF, 0x40});
    counts.Count(7, Rows(1 << 20, 0xAA));  // more than one summed field holds
    counts.Merge();
    // 0x1B holds one dot each of the values 0 to 3, 0xFF four 3s and 0x40 a single 1, so record 1
    // gets 2, 1 and 5; zeros are not counted.
    EXPECT_EQ(totals, (Counters{0, 4 << 20, 0, 2, 1, 5}));
}

TEST(DotCounter, WeighsTheRawCountsAtTheEndOfThePage) {
    for (const auto& [divisor, expected] : {std::pair(2, Counters{8, 3, 5}), std::pair(0, Counters{15, 5, 9})}) {
        Counters totals(3);
        Counters raw(3);
        DotCountHolder counts;
        ASSERT_EQ(counts.Setup({BytesOf(totals), BytesOf(raw), 1, {0, 1, 2}, {3, -4}, divisor}), KOVA_OK);
        counts.Count(0, Rows{0x1F});
        counts.Count(1, Rows{0xF1});
        counts.Count(2, Rows{0xFF, 0x80});
        counts.Merge();
        EXPECT_EQ(raw, (Counters{5, 5, 9}));
        // 5 * 3 / 2 = 7.5 rounds up to 8. A weight of -4 counts as 1, and so does a divisor of 0.
        EXPECT_EQ(totals, expected);
    }
}

TEST(DotCounter, RefusesCountersThatAreTooShort) {
    Counters totals(5);
    // Two records of three counters each need six.
    EXPECT_EQ(DotCountHolder().Setup({BytesOf(totals), {}, 2, {0, 1}}), KOVA_ERR_PARAM);
    EXPECT_EQ(DotCountHolder().Setup({}), KOVA_ERR_PARAM);
}

}  // namespace
}  // namespace kova::render
