/*
 * Writes one ink's tone record, and gathers the densities that go into it. The record opens with
 * fixed fields and a table of four offsets, and the sections follow in the order of those offsets.
 * A section that is left out keeps the offset 0, so a reader can tell it from one that is there.
 * DensitySource finds its block once, and Read then serves one ink after another from it.
 */
#include "halftone/engine/setup/tone_record.h"

#include <algorithm>

namespace kova::halftone {
namespace {

// The values index the offset table of the record, so their order is part of the format.
enum Section { DOT_TABLE, DENSITY_POSITIONS, DENSITY_LINES, TONE_CURVE, SECTION_COUNT };

// A flat line: the value is 128 from 0 to 255.
constexpr InkSegment NEUTRAL_LINE{0, 128, 255, 128};
constexpr uint32_t AMOUNT_SIZE = sizeof(uint16_t);
constexpr uint32_t TENTHS = 10;
constexpr uint32_t LINE_FORMAT = 1;
constexpr uint32_t CURVE_BITS = 16;

// These fields take 17 bytes where the plain version has one zero byte. The offset table thus
// starts at payload offset 28 instead of 12, a multiple of 4 in both.
void WriteExtension(SetupWriter& out, const ToneRecord& record) {
    out.WriteU8(record.extension->by_level);
    out.WriteU8(record.extension->no_extras);
    out.WriteU8(record.extension->table_type);
    out.WriteU16Le(record.table.double_gamma.at_0);
    out.WriteU16Le(record.table.double_gamma.at_255);
    out.WriteU16Le(record.curves.duty);
    out.WriteZeros(8);
}

void WriteDotTable(SetupWriter& out, const ToneRecord& record) {
    const int32_t sizes = record.table.size_count;
    // For two sizes, the first order is level 0 size 0, level 0 size 1, level 1 size 0; the second
    // runs through all levels of size 0 before size 1. The plain version has no field for the
    // choice and always uses the first.
    if (!record.extension || record.extension->by_level) {
        for (const DotAmounts& amounts : record.levels)
            for (int32_t size = 0; size < sizes; ++size) out.WriteU16Le(amounts[size]);
    } else {
        for (int32_t size = 0; size < sizes; ++size)
            for (const DotAmounts& amounts : record.levels) out.WriteU16Le(amounts[size]);
    }
}

void WriteDensityPositions(SetupWriter& out, std::span<const DensityExtras::Entry> entries, int32_t position_size) {
    int32_t longest = 0;
    for (const auto& entry : entries) longest = std::max(longest, entry.positions.count);
    out.WriteU8(longest);
    out.WriteU8(position_size);
    // Every size gets a row of the longest length, with the rest filled with ones. For counts of 3
    // and 1 at one byte each, the second row ends in two bytes of 0xFF, since WriteValue keeps
    // only the low byte of UINT16_MAX.
    for (const auto& [positions, line] : entries)
        for (int32_t i = 0; i < longest; ++i)
            out.WriteValue(i < positions.count ? positions.values[i] : UINT16_MAX, position_size);
    // Rows of single bytes can end at an odd offset, and the next section holds 16-bit values.
    out.PadTo(sizeof(uint16_t));
}

void WriteDensityLines(SetupWriter& out, std::span<const DensityExtras::Entry> entries) {
    out.WriteU16Le(LINE_FORMAT);
    for (const auto& [positions, line] : entries)
        for (const int32_t value : {line.x0, line.y0, line.x1, line.y1}) out.WriteU16Le(value);
}

bool IsIdentity(const LevelPositions& curve) {
    for (uint32_t level = 0; level < curve.size(); ++level)
        if (curve[level] != level << CURVE_FRACTION_BITS) return false;
    return true;
}

void WriteExtras(SetupWriter& out, SetupWriter::OffsetTable offsets, const ToneRecord& record) {
    if (record.densities) {
        const auto entries = std::span(record.densities->entries).first(record.table.size_count);
        out.MarkOffset(offsets, DENSITY_POSITIONS);
        WriteDensityPositions(out, entries, record.densities->position_size);
        out.MarkOffset(offsets, DENSITY_LINES);
        WriteDensityLines(out, entries);
    }
    const LevelPositions curve = ApplyToneCurveToTable(record.curves);
    // A curve that changes nothing is left out. This must come before MarkOffset, or the offset
    // would point at data that was never written.
    if (IsIdentity(curve)) return;
    out.MarkOffset(offsets, TONE_CURVE);
    out.WriteU16Le(HALFTONE_LEVEL_COUNT);
    out.WriteU16Le(CURVE_BITS);
    for (const uint32_t position : curve) out.WriteU16Le(position);
}

}  // namespace

DensitySource::DensitySource(const HlcTable* hlc_table, const InkResource* ink_resource, const ModeSelection& mode,
                             const NqmHalftone& halftone)
    : m_InkResource(ink_resource) {
    // Leaves the block empty when either resource is missing. Read tests only the block, and
    // relies on this when it uses the ink resource.
    if (!hlc_table || !ink_resource) return;
    m_Block = hlc_table->HlcFindEntry(halftone.output_type, halftone.bit_per_color, mode.micro_name, mode.ink_set_name);
    // The table's version serves directly as the number of bytes per position.
    m_PositionSize = hlc_table->HlcVersion();
}

std::optional<DensityExtras> DensitySource::Read(int32_t ink_code, int32_t first, int32_t count,
                                                 const InkSetList& ink_set) const {
    if (!m_Block) return std::nullopt;
    DensityExtras extras{.position_size = m_PositionSize};
    for (int32_t i = 0; i < count; ++i) {
        // Entries count from 0 whatever `first` is: with `first` 3 and `count` 2, sizes 3 and 4 go
        // to entries 0 and 1. `count` must not exceed MAX_DOT_SIZES. A size without a segment gets
        // the neutral line.
        extras.entries[i] = {m_Block->HlcReadEntry(ink_code, first + i, ink_set),
                             m_InkResource->InkResourceSegment(ink_code, first + i).value_or(NEUTRAL_LINE)};
    }
    return extras;
}

int32_t WriteToneRecord(SetupWriter& out, uint32_t tag, const ToneRecord& record) {
    out.BeginRecord(tag, record.extension ? EXTENDED_TONE_VERSION : PLAIN_TONE_VERSION);
    out.WriteU8(record.table.size_count);
    out.WriteU16Le(AMOUNT_SIZE);
    if (record.extension) {
        WriteExtension(out, record);
    } else {
        out.WriteZeros(1);
    }
    out.WriteU16Le(FULL_COVERAGE);
    out.WriteU16Le(static_cast<uint32_t>(record.levels.size()));
    const auto offsets = out.ReserveOffsets(SECTION_COUNT);
    // A dot size of 5 is stored as 50. In a plain record with three sizes these values fill
    // payload offsets 28 to 33, so the dot table's offset is 34.
    for (int32_t size = 0; size < record.table.size_count; ++size) out.WriteU16Le(record.table.sizes[size] * TENTHS);

    out.MarkOffset(offsets, DOT_TABLE);
    WriteDotTable(out, record);
    // Only an extended record can leave the extras out; the last three offsets then stay 0.
    if (!record.extension || !record.extension->no_extras) WriteExtras(out, offsets, record);
    return out.EndRecord();
}

}  // namespace kova::halftone
