/*
 * Checks how the elements of a screen set become tables: matrices, whose rows may be padded,
 * widened or interleaved in pairs, and descriptors, which hold each cell's thresholds sorted along
 * with their ranks. Screens are numbered by row and column, so an expected cell shows where it was
 * taken from. The tables lie in the fixture's pool; a build that is refused gives null, and some
 * refusals also leave an error code.
 */
#include "halftone/pipeline/stage/screen_tables.h"

#include <gtest/gtest.h>

#include "tests/halftone/pipeline/stage/stage_fixtures.h"

namespace kova::halftone {
namespace {

using namespace test;

// Each threshold is ten times its row plus its column.
ReferenceScreen NumberedScreen(int width, int height, int shift_y = 0) {
    ReferenceScreen screen{.width = width, .height = height, .shift_y = shift_y};
    for (int i = 0; i < width * height; ++i)
        screen.thresholds.push_back(static_cast<uint16_t>(i / width * 10 + i % width));
    return screen;
}

std::vector<int> Values(std::span<const uint16_t> cells) {
    return {cells.begin(), cells.end()};
}

class ScreenTablesTest : public testing::Test, protected StageResources {
protected:
    ScreenTablesTest() : StageResources(INK_SET_CMYK) {}

    const ScreenTables* Create(const ScreenSet& set, const ScreenBuild& how = {}) {
        return CreateScreenTables(&set, how, ink_set, pool);
    }
};

TEST_F(ScreenTablesTest, ExtendRowsIntoTheNextTile) {
    const ScreenTables* tables = Create(Screens({NumberedScreen(5, 2, 1)}), {.threshold_bias = 100, .row_padding = 4});
    // Rows of width 5 grow to 8 cells. The three added to row 0 come from row 1, since shift_y
    // sets the neighbouring tile one row off; those added to row 1 wrap round to row 0.
    EXPECT_EQ(Values(tables->GetScreenMatrix(0, 0)->cells),
              (std::vector{100, 101, 102, 103, 104, 110, 111, 112, 110, 111, 112, 113, 114, 100, 101, 102}));
    EXPECT_EQ(KernelMatrix(NumberedScreen(6, 2))->row_length, 10);
}

TEST_F(ScreenTablesTest, HoldWideCellsInMatricesOnly) {
    const ScreenSet set = Screens({NumberedScreen(4, 2)});
    // A bias of 70000 does not fit into 16 bits, so the values come out whole from wide cells
    // alone.
    ScreenBuild how{.threshold_bias = 70000, .cell_kind = ScreenCellKind::Wide};
    const auto cells = Create(set, how)->GetScreenMatrix(0, 0)->wide_cells;
    EXPECT_EQ(std::vector<int>(cells.begin(), cells.end()),
              (std::vector{70000, 70001, 70002, 70003, 70010, 70011, 70012, 70013}));

    how.descriptor_layout = DescriptorLayout::Cells4x2;
    how.type = ScreenBuildType::Descriptors;
    EXPECT_FALSE(Create(set, how));
    // Nothing but the cell kind changes from the refused build to this one, so the wide cells were
    // the reason.
    how.cell_kind = ScreenCellKind::Narrow;
    EXPECT_TRUE(Create(set, how));
}

TEST_F(ScreenTablesTest, RefuseTilesThatAKernelWouldWalkOutOf) {
    EXPECT_FALSE(KernelMatrix(NumberedScreen(3, 4)));
    EXPECT_FALSE(KernelMatrix(NumberedScreen(4, 4, 5)));
    // Too narrow and shifted too far at once, yet accepted: the limits hold for the padded
    // matrices that KernelMatrix asks for, not for a plain build.
    EXPECT_TRUE(Create(Screens({NumberedScreen(3, 4, 5)})));
}

TEST_F(ScreenTablesTest, InterleaveRowPairsOfEvenTiles) {
    const ScreenSet even = Screens({NumberedScreen(2, 4)});
    const ScreenSet odd = Screens({NumberedScreen(5, 4)});
    const auto cpr_cells = [&](int32_t layout) {
        return Values(
            CprCreateScreenTables(even, {.matrix_layout = layout}, ink_set, pool)->GetScreenMatrix(0, 3)->cells);
    };
    EXPECT_EQ(cpr_cells(0), (std::vector{0, 1, 10, 11, 20, 21, 30, 31}));
    // Two rows are woven column by column: 0 1 over 10 11 becomes 0 10 1 11.
    EXPECT_EQ(cpr_cells(1), (std::vector{0, 10, 1, 11, 20, 30, 21, 31}));

    EXPECT_FALSE(CprCreateScreenTables(odd, {.matrix_layout = 1}, ink_set, pool));
    // The Cpr entry refuses an odd width without leaving a code, whereas the other one reports
    // 6951.
    EXPECT_EQ(TakeLastError(), 0);
    EXPECT_FALSE(Create(odd, {.layout = ScreenLayout::RowPairs, .row_padding = 2}));
    EXPECT_EQ(TakeLastError(), 6951);
}

TEST_F(ScreenTablesTest, BuildEachElementOnceAndFreeItOnce) {
    ScreenSet set = Screens({NumberedScreen(4, 4), NumberedScreen(8, 4), NumberedScreen(4, 8)});
    // Plane 0 of row 2 now shares the element of row 1, so three elements serve the whole set. Its
    // matrix is therefore found at index 1, while plane 1 of the same row still has the third, at
    // index 2.
    set.elements[2][ink_set.GetProcessOrder(0)] = set.elements[1][0];
    const ScreenTables* tables =
        Create(set, {.descriptor_layout = DescriptorLayout::Cells4x2, .type = ScreenBuildType::Either});
    const auto matrices = tables->CollectScreenMatrices();
    EXPECT_EQ(tables->built_count, 3);
    EXPECT_EQ(matrices.size(), 3u);
    EXPECT_EQ(tables->FindScreenMatrix(matrices, 2, 0), 1);
    EXPECT_EQ(tables->FindScreenMatrix(matrices, 2, 1), 2);
    for (const auto& [row, plane] : {std::pair{3, 0}, {-1, 0}, {0, 4}, {0, 16}})
        EXPECT_EQ(tables->FindScreenMatrix(matrices, row, plane), -1);

    // The addresses are gathered before the tables are freed, because the tables cannot be read
    // afterwards. The pool is then asked about the bare addresses.
    const void* blocks[] = {tables, matrices[1]->cells.data(), tables->GetScreenDescriptor(2, 1)->ranks.data()};
    FreeScreenTables(tables, pool);
    for (const void* block : blocks) EXPECT_EQ(pool.PoolBlockSize(block), 0u);
}

TEST_F(ScreenTablesTest, SortEachCellOfADescriptor) {
    const ScreenSet set = Screens({{4, 4, {9, 1, 0, 0, 3, 7, 0, 0, 8, 2, 0, 0, 4, 6, 0, 0}}});
    const auto descriptors = [&](DescriptorLayout layout) {
        return Create(set, {.descriptor_layout = layout, .type = ScreenBuildType::Descriptors});
    };
    // Row 5 of a set with one row still leads to a descriptor, unlike in FindScreenMatrix, which
    // answers -1 past the last row.
    const ScreenDescriptor& descriptor = *descriptors(DescriptorLayout::Cells2x4)->GetScreenDescriptor(5, 0);
    EXPECT_EQ(descriptor.geometry.CellCount(), 2);
    EXPECT_EQ(Values(descriptor.sorted_thresholds.first(8)), (std::vector{1, 2, 3, 4, 6, 7, 8, 9}));
    // Ranks stand in the cell's own order, row by row: its two columns read 9 1, 3 7, 8 2, 4 6, so
    // the first rank is 7, for the largest of eight, and the second 0.
    EXPECT_EQ(std::vector<int>(&descriptor.ranks[0], &descriptor.ranks[8]), (std::vector{7, 0, 2, 5, 6, 1, 3, 4}));

    // A plain element has no cells of its own.
    EXPECT_FALSE(descriptors(DescriptorLayout::OfElement));
    EXPECT_FALSE(Create(set, {.type = ScreenBuildType::Either})->GetScreenDescriptor(0, 0));
}

}  // namespace
}  // namespace kova::halftone
