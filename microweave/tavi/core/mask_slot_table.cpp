/*
 * Maps a page ink and a map value to the mode flags and masks that apply there. BuildJobTables()
 * comes first: it notes which map values and modes are in use and makes the masks whose number is
 * fixed by the mode. RebuildPageTables() then fills m_Records row by row for the page's inks, and
 * Find() reads it by the same width. Generated masks are kept by mode and count, so later pages
 * reuse them.
 */
#include "microweave/tavi/core/mask_slot_table.h"

namespace kova::microweave {
namespace {

constexpr int32_t NO_MODE = -1;

// Whether the two make the same masks, given the same count.
bool AreAlike(const ModeRecord& a, const ModeRecord& b) {
    if (a.flags != b.flags) return false;
    if (a.flags & MODE_PATTERN) return a.spread == b.spread;
    if (a.flags & MODE_THRESHOLD)
        return a.spread == b.spread && a.threshold.grid == b.threshold.grid &&
               a.threshold.row_step == b.threshold.row_step;
    // Period masks depend on nothing but the flags and the count, so equal flags are enough for
    // them.
    return !(a.flags & MODE_TABLE) || a.table == b.table;
}

}  // namespace

size_t MaskSlotTable::TableWidth() const {
    const HeadLayout& layout = m_Resource.layout;
    if (!layout.Has(UNIT_MODES_PER_INK)) return 1;
    return layout.grouping ? layout.grouping->ink_codes.size() : layout.row_codes.size();
}

// Each page ink's column of the mode table.
EngineVector<size_t> MaskSlotTable::TableColumns(std::span<const uint8_t> row_codes) const {
    // Without modes per ink a single column serves all inks. An ink code that the layout does not
    // list falls back to column 0.
    const HeadLayout& layout = m_Resource.layout;
    if (!layout.Has(UNIT_MODES_PER_INK)) return {0};
    EngineVector<size_t> columns;
    for (const uint8_t code : row_codes)
        columns.push_back(FindCode(layout.grouping ? layout.grouping->ink_codes : layout.row_codes, code).value_or(0));
    return columns;
}

int32_t MaskSlotTable::ModeAt(int32_t map_value, size_t column) const {
    if (map_value < 0 || map_value >= std::ssize(m_UsedMapValues)) return NO_MODE;
    // A map value that the LogicEngine does not use counts as having no mode, so no masks are made
    // for it.
    if (!m_UsedMapValues[static_cast<size_t>(map_value)]) return NO_MODE;
    return m_Resource.params.mode_table[static_cast<size_t>(map_value) * TableWidth() + column];
}

// `shared_nozzles` is the mask count of a mode that has none of its own.
MaskRecord MaskSlotTable::Record(int32_t mode, int32_t shared_nozzles) {
    if (mode == NO_MODE) return {};
    const ModeRecord& record = m_Resource.params.modes[static_cast<size_t>(mode)];
    // The mode's own count wins over the shared nozzles. If both are zero the record is empty,
    // flags included.
    const int32_t count = record.mask_count != 0 ? record.mask_count : shared_nozzles;
    if (count <= 0) return {};
    if (!(record.flags & MODE_GENERATED)) return {record.flags};

    auto found = m_Generated.find({mode, count});
    if (found == m_Generated.end()) {
        auto masks = GenerateMasks(record, count, m_Resource.params.mask_sources, m_Resource.buffer.bits_per_dot);
        found = m_Generated.emplace(std::pair(mode, count), std::move(masks)).first;
    }
    // Records point into m_Generated, so its entries must stay in place while others are added. A
    // generated flag always comes with masks here, which DotMaskSet relies on when it follows the
    // pointer.
    return {record.flags, &found->second};
}

// The first mode in use that has these masks already, else the mode itself.
int32_t MaskSlotTable::EqualMode(int32_t mode, int32_t mask_count) const {
    const EngineVector<ModeRecord>& modes = m_Resource.params.modes;
    for (size_t other = 0; mode != NO_MODE && other < modes.size(); ++other)
        if (m_UsedModes[other] && modes[other].mask_count == mask_count &&
            AreAlike(modes[other], modes[static_cast<size_t>(mode)]))
            return static_cast<int32_t>(other);
    return mode;
}

void MaskSlotTable::BuildJobTables(const LogicEngine& logic) {
    const WeaveJobParams& params = m_Resource.params;
    Allocating(ERR_NO_MEMORY_MASK_RECORDS, [&] {
        m_UsedModes.resize(params.modes.size());
        for (int32_t map_value = 0; map_value < params.map_value_count; ++map_value) {
            // This entry has to be added before ModeAt() is called, which looks up the same map
            // value in it.
            m_UsedMapValues.push_back(logic.UsesHead(map_value));
            for (size_t column = 0; column < TableWidth(); ++column) {
                const int32_t mode = ModeAt(map_value, column);
                // The table's mode numbers are checked here, before they are used as indices;
                // later lookups rely on it.
                RequireSoundResource(mode >= NO_MODE && mode < std::ssize(params.modes));
                if (mode != NO_MODE) m_UsedModes[static_cast<size_t>(mode)] = true;
                // Called for its effect on m_Generated. A mode without a count of its own gets no
                // masks until a page supplies the number of shared nozzles.
                Record(mode, 0);
            }
        }
    });
}

void MaskSlotTable::AddRow(int32_t map_value, std::span<const size_t> columns, int32_t shared_nozzles,
                           bool reuse_equal_modes) {
    for (const size_t column : columns) {
        const int32_t mode = ModeAt(map_value, column);
        m_Records.push_back(Record(reuse_equal_modes ? EqualMode(mode, shared_nozzles) : mode, shared_nozzles));
    }
}

// Every switching pass takes the first one's modes, with as many masks as it shares nozzles itself.
void MaskSlotTable::RebuildPageTables(LogicEngine& logic, std::span<const uint8_t> row_codes) {
    const int32_t map_values = m_Resource.params.map_value_count;
    m_Records.clear();
    // Leaves the records empty, so that Find() gives no mask anywhere.
    if (map_values == 0) return;

    Allocating(ERR_NO_MEMORY_MASK_SLOT_MAP, [&] {
        const EngineVector<size_t> columns = TableColumns(row_codes);
        m_Width = columns.size();
        const auto switching = logic.MaskedSwitchingPasses();
        const int32_t switching_row = switching.empty() ? NO_MAP_VALUE : switching.front().map_value;
        for (int32_t map_value = 0; map_value < map_values; ++map_value) {
            const bool switches = map_value == switching_row;
            AddRow(map_value, columns, switches ? switching.front().shared.Size() : 0, switches);
        }
        // Later switching passes get rows after the regular ones: with 5 map values and 3
        // switching passes, the second and third use rows 5 and 6.
        for (size_t pass = 1; pass < switching.size(); ++pass)
            AddRow(switching_row, columns, switching[pass].shared.Size(), true);
    });
    // Comes after the rows are built, because they are looked up under the old map value; the
    // argument is the number of the first appended row.
    logic.RenumberSwitchingPasses(map_values);
}

MaskRecord MaskSlotTable::Find(size_t page_ink, int32_t map_value) const {
    // With a width of 1 the remainder sends each ink to the one column. The index of a negative
    // map value is meaningless, but the test below rejects it before the lookup.
    const size_t index = static_cast<size_t>(map_value) * m_Width + page_ink % m_Width;
    return map_value >= 0 && index < m_Records.size() ? m_Records[index] : MaskRecord{};
}

MaskPhaseSource::Phases MaskSlotTable::QueryMaskRecord(size_t page_ink, int32_t map_value) const {
    // The phases are empty except for table masks, while the period is given for any generated
    // masks.
    const GeneratedMasks* const masks = Find(page_ink, map_value).masks;
    return masks ? Phases{masks->phases, static_cast<int32_t>(masks->period)} : Phases{};
}

}  // namespace kova::microweave
