/*
 * Builds the tables of an NQM job, writes them as one stream and frees them again. The tables live
 * in a PlaneGroupSet that BuildSlutTables fills and the record writers only read. Each plane group
 * has its own colour table, while tone curves come from the first group alone. A job is refused
 * either while its tables are built or while its records are written, and both give an empty blob.
 */
#include "halftone/engine/setup/slut_blob.h"

#include "halftone/engine/setup/setup_records.h"
#include "halftone/engine/setup/tone_record.h"
#include "halftone/pipeline/colour/lut/node_format.h"

namespace kova::halftone {
namespace {

constexpr DutyModeCodes DUTY_CODES{{7151, 0}, {7152, 0}};
constexpr ScreenBuild SCREEN_BUILD{.layout = ScreenLayout::RowPairs, .threshold_bias = 0, .row_padding = 2};
constexpr size_t MAX_MATRICES = 4;
// Each ink has this many matrix references in the stream, however many rows its screen has.
constexpr int32_t SCREEN_ROWS = 3;

std::optional<PlaneGroupSet> BuildSlutTables(const JobSetup& job) {
    const auto duty_mode = ChooseDutyMode(job, DUTY_CODES);
    const LutKind kind = job.PipelineLutKind();
    // Only the RGB tag has room for a group number. Several groups with another kind of table
    // would all be written under the same tag.
    if (!duty_mode || !job.PipelineHasLut() || (job.GroupCount() > 1 && kind != LutKind::Rgb)) return std::nullopt;
    PlaneGroupSet set;
    // The steps run in this order and stop at the first that fails.
    const bool built = CreateGroupLuts(job, kind, set) && CreateGroupCurves(job, *duty_mode, {}, set) &&
                       CreateGroupScreens(job, SCREEN_BUILD, set);
    return built ? std::optional(set) : std::nullopt;
}

void FreeSlutTables(const PlaneGroupSet& set, MemoryPool& pool) {
    for (size_t group = 0; group < MAX_PLANE_GROUPS; ++group) {
        // Groups that the job does not use have null entries, which are skipped.
        if (set.luts[group]) FreeColourLut(set.luts[group], pool);
        for (const HalftoneCurves* curves : set.curves[group])
            if (curves) FreeHalftoneCurves(curves, pool);
    }
    FreeScreenTables(set.screens, pool);
}

void WriteLutRecord(SetupWriter& out, const JobSetup& job, size_t group, const ColourLut& lut) {
    const int ink_count = job.ink_set.GetInkCount();
    // A gray table replaces the grid altogether, so neither the grid size nor the group appears in
    // its record.
    if (lut.gray) {
        WriteGrayLutRecord(out, lut.gray->table, ink_count, job.halftone.output_type);
        return;
    }
    const uint32_t tag = lut.kind == LutKind::Rgb ? TAG_RGB_LUT + static_cast<uint32_t>(group) : TAG_CMYK_LUT;
    BeginLutRecord(out, tag, ink_count, job.halftone.output_type, job.PipelineGridSize());
    const GridLut& grid = *lut.grid;
    CodeList planes;
    // Maps each ink of the set to its plane in the table's nodes, so that the bytes of a node come
    // out in ink-set order. A negative plane marks an ink that the table lacks; it gets a 0 byte,
    // which keeps all nodes equally long.
    for (const int32_t ink : job.ink_set.inks.Codes()) planes.Append(job.ink_set.FindLutOrderIndex(ink));
    // A node takes several packed words, so the step is in words and not in inks.
    for (size_t node = 0; node < grid.nodes.size(); node += PackedWordCount(grid.ink_count))
        for (const int32_t plane : planes.Codes()) out.WriteU8(plane < 0 ? 0 : UnpackInk4(&grid.nodes[node], plane));
    out.EndRecord();
}

void WriteGridNodeRecord(SetupWriter& out, const JobSetup& job) {
    const int nodes = job.PipelineGridSize();
    out.BeginRecord(TAG_GRID_NODES);
    out.WriteU16Le(nodes);
    for (const uint8_t position : GetGridNodePositions(nodes, job.PipelineLutKind())) out.WriteU8(position);
    out.EndRecord();
}

void WriteToneRecords(SetupWriter& out, const JobSetup& job, const PlaneGroupSet& set, std::span<const InkTags> tags) {
    const GroupResources& resources = job.resources.groups[0];
    const DensitySource densities(job.resources.hlc_table, resources.ink_resource, resources.mode, job.halftone);
    const HalftoneCurves& curves = *set.curves[0][0];
    // OfInks makes one tag per ink in the set's order, so one index fits tags, tables, curves and
    // ink codes alike.
    for (size_t ink = 0; ink < tags.size(); ++ink) {
        const DotSizeTable& table = curves.tables[ink];
        ToneRecord record{table, table.levels, curves.curves[ink],
                          densities.Read(job.ink_set.inks.Codes()[ink], 0, table.size_count, job.ink_set)};
        // A gray table's values are finer than a level.
        UpsampledLevels upsampled;
        // The record only holds a span of the levels, so `upsampled` is declared outside the
        // condition to live until the record is written. Dot sizes and their count still come from
        // `table`.
        if (set.luts[0]->gray) record.levels = upsampled = UpsampleDotSizeTable(table);
        WriteToneRecord(out, tags[ink].Tone(), record);
    }
}

bool WriteScreenRecords(SetupWriter& out, const ScreenTables& screens, std::span<const InkTags> tags) {
    const auto matrices = screens.CollectScreenMatrices();
    // Returning false here discards the records already written, as WriteSetupProduct then returns
    // an empty span.
    if (matrices.size() > MAX_MATRICES || screens.RowCount() > SCREEN_ROWS) return false;
    WriteScreenHeaderRecord(out, matrices.size());
    for (size_t i = 0; i < matrices.size(); ++i) WriteMatrixRecord(out, i, *matrices[i]);

    const auto ink_count = static_cast<int32_t>(tags.size());
    for (int32_t ink = 0; ink < ink_count; ++ink) {
        for (int32_t row = 0; row < SCREEN_ROWS; ++row) {
            // Rows that the screen lacks repeat row 0. With one row, an ink in slot 1 has the tags
            // 0x40110, 0x40111 and 0x40112, all naming the same matrix; with two, only the third
            // repeats row 0.
            const int32_t matrix = screens.FindScreenMatrix(matrices, row < screens.RowCount() ? row : 0, ink);
            WriteMatrixReferenceRecord(out, tags[ink].MatrixReference(row), matrix);
        }
    }
    for (int32_t ink = 0; ink < ink_count; ++ink)
        WriteOffsetRecord(out, tags[ink].Offset(), *screens.GetPlaneScreenOffset(0, ink));
    return true;
}

bool WriteSlutRecords(SetupWriter& out, const JobSetup& job, const PlaneGroupSet& set) {
    const auto tags = InkTags::OfInks(job.ink_set.inks);
    // Tested first, since every tone and screen record needs a tag.
    if (tags.empty()) return false;
    for (size_t group = 0; group < job.GroupCount(); ++group) WriteLutRecord(out, job, group, *set.luts[group]);
    WriteGridNodeRecord(out, job);
    WriteToneRecords(out, job, set, tags);
    return WriteScreenRecords(out, *set.screens, tags);
}

}  // namespace

SlutBlob BuildSlutBlob(const JobSetup& job) {
    const auto set = BuildSlutTables(job);
    if (!set) return {};
    // The callback reads the set in both runs, so the tables may be freed only after this call.
    const auto product =
        WriteSetupProduct(job.pool, [&](SetupWriter& out) { return WriteSlutRecords(out, job, *set); });
    // Runs for a refused product as well. The blob stays valid because its bytes were written to a
    // block of their own.
    FreeSlutTables(*set, job.pool);
    return product;
}

}  // namespace kova::halftone
