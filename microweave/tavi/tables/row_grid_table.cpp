/*
 * Maps the cells of a grid, nozzle rows by columns, to ink rasters and to nozzles. ReadBlock()
 * loads the grid; SetupPageInks() then gives each page ink a slot, which FillSlotValues() fills
 * for one line after another. Separately, Expand() sizes and fills a table with an entry for each
 * row and nozzle, and AssignSlot() can replace those entries one at a time. Cells are stored row
 * by row, at row * columns + column.
 */
#include "microweave/tavi/tables/row_grid_table.h"

#include <algorithm>

#include "microweave/tavi/tables/ink_tables.h"

namespace kova::microweave {

void RowGridTable::ReadBlock(ResourceReader& in, std::span<const uint8_t> row_codes) {
    m_Enabled = true;
    Allocating(ERR_NO_MEMORY_GRID, [&] { m_RowCodes.assign(row_codes.rbegin(), row_codes.rend()); });
    m_Columns = in.U16();
    const int64_t cells = int64_t{GetColumnCount()} * std::ssize(row_codes);
    m_FirstNozzles = in.List<int16_t>(cells, ERR_NO_MEMORY_GRID);
    m_SubRows = in.List<int16_t>(cells, ERR_NO_MEMORY_GRID);
    // The version test comes before U8(), so a resource without this field loses no byte to it.
    m_GridOption = in.Since(3) && in.U8() != 0;
    m_HasInkGrid = in.Since(5) && in.U8() != 0;
    if (m_HasInkGrid) m_InkCodes = in.List<uint8_t>(cells, ERR_NO_MEMORY_GRID);
}

EngineVector<uint8_t> RowGridTable::SetupPageInks(std::span<const uint8_t> codes) {
    EngineVector<uint8_t> used_rows;
    m_InkSlots.clear();
    for (const uint8_t code : codes) {
        const auto cell = FindCode(m_InkCodes, code);
        // Also protects the division below: with zero columns there is no cell to find.
        Require(cell.has_value(), ERR_GRID_INK_UNKNOWN);
        const uint8_t row_code = m_RowCodes[*cell / m_Columns];
        const size_t row = FindCode(used_rows, row_code).value_or(used_rows.size());
        if (row == used_rows.size()) used_rows.push_back(row_code);
        // Rows are numbered by first use, not by grid row. With two rows and three columns, cell 4
        // is row 1, column 1; if its row is the first one used, the slot is 0 + 1 * 2 = 2.
        m_InkSlots.push_back(row + *cell % m_Columns * m_RowCodes.size());
    }
    m_SlotValues.assign(m_InkCodes.size(), nullptr);
    return used_rows;
}

std::span<const uint8_t* const> RowGridTable::FillSlotValues(int32_t ink_offset, const uint8_t* line) {
    ptrdiff_t ink = 0;
    // Slots without a page ink stay null from SetupPageInks(). The returned span views this same
    // array, so the next call overwrites it.
    for (const size_t slot : m_InkSlots) m_SlotValues[slot] = line ? line + ink++ * ink_offset : nullptr;
    return m_SlotValues;
}

RowGridTable::Nozzle RowGridTable::InColumn(size_t row, size_t column) const {
    return {static_cast<int16_t>(column), m_SubRows[row * m_Columns + column]};
}

void RowGridTable::Expand(int32_t nozzle_count) {
    m_NozzleCount = static_cast<size_t>(nozzle_count);
    Allocating(ERR_NO_MEMORY_EXPANDED_GRID, [&] { m_Expanded.assign(m_RowCodes.size() * m_NozzleCount, {}); });
    if (m_Columns == 0) return;
    for (size_t row = 0; row < m_RowCodes.size(); ++row) {
        size_t column = m_Columns - 1;
        // Relies on first nozzles that ascend within a row. With 0, 4, 8 and twelve nozzles, 11 to
        // 8 get column 2, 7 to 4 column 1 and the rest column 0.
        for (int32_t nozzle = nozzle_count - 1; nozzle >= 0; --nozzle) {
            while (column > 0 && nozzle < m_FirstNozzles[row * m_Columns + column]) --column;
            m_Expanded[row * m_NozzleCount + static_cast<size_t>(nozzle)] = InColumn(row, column);
        }
    }
}

void RowGridTable::ClearExpanded() {
    std::ranges::fill(m_Expanded, Nozzle{});
}

void RowGridTable::AssignSlot(size_t page_ink, size_t row, int32_t nozzle, int32_t map_value, int32_t raster_index,
                              bool trailing) {
    if (m_Columns == 0) return;
    const auto phases = m_Masks ? m_Masks->QueryMaskRecord(page_ink, map_value) : MaskPhaseSource::Phases{};
    // In 64 bits a negative index compares correctly with the unsigned starts. With starts 0, 10,
    // 20 and period 20, a trailing index of -8 gives place 12, which lies in column 1.
    const int64_t place = int64_t{raster_index} + (trailing ? phases.period : 0);
    const auto found = std::ranges::adjacent_find(
        phases.starts, [&](uint32_t start, uint32_t end) { return place >= start && place < end; });
    // Without a mask set, or when no interval holds the place, the nozzle gets column 0.
    const auto column = static_cast<size_t>(found == phases.starts.end() ? 0 : found - phases.starts.begin());
    RequireSoundResource(column < m_Columns);
    m_Expanded[row * m_NozzleCount + static_cast<size_t>(nozzle)] = InColumn(row, column);
}

std::span<const RowGridTable::Nozzle> RowGridTable::GetExpanded(size_t row) const {
    if (row >= m_RowCodes.size()) return {};
    return std::span(m_Expanded).subspan(row * m_NozzleCount, m_NozzleCount);
}

}  // namespace kova::microweave
