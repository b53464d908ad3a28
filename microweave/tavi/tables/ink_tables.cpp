/*
 * Keeps per-ink values that are found through an ink code. The base class holds a map of codes,
 * and a code's index there is also its index into the lists of the derived tables, so both must be
 * in the same order. Configure() has to size the map first, because neither copy function enlarges
 * it. A lookup that goes through the map reads the first ink's values for an unknown code.
 */
#include "microweave/tavi/tables/ink_tables.h"

#include <algorithm>

namespace kova::microweave {
namespace {

constexpr int16_t SECOND_HEAD = 2;

}  // namespace

std::optional<size_t> FindCode(std::span<const uint8_t> codes, uint8_t code) {
    const auto found = std::ranges::find(codes, code);
    if (found == codes.end()) return std::nullopt;
    return static_cast<size_t>(found - codes.begin());
}

void InkTableMap::Configure(int64_t ink_count) {
    Allocating(m_Errors.no_memory, [&] { m_Map.resize(static_cast<size_t>(ink_count)); });
}

// Uses only the tail of `codes`: with three entries in the map, 1 2 3 4 gives 4 3 2.
void InkTableMap::ReverseCopy(std::span<const uint8_t> codes) {
    Require(codes.size() >= m_Map.size(), m_Errors.too_few_codes);
    std::ranges::reverse_copy(codes.last(m_Map.size()), m_Map.begin());
}

// Walks the rows from last to first: two rows of three, 1 2 3 4 5 6, give 4 5 6 1 2 3. Entries
// past rows * row_length keep their value.
void InkTableMap::RowReverseCopy(size_t rows, size_t row_length, std::span<const uint8_t> codes) {
    if (m_Map.empty()) return;
    Require(rows != 0, m_Errors.no_rows);
    Require(m_Map.size() >= rows * row_length, m_Errors.too_many_codes);
    RequireSoundResource(codes.size() >= rows * row_length);
    auto output = m_Map.begin();
    for (size_t row = rows; row-- > 0;)
        output = std::ranges::copy(codes.subspan(row * row_length, row_length), output).out;
}

InkOffsetTable::InkOffsetTable()
    : InkTableMap({ERR_NO_MEMORY_INK_OFFSET_MAP, ERR_INK_OFFSET_MAP_SHORT, ERR_INK_OFFSET_MAP_NO_ROWS,
                   ERR_INK_OFFSET_MAP_LONG}) {}

void InkOffsetTable::SetRowValues(size_t row_width, EngineVector<int16_t> shifts) {
    m_RowWidth = row_width;
    m_RowValues = std::move(shifts);
}

int32_t InkOffsetTable::Lookup(uint8_t code, size_t index) const {
    // With four shifts for each ink, index 1 of the ink at entry 2 is 4 * 2 + 1 = 9. Until
    // SetRowValues() is called the list is empty and the answer is 0.
    const size_t position = m_RowWidth * IndexOf(code) + index;
    return position < m_RowValues.size() ? m_RowValues[position] : 0;
}

int32_t InkOffsetTable::LookupAdjustment(uint8_t code) const {
    const auto found = std::ranges::find(m_Adjustments, code, &Adjustment::code);
    return found == m_Adjustments.end() ? 0 : found->rasters;
}

InkHeadTable::InkHeadTable()
    : InkTableMap(
          {ERR_NO_MEMORY_INK_HEAD_MAP, ERR_INK_HEAD_MAP_SHORT, ERR_INK_HEAD_MAP_NO_ROWS, ERR_INK_HEAD_MAP_LONG}) {}

void InkHeadTable::SetGroupValues(EngineVector<int16_t> heads, size_t selected) {
    m_GroupValues = std::move(heads);
    m_Selected = selected;
}

HeadGroupTable::HeadGroupTable()
    : InkTableMap({ERR_NO_MEMORY_HEAD_GROUP_MAP, ERR_HEAD_GROUP_MAP_SHORT, ERR_HEAD_GROUP_MAP_NO_ROWS,
                   ERR_HEAD_GROUP_MAP_LONG}) {}

void HeadGroupTable::TakeHeadNumbers(std::span<const int16_t> head_numbers) {
    Allocating(ERR_NO_MEMORY_SECOND_HEADS, [&] {
        // Stores positions, not codes, because Allows() compares them with IndexOf().
        for (size_t ink = 0; ink < head_numbers.size(); ++ink)
            if (head_numbers[ink] == SECOND_HEAD) m_SecondHeadInks.push_back(ink);
    });
}

void HeadGroupTable::ReadLists(ResourceReader& in) {
    m_Lists = in.Records(in.Count(), ERR_NO_MEMORY_HEAD_LISTS,
                         [&] { return in.List<int16_t>(in.Count(), ERR_NO_MEMORY_HEAD_LIST); });
}

// False while no list is selected, and for an ink that is not on the second head. Otherwise the
// list names the heads to refuse: with 3 and 4 in it, head 3 fails and head 5 passes. A selection
// past the last list refuses no head.
bool HeadGroupTable::Allows(uint8_t code, int32_t head) const {
    if (!m_SelectedList || std::ranges::count(m_SecondHeadInks, IndexOf(code)) == 0) return false;
    return *m_SelectedList >= m_Lists.size() || std::ranges::count(m_Lists[*m_SelectedList], head) == 0;
}

}  // namespace kova::microweave
