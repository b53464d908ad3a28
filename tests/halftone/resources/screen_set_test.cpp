/*
 * Checks single threshold screens and the sets that assign them to inks. The element tests write
 * one source matrix in several stored forms, parse each and compare lookups by position and by
 * sorted cell with the source. The set tests go through a fixture that lends resources from a host
 * and builds a set from a screen id, a Vinfo id and an ink set. Some misfits stop a set from being
 * built, while others show only when an offset is looked up, so those tests read the last error at
 * both points.
 */
#include "halftone/resources/screen_set.h"

#include "halftone/resources/resource_cache.h"
#include "tests/halftone/resources/resource_checks.h"
#include "tests/support/nqm_rig.h"
#include "tests/support/small_halftone_resources.h"

namespace kova::halftone {
namespace {

using namespace samples;
using namespace test;

TEST(ScreenElement, GivesTheSameThresholdsAndSortedCellsInEveryForm) {
    const ScreenSource source = UniformScreen(12, 8, 35);
    // The matrix of 12 x 8 divides evenly into each of these cell sizes, so the cells cover all 96
    // positions.
    for (const auto& [columns, rows] : {std::pair{4, 4}, {4, 2}, {2, 4}}) {
        for (const Resource& bytes :
             {WritePlainScreen(source, 16), WritePlainScreen(source, 12), WriteTiledScreen(source, columns, rows)}) {
            const ScreenElement element = ParseScreenElement(bytes, NQM_BUILD).value();
            for (int i = 0; i < 96; ++i) ASSERT_EQ(element.ScreenSetThreshold(i % 12, i / 12), source.thresholds[i]);
            // Tiles repeat to the right; a plain matrix ends at its edge.
            for (const int x : {12, 17, 12 * 40 + 5})
                EXPECT_EQ(element.ScreenSetThreshold(x, 7), element.IsTiled() ? source.thresholds[84 + x % 12] : -1);
            EXPECT_EQ(element.ScreenSetThreshold(0, 8), -1);
            EXPECT_EQ(element.ScreenSetThreshold(-1, 0), -1);

            // The last cell: a position's rank leads to its threshold.
            const int cell = 96 / (columns * rows) - 1;
            for (int k = 0; k < columns * rows; ++k) {
                // The rank belongs to position k of the cell, while the threshold in the same
                // result is the k-th smallest. Asking again with the rank as index must therefore
                // lead back to the threshold at position k.
                const int rank = element.ScreenSetSortedThreshold(cell, k, columns, rows).value().rank;
                EXPECT_EQ(element.ScreenSetSortedThreshold(cell, rank, columns, rows).value().threshold,
                          element.ScreenSetThreshold(12 - columns + k % columns, 8 - rows + k / columns));
            }
            EXPECT_FALSE(element.ScreenSetSortedThreshold(cell + 1, 0, columns, rows));
        }
    }
}

// A plain matrix can be seen as cells of any size that it holds.
TEST(ScreenElement, SortsTheCellsOfAPlainMatrixWhateverTheirSize) {
    const ScreenSource source = UniformScreen(8, 8, 27);
    const Resource bytes = WritePlainScreen(source, 16);
    const ScreenElement element = ParseScreenElement(bytes, NQM_BUILD).value();
    for (const auto& [columns, rows] : {std::pair{8, 1}, {1, 8}, {8, 8}, {3, 5}, {5, 2}}) {
        // Only whole cells count: 3 x 5 gives 2 x 1 = 2 cells, and the columns and rows left over
        // belong to none.
        const int cells = (8 / columns) * (8 / rows);
        for (int cell = 0; cell < cells; ++cell) {
            std::vector<int> thresholds;
            for (int i = 0; i < columns * rows; ++i) {
                // Cells run from left to right and then down. For 3 x 5, cell 1 starts at x = 1 %
                // 2 x 3 = 3 and covers columns 3 to 5.
                const int x = cell % (8 / columns) * columns + i % columns;
                const int y = cell / (8 / columns) * rows + i / columns;
                thresholds.push_back(source.thresholds[static_cast<size_t>(y * 8 + x)]);
            }
            std::vector<int> sorted = thresholds;
            std::ranges::sort(sorted);
            for (int k = 0; k < columns * rows; ++k) {
                const SortedThreshold got = element.ScreenSetSortedThreshold(cell, k, columns, rows).value();
                EXPECT_EQ(got.threshold, sorted[static_cast<size_t>(k)]) << columns << " x " << rows;
                // The rank is the place of the unsorted k-th threshold in the sorted cell, counted
                // from 0.
                EXPECT_EQ(got.rank, std::ranges::find(sorted, thresholds[static_cast<size_t>(k)]) - sorted.begin());
            }
        }
        EXPECT_FALSE(element.ScreenSetSortedThreshold(cells, 0, columns, rows));
    }
    // A cell wider or higher than the matrix leaves no whole cell, so even cell 0 is refused.
    EXPECT_FALSE(element.ScreenSetSortedThreshold(0, 0, 9, 1));
    EXPECT_FALSE(element.ScreenSetSortedThreshold(0, 0, 1, 9));
}

TEST(ScreenElement, PacksTwoTwelveBitThresholdsIntoThreeBytes) {
    const Resource bytes = WritePlainScreen({3, 1, {0x123, 0x456, 0x789}, 2}, 12);
    // The thresholds follow a header of 28 bytes. 0x123 and 0x456 share the middle byte 0x61: its
    // low half is the top digit of the first, its high half the lowest digit of the second. An odd
    // last threshold takes two bytes, with the upper half of the second left at 0.
    EXPECT_EQ(Resource(bytes.begin() + 28, bytes.end()), (Resource{0x23, 0x61, 0x45, 0x89, 0x07}));
    const ScreenElement element = ParseScreenElement(bytes, NQM_BUILD).value();
    EXPECT_EQ(element.ScreenSetThreshold(2, 0), 0x789);
    EXPECT_EQ(std::pair(element.shift_x, element.shift_y), std::pair(2, 0));
    ExpectEveryTruncationRefused(ParseScreenElement, bytes);
}

TEST(ScreenElement, NamesWhatIsWrongWithIt) {
    ScreenSource source = UniformScreen(8, 4);
    source.shift_x = 4;
    // Each damage is applied to a fresh copy, so the entries do not add up and may reuse an
    // offset.
    ExpectVerdicts(ParseScreenElement, WritePlainScreen(source),
                   {{4, 0, 4951},
                    {9, 2, 4952},
                    {16, 0, 4953},
                    {14, 0, 4954},
                    {26, 2, 4955},
                    {23, 4, 4956},
                    {27, 1, 4957},
                    {10, 29, 0}});
    const Resource tiled = WriteTiledScreen(source, 4, 2);
    // The tiled form has a layout of its own, so the offsets above do not carry over. Different
    // damages may share a code: two at offset 20 and one at 24 all end in 4983.
    ExpectVerdicts(ParseScreenElement, tiled,
                   {{8, 1, 4952},
                    {68, 4, 4980},
                    {40, 0, 4981},
                    {32, 0, 4982},
                    {20, 8, 4983},
                    {16, 4, 4984},
                    {24, 4, 4983},
                    {20, 0, 4983},
                    {32, 6, 4985},
                    {36, 3, 4986},
                    {28, 5, 4987},
                    {56, 2, 4988},
                    {52, 6, 4989},
                    {60, 1, 4991},
                    {59, 0x80, 4990},
                    {73, 0x80, 0}});  // the last: rank 8 of 8 entries
    ExpectEveryTruncationRefused(ParseScreenElement, tiled);
}

// Holds the host and the cache that a set is built with. Each Build replaces the cache, so changed
// host resources are read anew, and a set from an earlier Build should no longer be used. The
// cache is declared after the host and is therefore destroyed first, while the services it was
// given still exist.
struct ScreenSetTest : testing::Test {
    static constexpr int32_t INDEX = FIRST_FREE_RESOURCE_ID;

