#include "microweave/tavi/core/nozzle_row_inks.h"

#include <algorithm>

namespace kova::microweave {
namespace {

size_t FindInput(const WeaveJobParams& params, uint8_t ink, size_t from) {
    const auto index = FindCode(std::span(params.input_inks).subspan(from), ink);
    Require(index.has_value(), ERR_INK_NOT_MAPPED);
    return from + *index;
}

EngineVector<uint8_t> RowCodes(const WeaveJobParams& params, std::span<const uint8_t> inks) {
    EngineVector<uint8_t> codes;
    for (const uint8_t ink : inks) codes.push_back(params.output_inks[FindInput(params, ink, 0)]);
    return codes;
}

NozzleRowInks OneColumnEach(EngineVector<uint8_t> row_codes) {
    NozzleRowInks table{std::move(row_codes)};
    for (size_t row = 0; row < table.row_codes.size(); ++row)
        table.columns.push_back({.slots = {{row, static_cast<int32_t>(row)}}, .codes = {table.row_codes[row]}});
    return table;
}

NozzleRowInks TwoRowsEach(const WeaveJobParams& params, std::span<const uint8_t> inks) {
    NozzleRowInks table{params.output_inks};
    for (const uint8_t code : table.row_codes) table.columns.push_back({.codes = {code}});
    int32_t buffer_row = 0;
    for (const uint8_t ink : inks) {
        const size_t first = FindInput(params, ink, 0);
        for (const size_t row : {first, FindInput(params, ink, first + 1)})
            table.columns[row].slots = {{row, buffer_row}};
        ++buffer_row;
    }
    return table;
}

// A column is sent under the code of its first ink.
NozzleRowInks Grouped(const InkGrouping& grouping, EngineVector<uint8_t> row_codes) {
    NozzleRowInks table{std::move(row_codes)};
    const auto entry_of = [&](size_t row) {
        const auto entry = FindCode(grouping.ink_codes, table.row_codes[row]);
        Require(entry.has_value(), ERR_INK_NOT_GROUPED);
        return *entry;
    };
    const auto shift_of = [&](const InkColumn::Slot& slot) { return grouping.shifts[entry_of(slot.page_ink)]; };

    EngineVector<uint8_t> groups;
    for (size_t row = 0; row < table.row_codes.size(); ++row) {
        const uint8_t group = grouping.row_codes[entry_of(row)];
        if (!FindCode(groups, group)) {
            groups.push_back(group);
            table.columns.push_back({.codes = {table.row_codes[row]}});
        }
        EngineVector<InkColumn::Slot>& slots = table.columns[*FindCode(groups, group)].slots;
        RequireSoundResource(std::ssize(slots) < grouping.inks_per_row);
        const InkColumn::Slot slot{row, static_cast<int32_t>(row)};
        slots.insert(std::ranges::upper_bound(slots, shift_of(slot), {}, shift_of), slot);
    }
    return table;
}

NozzleRowInks MapOntoColumns(MicroweaveResource& resource, std::span<const uint8_t> inks) {
    const RowMapping mapping = ChooseRowMapping(resource);
    if (mapping == RowMapping::TwoRowsEach) return TwoRowsEach(resource.params, inks);
    auto codes = Allocating(ERR_NO_MEMORY_ROW_INK_CODES, [&] { return RowCodes(resource.params, inks); });
    if (mapping == RowMapping::Grouped) return Grouped(*resource.layout.grouping, std::move(codes));
    return OneColumnEach(mapping == RowMapping::SubRows ? resource.row_grid.SetupPageInks(codes) : std::move(codes));
}

void AddCodesOfAllHeads(const MicroweaveResource& resource, InkColumn& column) {
    const auto& expanded = resource.params.expanded_rows;
    const size_t heads = resource.layout.nozzle_counts.size();
    const size_t rows = resource.layout.row_codes.size();
    const auto head_row = FindCode(resource.layout.row_codes, column.codes.front());
    Require(head_row || (heads == 1 && !expanded), ERR_COLUMN_INK_UNKNOWN);
    column.head_row = head_row.value_or(0);
    if (!head_row) return;

    const EngineVector<uint8_t>& codes = expanded ? expanded->ink_codes : resource.params.mode_ink_map;
    const size_t sub_columns = expanded ? static_cast<size_t>(expanded->sub_columns) : 1;
    column.codes.clear();
    for (size_t head = 0; head < heads; ++head)
        for (size_t sub_column = 0; sub_column < sub_columns; ++sub_column)
            column.codes.push_back(codes[(head * rows + *head_row) * sub_columns + sub_column]);
}

}  // namespace

RowMapping ChooseRowMapping(const MicroweaveResource& resource) {
    if (resource.layout.grouping) return RowMapping::Grouped;
    if (!resource.row_grid.IsEnabled()) return RowMapping::OneRowEach;
    return resource.row_grid.GetGridOption() ? RowMapping::SubRows : RowMapping::TwoRowsEach;
}

NozzleRowInks MapPageInks(MicroweaveResource& resource, std::span<const uint8_t> inks) {
    NozzleRowInks table = Allocating(ERR_NO_MEMORY_ROW_SLOTS, [&] { return MapOntoColumns(resource, inks); });
    for (InkColumn& column : table.columns)
        Allocating(ERR_NO_MEMORY_PASS_INK_CODES, [&] { AddCodesOfAllHeads(resource, column); });
    return table;
}

}  // namespace kova::microweave
