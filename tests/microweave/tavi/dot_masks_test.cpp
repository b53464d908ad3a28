#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "base/util/byte_order.h"
#include "microweave/tavi/core/dot_mask_set.h"
#include "tests/support/tavi_rig.h"

namespace kova::microweave {
namespace {

using Bytes = EngineVector<uint8_t>;

Bytes Copy(std::span<const uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

uint64_t Word(const GeneratedMasks& masks, size_t set, size_t mask, size_t word) {
    return LoadBig<uint64_t>(&masks.Mask(set, mask, false)[8 * word]);
}

class DotMasks : public testing::Test {
    test::ModuleMemory m_Memory;
};

TEST_F(DotMasks, TheBuiltInListsArePermutations) {
    const MaskSources none{};
    EXPECT_EQ(Copy(RotationList(none, 1).first(6)), (Bytes{58, 57, 44, 3, 46, 29}));
    EXPECT_EQ(Copy(RotationList(none, 2).first(6)), (Bytes{26, 25, 12, 3, 14, 29}));
    for (const auto& [list, first] :
         {std::pair{RotationList(none, 1), 1}, {RotationList(none, 2), 1}, {PhaseList(none), 0}}) {
        Bytes counting(list.size());
        std::iota(counting.begin(), counting.end(), static_cast<uint8_t>(first));
        EXPECT_TRUE(std::ranges::is_permutation(list, counting));
    }
}

TEST_F(DotMasks, APatternMaskTurnsItsWordFromRowToRow) {
    MaskSources sources{.rotations_1bit = {0, 4}, .row_rotations = {0, 8}};
    for (uint32_t pattern = 0; pattern < 8; ++pattern)
        sources.patterns.insert(sources.patterns.end(), {pattern << 28, 0});
    const auto masks = GenerateMasks({.flags = 0x4001, .spread = {{1, 8}}}, 8, sources, 1);
    // The spread takes the patterns 1 to 7, and 7 again; every other mask starts with the second rotation.
    EXPECT_EQ(Word(masks, 0, 0, 0), 0x1000000000000000u);
    EXPECT_EQ(Word(masks, 0, 0, 7), 0x0000100000000000u);
    EXPECT_EQ(Word(masks, 0, 6, 0), 0x7000000000000000u);
    EXPECT_EQ(Word(masks, 0, 7, 0), 0x0700000000000000u);
    EXPECT_EQ(Word(masks, 1, 0, 1), 0x0000010000000000u);
}

TEST_F(DotMasks, APeriodMaskEndsWhereItsWordComesRound) {
    const MaskSources sources{.period_pattern_2bit = {0xC0000000, 0}, .rotations_2bit = {1, 3}};
    const auto masks = GenerateMasks({.flags = 0x0008}, 100, sources, 2);
    EXPECT_EQ(masks.period, 16u);
    EXPECT_EQ(Word(masks, 0, 0, 0), 0x3000000000000000u);
    EXPECT_EQ(Word(masks, 0, 1, 0), 0x00C0000000000000u);
    // 180 steps are 360 dots, 8 more than a whole number of turns.
    EXPECT_EQ(Word(masks, 0, 0, 1), 0x0000300000000000u);
}

TEST_F(DotMasks, AThresholdMaskMirrorsItsSecondHalf) {
    const MaskSources sources{.grids = {{4, 2, {0, 63, 64, 200, 127, 128, 0, 255}}}};
    const auto masks = GenerateMasks({.flags = 0x4040, .threshold = {2, 0, 1}, .spread = {{0, 255}}}, 4, sources, 2);
    // The levels are 64, 128, 192 and 255.
    EXPECT_EQ(masks.masks, (Bytes{0xF0, 0x0C, 0xCC, 0xFC, 0xFC, 0xFC, 0xFF, 0xFF}));
    EXPECT_EQ(masks.inverted[0], 0x0F);
}

TEST_F(DotMasks, ATableMaskRepeatsOrWidensItsRow) {
    const MaskSources sources{.plane_records = {{2, 2, {0xA5, 0x1E, 0x0F, 0x80}}}};
    const ModeRecord mode{.flags = MODE_TABLE, .table = {5, 0}};
    EXPECT_EQ(GenerateMasks(mode, 1, sources, 1).masks, (Bytes{0xA5, 0x1E, 0xA5, 0x1E, 0xA5}));
    EXPECT_EQ(GenerateMasks(mode, 1, sources, 2).masks, (Bytes{0xCC, 0x33, 0x03, 0xFC, 0xCC}));
    EXPECT_EQ(GenerateMasks(mode, 1, sources, 2).inverted, (Bytes{0x00, 0xFF, 0xC0, 0x00, 0x00}));
    EXPECT_EQ(ResultOf(ERR_NO_MEMORY_TABLE_MASKS, [&] { GenerateMasks(mode, 2, sources, 1); }), 1028);
}

TEST_F(DotMasks, AMaskWrapsRoundFromItsPhase) {
    const Bytes mask = {1, 2, 4};
    Bytes row = {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF};
    ApplyMask(row, {mask, 2}, row.data());
    EXPECT_EQ(row, (Bytes{4, 1, 2, 0, 1, 2}));
}

}  // namespace
}  // namespace kova::microweave