    const ScreenSet* Build(int32_t dither_id, EngineBuild build = NQM_BUILD, int32_t ink_set = 1) {
        build.LastError().Set(0);
        return BuildScreenSet(dither_id, SMALL_VINFO, *CreateInkSetList(ink_set, 1),
                              cache.emplace(host.services, build));
    }

    ResourceHost host{SmallHalftoneResources()};
    std::optional<ResourceCache> cache;
};

TEST_F(ScreenSetTest, PlacesElementsAndOffsetsByProcessOrder) {
    const std::vector<int> plain(4, SMALL_PLAIN_SCREEN);
    // A row of the index starts with black, whose place in the process order is 3; that is why the
    // tiled screen, written first in the second row, is found at BLACK.
    host.resources[INDEX] = WriteScreenIndex({plain, {SMALL_TILED_SCREEN, plain[1], plain[2], plain[3]}});
    const ScreenSet& set = *Build(INDEX);
    constexpr int CYAN = 0, YELLOW = 2, BLACK = 3;
    EXPECT_EQ(set.row_count, 2);
    EXPECT_TRUE(set.Element(1, BLACK)->IsTiled());
    // Both places name the same screen id, so they share one element.
    EXPECT_EQ(set.Element(1, CYAN), set.Element(0, BLACK));
    EXPECT_EQ(set.Element(2, CYAN), nullptr);
    EXPECT_EQ(std::pair(set.ScreenSetOffsetX(0, CYAN), set.ScreenSetOffsetY(0, CYAN)), std::pair(4, 3));
    EXPECT_EQ(std::pair(set.ScreenSetOffsetX(0, YELLOW), set.ScreenSetOffsetY(0, YELLOW)), std::pair(3, 5));

    // This replaces the cache, so it comes after the last use of the set above.
    EXPECT_EQ(Build(INDEX, CPR_BUILD), nullptr);
    EXPECT_EQ(CPR_BUILD.LastError().Code(), 510056);
}

TEST_F(ScreenSetTest, TakesABareElementForEveryInkAndClearsTheLastError) {
    cache.emplace(host.services, NQM_BUILD);
    // The call is made directly, as Build would clear the error itself. The leftover code must be
    // gone after a success.
    NqmSetLastError(1234);
    const ScreenSet& set = *BuildScreenSet(SMALL_PLAIN_SCREEN, SMALL_VINFO, *CreateInkSetList(3, 1), *cache);
    EXPECT_EQ(NQM_BUILD.LastError().Code(), 0);
    EXPECT_EQ(set.row_count, 1);
    // A bare element has no index to give it rows, so it makes one row in which the inks share the
    // same element.
    EXPECT_EQ(set.Element(0, 5), set.Element(0, 0));

    // The Vinfo element has rows for four inks only.
    EXPECT_EQ(set.ScreenSetOffsetY(0, 4), -1);
    EXPECT_EQ(NQM_BUILD.LastError().Code(), 5053);
}

TEST_F(ScreenSetTest, RefusesAnIndexOrVinfoThatDoesNotFitTheInks) {
    // The same index is accepted for other inks in the tests above; here the ink set alone makes
    // it unfit, and no set is returned.
    EXPECT_EQ(Build(SMALL_SCREEN_INDEX, NQM_BUILD, 3), nullptr);
    EXPECT_EQ(NQM_BUILD.LastError().Code(), 5153);
    EXPECT_EQ(Build(SMALL_PLAIN_SCREEN, NQM_BUILD, 1008), nullptr);
    EXPECT_EQ(NQM_BUILD.LastError().Code(), 5055);

    host.resources[SMALL_VINFO] = WriteVinfo({{{1, 0}}});
    // This Vinfo does not stop the build, so the result can be dereferenced; the lookup then gives
    // -1 and records the code.
    EXPECT_EQ(Build(SMALL_PLAIN_SCREEN, NQM_BUILD, 0)->ScreenSetOffsetX(0, 0), -1);
    EXPECT_EQ(NQM_BUILD.LastError().Code(), 5054);
}

}  // namespace
}  // namespace kova::halftone
