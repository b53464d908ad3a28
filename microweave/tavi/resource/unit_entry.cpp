#include "microweave/tavi/resource/unit_entry.h"

#include <bit>

#include "microweave/tavi/tavi.h"

namespace kova::microweave {
namespace {

constexpr PatternKey EMPTY_SLOT_KEY{-1, -1};
constexpr uint16_t SKIPPING_SLOTS = 1u << 1 | 1u << 2;
constexpr int64_t BYTE_PAIRS_SIZE = 8;

class UnitEntryParser {
public:
    UnitEntryParser(ResourceReader& in, MicroweaveResource& resource)
        : m_In(in), m_Resource(resource), m_Layout(resource.layout), m_Params(resource.params) {}

    UnitChoices Parse(int32_t paper_source) {
        ReadHeader(paper_source);
        ReadSlotDistances();
        ReadPaperValues();
        ReadRows();
        ReadOptionalRecords();
        ReadOptionalTables();
        ReadModeTable();
        m_Layout.lower_correction = PaperLong();
        m_Layout.lower_mode = PaperLong();
        m_Layout.lower_limit_offset = PaperLong();
        m_Params.head_use = m_In.List<uint8_t>(HeadCount(), ERR_NO_MEMORY_HEAD_BYTES);
        return {m_Paper, m_Paper.Pick([&] { return ReadPatternKeys(); })};
    }

private:
    int64_t HeadCount() const { return std::ssize(m_Layout.nozzle_counts); }
    int32_t PaperLong() {
        return m_Paper.Pick([&] { return m_In.S32(); });
    }
    std::array<InkTableMap*, 3> InkTables() const {
        return {&m_Resource.ink_offsets, &m_Resource.ink_heads, &m_Resource.head_groups};
    }

    void ReadHeader(int32_t paper_source) {
        m_Resource.buffer.page_resolution = m_In.S16();
        m_Layout.vertical_resolution = m_In.S16();
        m_Resource.buffer.bits_per_dot = m_In.S16();
        m_Resource.commands.bit_length = static_cast<uint8_t>(m_Resource.buffer.bits_per_dot);
        m_Layout.body_period = m_In.S16();
        m_Resource.buffer.planes = m_In.S16();
        m_Layout.unit_options = m_In.U32();
        m_ModeCount = m_In.Count();
        const int64_t row_phase_count = m_In.Count();
        m_RowCount = m_In.Count();
        ChoosePaper(m_In.U16(), paper_source);
        m_SlotMask = m_In.U16();
        m_Params.map_value_count = static_cast<int32_t>(m_In.Count());

        m_Params.modes = m_In.Records(m_ModeCount, ERR_NO_MEMORY_MODE_RECORDS, [&] { return ReadModeRecord(m_In); });
        m_Params.row_phases = m_In.List<uint8_t>(row_phase_count, ERR_NO_MEMORY_UNIT_BYTES);
    }

    void ChoosePaper(uint32_t mask, int32_t paper_source) {
        const uint32_t bit = 1u << paper_source;
        Require(mask & bit, ERR_PAPER_SOURCE_UNKNOWN);
        m_Paper = {std::popcount(mask & ((1u << PAPER_SOURCE_COUNT) - 1)), std::popcount(mask & (bit - 1))};
    }

    void ReadSlotDistances() {
        if (m_SlotMask & 1u << LOWER_EDGE_PATTERN_SLOT) m_Layout.lower_edge_length = m_In.S32();
        if (m_SlotMask & SKIPPING_SLOTS) {
            m_Params.skip_start = m_In.S32();
            m_Params.skip_reach = m_In.S32();
        }
    }

    void ReadPaperValues() {
        m_Layout.start_position = PaperLong();
        m_Layout.start_mode = m_Paper.Pick([&] { return m_In.S8(); });
        m_Params.top_margin = PaperLong();
        m_Params.bottom_margin = PaperLong();
        m_Layout.minimum_length = PaperLong();
        m_Layout.start_value = PaperLong();
        m_Layout.unit_flags = static_cast<uint32_t>(PaperLong());
    }

    void ReadRows() {
        const bool expanded = m_Layout.Has(UNIT_EXPANDED_ROWS);
        const int64_t map_rows = expanded ? 1 : std::max<int64_t>(m_ModeCount, 1);
        m_Params.mode_ink_map = m_In.List<uint8_t>(map_rows * m_RowCount, ERR_NO_MEMORY_MODE_INK_MAP);
        const std::span<const uint8_t> map = m_Params.mode_ink_map;
        const auto first_row = map.first(static_cast<size_t>(m_RowCount));
        Allocating(ERR_NO_MEMORY_MODE_INK_MAP, [&] { m_Layout.row_codes.assign(first_row.begin(), first_row.end()); });
        if (m_In.Since(3) && !expanded)
            for (InkTableMap* table : InkTables()) table->ReverseCopy(map);
        m_Layout.row_offsets = m_In.List<int16_t>(m_RowCount, ERR_NO_MEMORY_ROW_OFFSETS);
    }

