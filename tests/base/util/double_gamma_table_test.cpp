/*
 * Builds gamma tables from pairs of end values and checks the 8-bit curve, its inverse and the two
 * mappings with 256 steps per level. Equal values give the identity, others a rising curve, and
 * extreme ones saturate.
 */
#include "base/util/double_gamma_table.h"

#include <gtest/gtest.h>

#include <memory>

namespace kova {
namespace {

std::unique_ptr<DoubleGammaTable> Built(double p0, double p255) {
    auto table = std::make_unique<DoubleGammaTable>();
    table->Build(p0, p255);
    return table;
}

TEST(DoubleGammaTable, IsTheIdentityForEqualValues) {
    const auto table = Built(100, 100);
    for (int level = 0; level < 256; ++level) {
        EXPECT_EQ(table->Forward(level), level);
        EXPECT_EQ(table->Inverse(level), level);
        EXPECT_EQ(table->MapScaled(level), 256.0 * level);
    }
    for (uint32_t value = 0; value < 65536; ++value) {
        // The mapping rounds to the nearest level: 127 gives 0 and 128 gives 1. For 65535 the sum
        // gives 256, hence the cap at 255.
        ASSERT_EQ(table->Map16(value), std::min(255U, (value + 128) / 256)) << value;
    }
    EXPECT_EQ(table->Map16(70000), 255);
    // Forward() keeps the low eight bits of its level, whereas Map16() above clamps.
    EXPECT_EQ(table->Forward(0x105), 5);
}

TEST(DoubleGammaTable, FollowsTheCurveAndInvertsIt) {
    const auto table = Built(200, 100);
    // 6502500 x 128 / (100 x 127^2 + 6502501) = 102.56
    EXPECT_EQ(table->Forward(128), 103);
    EXPECT_NEAR(table->MapScaled(128), 102.56 * 256, 1);
    for (int level = 1; level < 256; ++level) {
        EXPECT_GE(table->Forward(level), table->Forward(level - 1));
        // Rounding can merge neighbouring levels, so the way back may be one off.
        EXPECT_NEAR(table->Inverse(table->Forward(level)), level, 1);
        EXPECT_NEAR(table->Map16(static_cast<uint32_t>(table->MapScaled(level))), level, 1);
    }
}

TEST(DoubleGammaTable, SaturatesForValuesThatMakeNoCurve) {
    EXPECT_EQ(Built(-50, -100)->Forward(200), 0);
    EXPECT_EQ(Built(1, 0)->Forward(200), 255);
}

}  // namespace
}  // namespace kova
