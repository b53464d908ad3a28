/*
 * Builds the threshold matrices and sorted cell descriptors for each row of screens and each
 * plane, then answers lookups by row and plane. CreateScreenTables sends each row through one
 * ScreenRowBuilder, which builds a screen element once and shares the result between the planes
 * and rows that use it. Pointers in the finished tables therefore repeat, and both
 * CollectScreenMatrices and FreeScreenTables have to filter out duplicates. A null result from the
 * creating functions means failure, whereas a missing screen set gives tables without rows.
 */
#include "halftone/pipeline/stage/screen_tables.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "halftone/resources/screen_set.h"

namespace kova::halftone {
namespace {

constexpr DetailCode ODD_ROW_PAIRS{6951, 0};

// Extension columns lead into the next tile, and a kernel steps over at most one tile's edge at a time.
bool CanBeExtended(const ScreenElement& element) {
    // TileWalker subtracts the width once per group and the cell count once per edge. A tile
    // narrower than a group, or a shift_y above the height, could need a second subtraction and
    // would send it outside the cells.
    return element.width >= SCREEN_GROUP_PIXELS && element.shift_y <= element.height;
}

int32_t ThresholdOfCell(const ScreenElement& element, ScreenLayout layout, int32_t column, int32_t row) {
    if (layout == ScreenLayout::RowPairs) {
        // Counts through both rows of the pair, then splits the count into column and row. In a
        // tile 4 wide, column 1 of row 1 is place 5, which holds the threshold of column 2, row 1;
        // row 0 holds columns 0 and 1 of both rows.
        const int32_t place_in_pair = row % 2 * element.width + column;
        return element.ScreenSetThreshold(place_in_pair / 2, row - row % 2 + place_in_pair % 2);
    }
    if (column < element.width) return element.ScreenSetThreshold(column, row);
    // An extension column belongs to the tile on the right, which is shifted by shift_y. With
    // width 8, height 8 and shift_y 3, column 9 of row 6 repeats column 1 of row 1.
    return element.ScreenSetThreshold(column - element.width, (row + element.shift_y) % element.height);
}

// Writes the biased thresholds row by row. A negative threshold stops the build, and `result` is
// set only when every cell is filled.
template <typename Cell>
bool BuildCells(const ScreenElement& element, const ScreenBuild& how, int32_t row_length, MemoryPool& pool,
                std::span<const Cell>& result) {
    const auto cells = pool.NewArray<Cell>(int64_t{row_length} * element.height);
    auto cell = cells.begin();
    for (int32_t row = 0; row < element.height; ++row) {
        for (int32_t column = 0; column < row_length; ++column) {
            const int32_t threshold = ThresholdOfCell(element, how.layout, column, row);
            if (threshold < 0) return false;
            *cell++ = static_cast<Cell>(how.threshold_bias + threshold);
        }
    }
    result = cells;
    return true;
}

const ScreenMatrix* CreateScreenMatrix(const ScreenElement& element, const ScreenBuild& how, EngineBuild build,
                                       MemoryPool& pool) {
    if (how.layout == ScreenLayout::RowPairs && (element.width % 2 != 0 || element.height % 2 != 0)) {
        build.Fail(ODD_ROW_PAIRS);
        return nullptr;
    }
    // Row pairs get no extension columns, and neither does a padding of 1 or less.
    const bool extended = how.layout == ScreenLayout::Rows && how.row_padding > 1;
    if (extended && !CanBeExtended(element)) return nullptr;

    // Rounds the padded length down to an even number. Width 7 with padding 4 gives 10, still
    // enough for a group that starts at column 6 and ends at column 9. The sum is formed in 64
    // bits so that the check below sees an overflow.
    const int64_t row_length = extended ? (int64_t{element.width} + how.row_padding) / 2 * 2 : element.width;
    if (row_length > INT32_MAX) return nullptr;
    ScreenMatrix matrix{.width = element.width,
                        .height = element.height,
                        .shift_x = element.shift_x,
                        .shift_y = element.shift_y,
                        .row_length = static_cast<int32_t>(row_length),
                        .layout = how.layout};
    // Just one of the two spans is filled; the other stays empty.
    const bool built = how.cell_kind == ScreenCellKind::Wide
                           ? BuildCells(element, how, matrix.row_length, pool, matrix.wide_cells)
                           : BuildCells(element, how, matrix.row_length, pool, matrix.cells);
    return built ? pool.New<ScreenMatrix>(matrix) : nullptr;
}

// The fixed layouts override the cell size that the element carries; any other layout uses the
// element's own.
std::pair<int32_t, int32_t> CellSize(const ScreenElement& element, DescriptorLayout layout) {
    switch (layout) {
        case DescriptorLayout::Cells4x4: return {4, 4};
        case DescriptorLayout::Cells4x2: return {4, 2};
        case DescriptorLayout::Cells2x4: return {2, 4};
        default: return {element.cell_width, element.cell_height};
    }
}

const ScreenDescriptor* CreateScreenDescriptor(const ScreenElement& element, DescriptorLayout layout,
                                               MemoryPool& pool) {
    const auto [width, height] = CellSize(element, layout);
    // A cell larger than the tile would make the column or row count below 0.
    if (width <= 0 || width > element.width || height > element.height) return nullptr;
    const ScreenDescriptor::Geometry geometry{.cell_width = width,
                                              .cell_height = height,
                                              .cell_columns = element.width / width,
                                              .cell_rows = element.height / height,
                                              .shift_x = element.shift_x,
                                              .shift_y = element.shift_y};

    const int32_t pixels = geometry.CellPixels();
    const auto thresholds = pool.NewArray<uint16_t>(geometry.CellCount() * pixels);
    const auto ranks = pool.NewArray<uint8_t>(thresholds.size());
    for (int32_t i = 0; i < std::ssize(thresholds); ++i) {
        // The arrays go cell after cell, with each cell's thresholds in sorted order. With 16
        // pixels to a cell, i = 35 is place 3 of cell 2. Both arrays share this index.
        const auto sorted = element.ScreenSetSortedThreshold(i / pixels, i % pixels, width, height);
        if (!sorted) return nullptr;
        thresholds[i] = static_cast<uint16_t>(sorted->threshold);
        ranks[i] = static_cast<uint8_t>(sorted->rank);
    }
    return pool.New<ScreenDescriptor>(geometry, thresholds, ranks);
}

// Builds what each element needs the first time that it is met.
class ScreenRowBuilder {
public:
    // The builder keeps references to the screen set, the build settings and the pool, so all
    // three must outlive it.
    ScreenRowBuilder(const ScreenSet& screen_set, const ScreenBuild& how, EngineBuild build, MemoryPool& pool)
        : m_ScreenSet(screen_set), m_How(how), m_Build(build), m_Pool(pool) {}