    void ReadOptionalRecords() {
        if (m_Layout.Has(UNIT_BYTE_PAIRS))
            m_Params.byte_pairs = m_In.List<uint8_t>(BYTE_PAIRS_SIZE, ERR_NO_MEMORY_BYTE_PAIRS);
        if (m_Layout.Has(UNIT_HEAD_CYCLE)) ReadHeadCycle();
        if (m_Layout.Has(UNIT_HEAD_SWITCH))
            m_Params.head_switch = {{m_In.U32(), m_In.U32(), m_In.U32()},
                                    m_In.S16(),
                                    m_In.List<uint8_t>(m_In.Count(), ERR_NO_MEMORY_HEAD_SWITCH)};
        if (m_Layout.Has(UNIT_EXPANDED_ROWS)) ReadExpandedRows();
        if (m_Layout.Has(UNIT_FEED_STEPS))
            m_Params.feed_steps = {m_In.S16(), m_In.List<int16_t>(m_In.Count(), ERR_NO_MEMORY_FEED_STEPS)};
        if (m_Layout.Has(UNIT_INK_GROUPING)) ReadInkGrouping();
    }

    void ReadHeadCycle() {
        HeadCycle cycle{m_In.S16(), m_In.List<int16_t>(m_In.Count(), ERR_NO_MEMORY_HEAD_CYCLE)};
        cycle.offsets =
            m_In.List<int16_t>(m_Resource.buffer.planes * std::ssize(cycle.pass_counts), ERR_NO_MEMORY_HEAD_CYCLE);
        m_Params.head_cycle = std::move(cycle);
    }

    void ReadExpandedRows() {
        ExpandedRows rows{m_In.U8(), static_cast<int16_t>(m_In.Count())};
        rows.ink_codes = m_In.List<uint8_t>(m_RowCount * HeadCount() * rows.sub_columns, ERR_NO_MEMORY_EXPANDED_ROWS);
        for (int32_t& count : m_Layout.nozzle_counts) count *= rows.sub_columns;
        for (int32_t& count : m_Layout.overlaps) count *= rows.sub_columns;
        if (m_In.Since(3))
            for (InkTableMap* table : InkTables())
                table->RowReverseCopy(m_Layout.row_codes.size(), static_cast<size_t>(rows.sub_columns), rows.ink_codes);
        m_Params.expanded_rows = std::move(rows);
    }

    void ReadInkGrouping() {
        InkGrouping grouping{m_In.S16()};
        const int64_t count = m_In.Count();
        grouping.row_codes = m_In.List<uint8_t>(count, ERR_NO_MEMORY_INK_GROUPING);
        grouping.ink_codes = m_In.List<uint8_t>(count, ERR_NO_MEMORY_INK_GROUPING);
        grouping.shifts = m_In.List<int16_t>(count, ERR_NO_MEMORY_INK_GROUPING);
        m_Layout.grouping = std::move(grouping);
    }

    void ReadOptionalTables() {
        if (m_Layout.Has(UNIT_ROW_GRID)) m_Resource.row_grid.ReadBlock(m_In, m_Layout.row_codes);
        if (m_Layout.Has(UNIT_STEP_TABLE)) m_Params.step_table = ReadStepTable(m_In);
        if (m_Layout.Has(UNIT_HEAD_GROUPS)) m_Resource.head_groups.ReadLists(m_In);
        if (m_Layout.Has(UNIT_KIND2_ADDENDUM)) {
            RequireSoundResource(m_Params.kind2.has_value());
            ReadKind2Addendum(m_In, *m_Params.kind2);
        }
        if (m_Layout.Has(UNIT_KIND8_BLOCK)) m_Params.kind8 = ReadKind8(m_In);
        if (m_Layout.Has(UNIT_EDGE_DIRECTION)) m_Layout.edge_direction = m_In.U8();
    }

    void ReadModeTable() {
        int64_t width = 1;
        if (m_Layout.Has(UNIT_MODES_PER_INK))
            width = m_Layout.grouping ? std::ssize(m_Layout.grouping->ink_codes) : m_RowCount;
        else
            m_Params.map_value_count = static_cast<int32_t>(m_ModeCount);
        m_Params.mode_table = m_In.List<int16_t>(width * m_Params.map_value_count, ERR_NO_MEMORY_MODE_TABLE);
    }

    PatternKeys ReadPatternKeys() {
        PatternKeys keys;
        for (size_t slot = 0; slot < keys.size(); ++slot) {
            const PatternKey key = m_SlotMask & 1u << slot ? ReadPatternKey(m_In) : EMPTY_SLOT_KEY;
            if (key != EMPTY_SLOT_KEY) keys[slot] = key;
        }
        return keys;
    }

    ResourceReader& m_In;
    MicroweaveResource& m_Resource;
    HeadLayout& m_Layout;
    WeaveJobParams& m_Params;
    PaperChoice m_Paper{};
    int64_t m_ModeCount = 0;
    int64_t m_RowCount = 0;
    uint16_t m_SlotMask = 0;
};

}  // namespace

PatternKey ReadPatternKey(ResourceReader& in) {
    return {in.S32(), in.Since(2) ? in.S32() : 0};
}

UnitChoices ReadUnitEntry(ResourceReader& in, int32_t paper_source, MicroweaveResource& resource) {
    return UnitEntryParser(in, resource).Parse(paper_source);
}

}  // namespace kova::microweave
