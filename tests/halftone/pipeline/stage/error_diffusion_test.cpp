/*
 * Tests error diffusion from the single kernels up to the choice of a filter and the noise that
 * starts the error rows. KernelPlane drives one kernel line by line and carries its errors from
 * each line to the next, so lines must be given in order from the top. The kernels are compared
 * with a slower reference in both dots and errors, and then judged by the coverage they reach on
 * flat areas. The last tests cover filter selection and the handover of errors between passes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "halftone/pipeline/stage/error_diffusion_method.h"
#include "tests/halftone/pipeline/stage/stage_fixtures.h"

namespace kova::halftone {
namespace {

using namespace test;
using enum DiffusionFilter;

// The names select the filter of the reference and label failures.
constexpr std::pair<DiffusionFilter, const char*> FILTERS[] = {
    {Even6, "Even6"}, {Even5, "Even5"}, {H2, "H2"}, {H4, "H4"}, {V2, "V2"}};

// One plane with its error row, driven by the kernel alone.
class KernelPlane {
public:
    // The error row has a margin on both sides, because the kernel also reaches errors beside the
    // pixels of its run.
    KernelPlane(ErrorDiffusionKernel kernel, const CoverageTable& table, const ReferenceScreen& screen, int width)
        : errors(width + 2 * ReferenceDiffuser::MARGIN),
          m_Kernel(kernel),
          m_Table(KernelLevels(table)),
          m_Matrix(m_Resources.KernelMatrix(screen)),
          m_Offset{screen.offset_x, screen.offset_y} {
        BuildDiffusionLevels(kernel, {m_Table.data()}, m_Levels);
    }

    // The row starts with every bit set.
    DotCodes DiffuseLine(std::span<const uint8_t> ink, int first, int count, int line) {
        // Bytes that the kernel leaves alone can be told by their set bits. The width must fill
        // whole bytes: 160 pixels of 2 bits take 40.
        std::vector<uint8_t> dots(ink.size() * m_Kernel.bits / 8, 0xFF);
        const HalftoneRow row{dots.data(), ink.data(), {m_Table.data()}, m_Matrix, m_Offset, first, count, line};
        // The kernel gets the address of pixel 0, behind the left margin.
        RunDiffusionKernel(m_Kernel, m_Levels, row, &errors[ReferenceDiffuser::MARGIN]);
        return UnpackCodes(dots, m_Kernel.bits);
    }

    // Public so that tests can compare the errors or preset them. They persist between calls of
    // DiffuseLine.
    std::vector<int32_t> errors;

private:
    // Declared before m_Matrix, which is initialised from it; members are initialised in the order
    // of declaration.
    StageResources m_Resources;
    ErrorDiffusionKernel m_Kernel;
    std::vector<LevelAmounts> m_Table;
    const ScreenMatrix* m_Matrix;
    ScreenOffset m_Offset;
    DiffusionLevels m_Levels;
};

void ExpectKernelMatchesReference(ErrorDiffusionKernel kernel, const char* filter) {
    constexpr int WIDTH = 160;
    const int largest_code = (1 << kernel.bits) - 1;
    const int per_byte = 8 / kernel.bits;
    // A fixed seed repeats the same tables and runs every time, so a failing line can be
    // reproduced.
    std::mt19937 random(kernel.level_mode);
    const CoverageTable table = RandomCoverages(256, largest_code, random);
    ReferenceScreen screen = ShuffledScreen(13, 6, 1);
    screen.shift_y = 2;
    screen.offset_x = 5;
    KernelPlane plane(kernel, table, screen, WIDTH);
    ReferenceDiffuser reference(filter, kernel.level_mode, table, screen, WIDTH);

    for (int line = 0; line < 120; ++line) {
        std::vector<uint8_t> ink(WIDTH);
        for (uint8_t& sample : ink) sample = random() % 8 ? static_cast<uint8_t>(random()) : 0;
        const int first = line % 3 ? random() % 20 : 0;
        const int count = line % 5 ? WIDTH - first - random() % 20 : line / 5 % 10;

        DotCodes expected = reference.DiffuseLine(ink, first, count, line);
        for (int x = 0; x < WIDTH; ++x) {
            // The kernel writes whole bytes: with four pixels to a byte, a run of two from pixel 5
            // touches pixels 4 to 7. An empty run needs its own test, or one at pixel 6 would seem
            // to touch that byte.
            const bool touched =
                count > 0 && x / per_byte >= first / per_byte && x / per_byte <= (first + count - 1) / per_byte;
            if (!touched) expected[x] = largest_code;
        }
        ASSERT_EQ(plane.DiffuseLine(ink, first, count, line), expected) << "line " << line;
        // Comparing the errors as well shows a deviation on the line where it arises, even if the
        // dots still agree.
        ASSERT_EQ(plane.errors, reference.Errors()) << "line " << line;
    }
}

// Five filters, each with one 1-bit kernel and three 2-bit level modes, make the twenty.
TEST(DiffusionKernels, AllTwentyMatchTheTwoRowReferenceInDotsAndErrors) {
    for (const auto& [filter, name] : FILTERS) {
        SCOPED_TRACE(name);
        ExpectKernelMatchesReference({filter, 1, 0}, name);
        for (const int level_mode : {0, 1, 2}) ExpectKernelMatchesReference({filter, 2, level_mode}, name);
    }
}

TEST(DiffusionKernels, CoverFlatAreasAsTheirAmountSays) {
    constexpr int SIZE = 256;
    CoverageTable table;
    // Level 255 gives 4080, which is full coverage, so the expected share of dots is level / 255.
    for (int level = 0; level < 256; ++level) table.push_back({16 * level});
    for (const auto& [filter, name] : FILTERS) {
        for (const int level : {0, 1, 8, 60, 128, 200, 247, 254, 255}) {
            KernelPlane plane({filter, 1, 0}, table, ShuffledScreen(64, 64, 1), SIZE);
            const std::vector<uint8_t> ink(SIZE, static_cast<uint8_t>(level));
            double dots = 0;
            for (int line = 0; line < SIZE; ++line)
                dots += std::ranges::count(plane.DiffuseLine(ink, 0, SIZE, line), 1);
            // Blank and full areas must be exact; a stray dot or hole there would fail.
            EXPECT_NEAR(dots / (SIZE * SIZE), level / 255.0, level % 255 == 0 ? 0 : 0.005) << name;
        }
    }
}

// The diffused size covers 16 per level, as do the unused ones below it; the larger sizes cover a half and a quarter.
CoverageTable TableDiffusingSize(int level_mode) {
    CoverageTable table;
    for (int level = 0; level < 256; ++level) {
        std::vector<int> coverages;
        // The product is shifted as a whole: level 128 in mode 0 gives 2048, 1024 and 512, and in
        // mode 1 gives 2048, 2048 and 1024.
        for (int size = 0; size < 3; ++size) coverages.push_back(16 * level >> std::max(size - level_mode, 0));
        table.push_back(coverages);
    }
    return table;
}

TEST(DiffusionKernels, CoverFlatAreasWithTheDiffusedSizeAndLeaveTheLargerSizesToTheScreen) {
    constexpr int SIZE = 256;
    const ReferenceScreen screen = ShuffledScreen(64, 64, 1);
    for (const auto& [filter, name] : FILTERS) {
        for (const int level_mode : {0, 1, 2}) {
            const CoverageTable table = TableDiffusingSize(level_mode);
            // Code 0 means no dot, so the codes are one above the size indexes.
            const int diffused_code = level_mode + 1;
            for (const int level : {0, 1, 60, 128, 200, 254, 255}) {
                SCOPED_TRACE(testing::Message() << name << ", level mode " << level_mode << ", level " << level);
                KernelPlane plane({filter, 2, level_mode}, table, screen, SIZE);
                const std::vector<uint8_t> ink(SIZE, static_cast<uint8_t>(level));
                double dots = 0;
                for (int line = 0; line < SIZE; ++line) {
                    const DotCodes codes = plane.DiffuseLine(ink, 0, SIZE, line);
                    for (int x = 0; x < SIZE; ++x) {
                        const int screen_code = screen.Code(x, line, table[level]);
                        // Taking the larger of both codes catches a big dot that the kernel adds
                        // as well as one that it leaves out.
                        if (std::max(codes[x], screen_code) > diffused_code) {
                            ASSERT_EQ(codes[x], screen_code) << "pixel " << x << " of line " << line;
                        } else {
                            // Elsewhere the kernel may set the diffused size or nothing, so
                            // smaller sizes must not appear.
                            ASSERT_TRUE(codes[x] == 0 || codes[x] == diffused_code) << codes[x];
                        }
                        dots += codes[x] != 0;
                    }
                }
                // The dots of larger sizes count too, since the amount of the diffused size is the
                // coverage of all dots together.
                EXPECT_NEAR(dots / (SIZE * SIZE), 16 * level / 4080.0, level % 255 == 0 ? 0 : 0.005);
            }
        }
    }
}

TEST(DiffusionKernels, WrapTheErrorsThatPileUpBehindTheRun) {
    // One amount for every level makes the ink values irrelevant; only the preset errors matter.
    KernelPlane plane({H2, 1, 0}, CoverageTable(256, {1000}), ShuffledScreen(8, 8, 1), 32);
    const std::vector<uint8_t> ink(32);
    for (const int32_t extreme : {INT32_MAX, INT32_MIN}) {
        std::ranges::fill(plane.errors, extreme);
        plane.DiffuseLine(ink, 0, 8, 0);
        // The run ends at pixel 7, so this is the second entry behind it. It must have changed,
        // which a sum held at the limit would not show.
        EXPECT_NE(plane.errors[ReferenceDiffuser::MARGIN + 9], extreme);
    }
}

TEST(ErrorDiffusionMethod, ChoosesItsFilterByTheRatioOfResolutions) {
    // The choice is not symmetrical: 720 by 1000 still gets an even filter, while 1000 by 720 gets
    // none. A zero on either axis also gives none.
    const struct {
        int32_t horizontal, vertical, ht_type;
        std::optional<DiffusionFilter> filter;
    } cases[] = {{720, 720, 6, Even6}, {720, 1000, 5, Even5}, {1440, 720, 5, H2}, {2000, 720, 6, H2},
                 {2880, 720, 6, H4},   {720, 1440, 6, V2},    {1000, 720, 6, {}}, {3, 1, 6, {}},
                 {720, 2880, 6, {}},   {0, 720, 6, {}},       {720, 0, 6, {}}};
    for (const auto& [horizontal, vertical, ht_type, filter] : cases) {
        // The bits per colour and the final argument must come back as the bits and level mode of
        // the kernel.
        const auto kernel = SelectDiffusionKernel(
            {.ht_type = ht_type, .h_resolution = horizontal, .v_resolution = vertical, .bit_per_color = 2}, 1);
        EXPECT_EQ(kernel, filter ? std::optional(ErrorDiffusionKernel{*filter, 2, 1}) : std::nullopt) << horizontal;
    }
}

TEST(NoiseRows, StartFromNoiseAndHandTheErrorOverBetweenPasses) {
    MemoryPool pool;
    NoiseRows rows(16, INK_CYAN, pool);
    // Stepping back by the margin reaches the noise in front of pixel 0 too.
    const int32_t* start = rows.RowOfPass(0) - NoiseRows::MARGIN;
    EXPECT_EQ(std::vector(start, start + 16),
              (std::vector{16, 16, 16, 16, 16, 16, 16, -16, -16, 16, -16, -16, -16, 16, -16, 16}));

    std::ranges::copy(std::array{4, 5, 1000, -7}, rows.RowOfPass(0));
    rows.SwitchDiffusionPasses(2);
    // A switch with 2 must leave the row of pass 0 as it was.
    EXPECT_EQ(rows.RowOfPass(0)[2], 1000);
    rows.SwitchDiffusionPasses(1);
    // Positive errors turn into a negated fifth without its fraction: 4 gives 0, 5 gives -1 and
    // 1000 gives -200. The negative -7 is kept.
    EXPECT_EQ(std::vector(rows.RowOfPass(0), rows.RowOfPass(0) + 4), (std::vector{0, -1, -200, -7}));
}

}  // namespace
}  // namespace kova::halftone
