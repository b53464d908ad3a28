/*
 * Holds the screening kernels, plain and vector, to the codes that the pixel-by-pixel reference
 * gives for random screens, runs and ink, and then to one row worked out by hand. A screen goes
 * two ways: the reference takes it as it is, the kernel takes the biased matrix that
 * StageResources builds from it. Each form starts from a copy of the same old row, so what it
 * leaves outside the run is compared too.
 */
#include "halftone/pipeline/stage/screen_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/util/arithmetic.h"
#include "tests/halftone/pipeline/stage/stage_fixtures.h"

namespace kova::halftone {
namespace {

using namespace test;

ReferenceScreen RandomScreen(std::mt19937& random) {
    ReferenceScreen screen = ShuffledScreen(4 + random() % 30, 1 + random() % 9, random());
    // RandomCoverages goes no higher than 4082, so this cell must stay blank at every level.
    screen.thresholds[0] = 4095;
    if (random() % 2) {
        screen.shift_x = random() % 0x10000;
    } else {
        // A shift as large as the height is still in range; KernelMatrix refuses a shift of 5 in a
        // tile of 4 rows.
        screen.shift_y = random() % (screen.height + 1);
    }
    screen.offset_x = random() % 100;
    screen.offset_y = random() % 100;
    return screen;
}

template <typename Sample>
void ExpectKernelMatchesReference(int bits, bool full_range, int sample_shift) {
    std::mt19937 random(bits);
    StageResources resources;
    const int level_count = sizeof(Sample) == 1 ? 256 : 0x10000 >> sample_shift;
    CoverageTable table = RandomCoverages(level_count, (1 << bits) - 1, random);
    table[0][0] = 4080;  // or skipping blank groups would not show
    const std::vector<LevelAmounts> levels = KernelLevels(table);
    const bool skips_blank = !full_range || sizeof(Sample) == 2;

    for (int round = 0; round < 200; ++round) {
        const ReferenceScreen screen = RandomScreen(random);
        const int first = random() % 40;
        const int end = first + random() % 150;
        const int line = random() % INT32_MAX;

        // Both rows are as short as they may be, so that a sanitizer sees any access behind them.
        std::vector<uint8_t> old_dots(CeilDiv(end * bits, 8));
        std::ranges::generate(old_dots, std::ref(random));
        std::vector<Sample> ink(old_dots.size() * 8 / bits);
        // With at least two samples in three at 0, about one group of four in five is wholly blank
        // and puts the skipping to the test.
        for (Sample& sample : ink) sample = random() % 3 ? 0 : static_cast<Sample>(random() << random() % 9);

        DotCodes expected = UnpackCodes(old_dots, bits);
        for (int x = first; x < std::ssize(ink); ++x) {
            // The groups count from pixel 0, not from the start of the run, so pixels outside the
            // run also decide whether a group is blank.
            const bool blank = skips_blank && std::count(&ink[x / 4 * 4], &ink[x / 4 * 4] + 4, 0) == 4;
            // The rest of the run's last byte is cleared: with 2 bits and an end of 5, pixels 5 to
            // 7 become 0. Pixels before `first` keep their old codes.
            expected[x] = x >= end || blank ? 0 : screen.Code(x, line, table[ink[x] >> sample_shift]);
        }

        for (const KernelForm form : {KernelForm::Plain, KernelForm::Vector}) {
            std::vector<uint8_t> dots = old_dots;
            const ScreenKernel kernel = SelectScreenKernel(sizeof(Sample), bits, full_range, form);
            kernel({dots.data(),
                    ink.data(),
                    {levels.data(), sample_shift},
                    resources.KernelMatrix(screen),
                    {screen.offset_x, screen.offset_y},
                    first,
                    end - first,
                    line});
            ASSERT_EQ(UnpackCodes(dots, bits), expected) << "round " << round << ", form " << static_cast<int>(form);
        }
    }
}

TEST(ScreenKernels, MatchThePixelByPixelReferenceInBothForms) {
    for (const int bits : {1, 2}) {
        SCOPED_TRACE(bits);
        ExpectKernelMatchesReference<uint8_t>(bits, false, 0);
        ExpectKernelMatchesReference<uint8_t>(bits, true, 0);
        ExpectKernelMatchesReference<uint16_t>(bits, true, 0);
        ExpectKernelMatchesReference<uint16_t>(bits, false, 8);
    }
}

TEST(ScreenKernels, TestOneBitOfTheDifferenceAlsoForWideThresholds) {
    StageResources resources;
    const ScreenMatrix* matrix = resources.KernelMatrix({4, 1, {999, 1500, 0x2000 + 999, 0x1000 + 2000}});
    const std::vector<LevelAmounts> levels = KernelLevels({{2000, 1000, 0}});
    const std::vector<uint8_t> ink(16);
    for (const KernelForm form : {KernelForm::Plain, KernelForm::Vector}) {
        std::vector<uint8_t> dots(4);
        SelectScreenKernel(1, 2, true, form)({dots.data(), ink.data(), {levels.data()}, matrix, {}, 0, 16, 0});
        // The codes are those of bit 12 in the biased threshold less the coverage. The third cell
        // holds 0x2000 + 999 + 8192 = 17383; less 2000, 1000 and 0 that is 0x3C17, 0x3FFF and
        // 0x43E7, and two of these have the bit, hence code 2. A plain comparison would give 0.
        EXPECT_EQ(dots, std::vector<uint8_t>(4, 0b10'01'10'11));
    }
}

}  // namespace
}  // namespace kova::halftone
