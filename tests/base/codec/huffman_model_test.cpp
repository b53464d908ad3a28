/*
 * Checks the Huffman model's codes at the start, the points at which counting symbols brings a
 * rebuild, and the length limit under very uneven counts.
 */
#include "base/codec/huffman_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kova::codec {
namespace {

TEST(HuffmanModel, StartsWithEightAndNineBitCodesInSymbolOrder) {
    HuffmanModel model;
    model.Start();
    for (uint32_t symbol = 0; symbol < SYMBOL_COUNT; ++symbol) {
        EXPECT_EQ(model.Codes()[symbol].length, symbol < 120 ? 8 : 9) << symbol;
        // The 120 eight-bit codes use up the first 240 nine-bit values, so symbol 120 starts at
        // 240 and symbol 391 ends at 511.
        EXPECT_EQ(model.Codes()[symbol].bits, symbol < 120 ? symbol : symbol + 120) << symbol;
    }
}

TEST(HuffmanModel, RebuildsAfter1096SymbolsAndThenAfterEvery3704) {
    HuffmanModel model;
    model.Start();
    std::vector<int> rebuilds;
    for (int coded = 1; coded <= 9000; ++coded) {
        if (model.Count('a')) rebuilds.push_back(coded);
    }
    EXPECT_EQ(rebuilds, (std::vector{1096, 4800, 8504}));
    EXPECT_EQ(model.Codes()['a'].length, 1);
}

// Four frequent symbols hang the 388 others below depth 4, where 264 of them would need 13 bits.
TEST(HuffmanModel, LimitsLengthsAndStillUsesEveryBitPatternOnce) {
    SymbolCounts counts;
    counts.fill(1);
    std::ranges::copy(std::array<uint16_t, 4>{1800, 1000, 550, 358}, counts.begin() + 100);
    HuffmanCodes codes;
    RebuildHuffmanTables(counts, codes);

    std::vector<int> owners(1 << MAX_CODE_LENGTH);
    for (const HuffmanCode code : codes) {
        ASSERT_LE(code.length, MAX_CODE_LENGTH);
        const int free_bits = MAX_CODE_LENGTH - code.length;
        // A code claims every full-length pattern that begins with it, 8 of them with 3 free bits.
        // One owner each means that no code begins another and no pattern is left over.
        for (int rest = 0; rest < 1 << free_bits; ++rest) ++owners.at(code.bits << free_bits | rest);
    }
    EXPECT_EQ(owners, std::vector<int>(owners.size(), 1));
    EXPECT_EQ(codes[100].length, 1);
    EXPECT_EQ(codes[101].length, 2);
}

}  // namespace
}  // namespace kova::codec
