/*
 * Judges the samples by their properties, not by stored values: the thresholds by how little the
 * dot count varies from block to block, the dot model by the volume that its sizes print together.
 * The two tests share nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "samples/blue_noise.h"
#include "samples/dot_model.h"

namespace kova::samples {
namespace {

TEST(BlueNoise, SpreadsItsDotsFarMoreEvenlyThanChance) {
    constexpr int SIZE = BLUE_NOISE_SIZE;
    constexpr int BLOCK = 16;
    const std::vector<uint16_t> thresholds = MakeBlueNoise();
    for (const int amount : {80, 500, 2040, 3500, 4000}) {
        const double coverage = amount / 4080.0;
        // The blocks straddle the tile's edges, where a seam would show.
        std::vector<int> dots(SIZE * SIZE / (BLOCK * BLOCK));
        for (int i = 0; i < SIZE * SIZE; ++i) {
            const int x = (i + BLOCK / 2) % SIZE;
            const int y = (i / SIZE + BLOCK / 2) % SIZE;
            dots[y / BLOCK * (SIZE / BLOCK) + x / BLOCK] += thresholds[i] < amount;
        }
        const double mean = BLOCK * BLOCK * coverage;
        double variance = 0;
        for (const int count : dots) variance += (count - mean) * (count - mean) / static_cast<double>(dots.size());
        // Dots thrown at random would vary as a binomial count does. At amount 2040 half the cells
        // print: the mean is 256 / 2 = 128 and the variance by chance 128 / 2 = 64, so the blocks
        // must stay below 21.3.
        const double variance_by_chance = mean * (1 - coverage);
        EXPECT_LT(variance, variance_by_chance / 3) << amount;
    }
}

TEST(DotModel, RisesInAStraightLineFromBlankToSolid) {
    for (const int bits : {1, 2}) {
        const std::vector<DotSizeModel> sizes = MakeDotModel(bits);
        ASSERT_EQ(std::ssize(sizes), (1 << bits) - 1);
        for (int level = 0; level < DOT_MODEL_LEVELS; ++level) {
            int coverage = 0;
            int volume = 0;
            for (const DotSizeModel& size : sizes) {
                coverage += size.amounts[level];
                volume += size.amounts[level] * size.volume;
            }
            EXPECT_LE(coverage, 4080);
            // Level 255 asks for 16 x 255 = 4080 times the last size's volume. Both ends must be
            // exact; between them whole amounts may miss by two such dots.
            EXPECT_NEAR(volume, 16 * level * sizes.back().volume, level % 255 == 0 ? 0 : 2 * sizes.back().volume);
        }
    }
}

}  // namespace
}  // namespace kova::samples
