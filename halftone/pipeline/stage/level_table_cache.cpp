#include "halftone/pipeline/stage/level_table_cache.h"

#include "halftone/pipeline/stage/data_shift.h"

namespace kova::halftone {
namespace {

constexpr size_t WIDE_LEVEL_COUNT = 0x10000;

void ScaleAmounts(DotSizeTable& table, uint8_t level_scale) {
    for (DotAmounts& amounts : table.levels)
        for (uint16_t& amount : amounts) amount = static_cast<uint16_t>(amount * level_scale / FULL_LEVEL_SCALE);
}

// An ink has one, three or five sizes. Five are summed before they are split, so the light plane prints its largest
// dot wherever the dark one prints at all.
LevelAmounts AmountsOfPlane(DotAmounts amounts, int32_t first_size) {
    AccumulateDotSizes(amounts);
    return {amounts[first_size], amounts[first_size + 1], amounts[first_size + 2], 0};
}

// Entries that lie between two levels, as with 16-bit samples, are interpolated.
void SpreadDotSizeTable(const DotSizeTable& table, bool light, std::span<LevelAmounts> entries) {
    const int32_t first_size = FirstSizeOfPlane(table.size_count, light);
    const size_t positions_per_entry = WIDE_LEVEL_COUNT / entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto position = static_cast<uint16_t>(i * positions_per_entry);
        entries[i] = AmountsOfPlane(AmountsAtPosition(table, position), first_size);
    }
}

}  // namespace

LevelTableCache::LevelTableCache(const LevelSource& source, MemoryPool& pool)
    : m_Source(source),
      m_Levels(pool.NewArray<LevelAmounts>(HasWideTable() ? WIDE_LEVEL_COUNT : size_t{HALFTONE_LEVEL_COUNT})) {}

LevelRecordChange LevelTableCache::BuildLevelRecord(const HalftoneCurves& curves, uint8_t level_scale,
                                                    const BrsSlot& brs, int32_t pass_line) {
    if (brs.IsEmpty() && m_Curves == &curves && m_LevelScale == level_scale) return LevelRecordChange::Kept;
    const auto tone_curves = brs.ApplyBrsTable(curves.curves[m_Source.ink_index], m_Source.colour_code, pass_line);
    if (!tone_curves) return LevelRecordChange::Refused;

    DotSizeTable table = MapDotSizesThroughCurve(curves.tables[m_Source.ink_index], *tone_curves);
    ScaleAmounts(table, level_scale);
    if (m_Source.model == ConversionModel::Gray)
        table = ResampleDotSizeTable(table, m_Source.gray_table, m_Source.gray_column, m_Source.gray_stride);
    SpreadDotSizeTable(table, m_Source.light, m_Levels);

    m_Curves = brs.IsEmpty() ? &curves : nullptr;
    m_LevelScale = level_scale;
    return LevelRecordChange::Rebuilt;
}

LevelTable LevelTableCache::Table() const {
    // Without the wide table, a 16-bit sample counts by its high byte.
    return {.levels = m_Levels.data(), .sample_shift = HasWideTable() ? 0 : 8};
}

bool LevelTableCache::HasWideTable() const {
    return m_Source.model == ConversionModel::InkPassThrough2 && m_Source.sample_bytes == 2;
}

}  // namespace kova::halftone