    // Counts distinct elements, not planes or rows.
    int32_t BuiltCount() const { return static_cast<int32_t>(m_Built.size()); }

    std::optional<ScreenMatrixSet> CreateScreenMatrixSet(int32_t row, int32_t plane_count) {
        ScreenMatrixSet set;
        for (int32_t plane = 0; plane < plane_count; ++plane) {
            const ScreenElement* element = m_ScreenSet.Element(row, plane);
            if (!element) return std::nullopt;
            // The key is the element's address, so equal elements stored at different addresses
            // are built separately.
            if (!m_Built.contains(element)) m_Built[element] = Build(*element);
            std::tie(set.matrices[plane], set.descriptors[plane]) = m_Built[element];
            // One form is enough: if both were asked for and only one could be built, the plane is
            // still accepted.
            if (!set.matrices[plane] && !set.descriptors[plane]) return std::nullopt;
        }
        return set;
    }

    std::optional<ScreenOffsets> CreateScreenOffsets(int32_t row, int32_t plane_count) const {
        ScreenOffsets offsets{};
        for (int32_t plane = 0; plane < plane_count; ++plane) {
            offsets[plane] = {m_ScreenSet.ScreenSetOffsetX(row, plane), m_ScreenSet.ScreenSetOffsetY(row, plane)};
            // ScreenTilePosition takes remainders of the offset coordinates, and a negative one
            // could give a negative column or row.
            if (offsets[plane].x < 0 || offsets[plane].y < 0) return std::nullopt;
        }
        return offsets;
    }

private:
    using Forms = std::pair<const ScreenMatrix*, const ScreenDescriptor*>;

    // A form that is not asked for stays null. Descriptors are built only beside narrow cells, so
    // asking for descriptors alone with wide cells gives neither form, and CreateScreenMatrixSet
    // refuses the plane.
    Forms Build(const ScreenElement& element) {
        Forms forms;
        if (m_How.type != ScreenBuildType::Descriptors)
            forms.first = CreateScreenMatrix(element, m_How, m_Build, m_Pool);
        if (m_How.type != ScreenBuildType::Matrices && m_How.cell_kind == ScreenCellKind::Narrow)
            forms.second = CreateScreenDescriptor(element, m_How.descriptor_layout, m_Pool);
        return forms;
    }

    const ScreenSet& m_ScreenSet;
    const ScreenBuild& m_How;
    EngineBuild m_Build;
    MemoryPool& m_Pool;
    std::map<const ScreenElement*, Forms> m_Built;
};

// A single row serves every row number from 0 up, but a negative number is refused even then. The
// plane is checked against the size of the per-plane arrays, not against the planes in use.
const ScreenTables::Row* FindRow(const ScreenTables& tables, int32_t row, int32_t plane = 0) {
    if (row < 0 || plane < 0 || plane >= MAX_INKS) return nullptr;
    if (tables.RowCount() == 1) return &tables.rows[0];
    return row < tables.RowCount() ? &tables.rows[row] : nullptr;
}

}  // namespace

const ScreenMatrixSet* ScreenTables::GetScreenMatrixSet(int32_t row) const {
    const Row* found = FindRow(*this, row);
    return found ? &found->matrix_set : nullptr;
}

const ScreenOffsets* ScreenTables::GetRowScreenOffsets(int32_t row) const {
    const Row* found = FindRow(*this, row);
    return found ? &found->offsets : nullptr;
}

// Null stands both for a row or plane out of range and for a plane that has no matrix.
const ScreenMatrix* ScreenTables::GetScreenMatrix(int32_t row, int32_t plane) const {
    const Row* found = FindRow(*this, row, plane);
    return found ? found->matrix_set.matrices[plane] : nullptr;
}

const ScreenDescriptor* ScreenTables::GetScreenDescriptor(int32_t row, int32_t plane) const {
    const Row* found = FindRow(*this, row, plane);
    return found ? found->matrix_set.descriptors[plane] : nullptr;
}

const ScreenOffset* ScreenTables::GetPlaneScreenOffset(int32_t row, int32_t plane) const {
    const Row* found = FindRow(*this, row, plane);
    return found ? &found->offsets[plane] : nullptr;
}

// Lists each matrix once, in the order of first use by row and then plane. FindScreenMatrix
// returns positions in such a list, so this order decides the indices.
std::vector<const ScreenMatrix*> ScreenTables::CollectScreenMatrices() const {
    std::vector<const ScreenMatrix*> list;
    for (const Row& row : rows)
        for (const ScreenMatrix* matrix : row.matrix_set.matrices)
            if (matrix && std::ranges::find(list, matrix) == list.end()) list.push_back(matrix);
    return list;
}

// A plane without a matrix gives -1, because a list from CollectScreenMatrices holds no null
// pointers.
int32_t ScreenTables::FindScreenMatrix(std::span<const ScreenMatrix* const> list, int32_t row, int32_t plane) const {
    const auto found = std::ranges::find(list, GetScreenMatrix(row, plane));
    return found == list.end() ? -1 : static_cast<int32_t>(found - list.begin());
}

const ScreenTables* CreateScreenTables(const ScreenSet* screen_set, const ScreenBuild& how, const InkSetList& ink_set,
                                       MemoryPool& pool, EngineBuild build) {
    if (!screen_set) return pool.New<ScreenTables>();
    ScreenRowBuilder builder(*screen_set, how, build, pool);
    const auto rows = pool.NewArray<ScreenTables::Row>(screen_set->row_count);
    for (int32_t row = 0; row < screen_set->row_count; ++row) {
        const auto matrix_set = builder.CreateScreenMatrixSet(row, ink_set.GetInkCount());
        const auto offsets = builder.CreateScreenOffsets(row, ink_set.GetInkCount());
        // One plane without a usable form or with a negative offset fails the whole set of tables.
        if (!matrix_set || !offsets) return nullptr;
        rows[row] = {*matrix_set, *offsets};
    }
    return pool.New<ScreenTables>(rows, builder.BuiltCount());
}

const ScreenTables* CprCreateScreenTables(const ScreenSet& screen_set, const CprJobSettings& settings,
                                          const InkSetList& ink_set, MemoryPool& pool) {
    // Every value other than 0 selects row pairs; the remaining build settings keep their
    // defaults.
    const ScreenLayout layout = settings.matrix_layout == 0 ? ScreenLayout::Rows : ScreenLayout::RowPairs;
    return CreateScreenTables(&screen_set, {.layout = layout}, ink_set, pool, CPR_BUILD);
}

void FreeScreenTables(const ScreenTables* tables, MemoryPool& pool) {
    if (!tables) return;
    // The set holds each shared block once, so none is freed twice. All addresses are gathered
    // before the first PoolFree because the rows and matrices being read are among the blocks. The
    // span that a matrix leaves empty adds a null pointer, which reaches PoolFree at most once.
    std::set<const void*> blocks = {tables, tables->rows.data()};
    for (const ScreenTables::Row& row : tables->rows) {
        for (const ScreenMatrix* matrix : row.matrix_set.matrices)
            if (matrix) blocks.insert({matrix, matrix->cells.data(), matrix->wide_cells.data()});
        for (const ScreenDescriptor* descriptor : row.matrix_set.descriptors)
            if (descriptor) blocks.insert({descriptor, descriptor->sorted_thresholds.data(), descriptor->ranks.data()});
    }
    for (const void* block : blocks) pool.PoolFree(block);
}

}  // namespace kova::halftone
