/*
 * Builds the stream of an NQM_CPR job and the description that goes with it. The list of distinct
 * matrices is made first, because a matrix's place in that list is both the number it is written
 * under and the number the reference records give. The records are then written by one callback
 * that WriteSetupProduct runs twice, so it assigns its results to the info and does not add them
 * up. Colour tables and matrices are taken from all planes, tone curves and screen choices from
 * the first. The stream, the size array and the returned object all come from the job's pool.
 */
#include "halftone/engine/setup/cpr_slut.h"

#include <algorithm>
#include <vector>

#include "halftone/engine/setup/cpr_lut_records.h"
#include "halftone/engine/setup/setup_records.h"
#include "halftone/engine/setup/tone_record.h"

namespace kova::halftone {
namespace {

constexpr size_t MAX_MATRICES = 16;
constexpr uint32_t REFERENCED_SCREEN_ROW = 1;

using Matrices = std::vector<const ScreenMatrix*>;

// The size of the list when no matrix in it has the same content.
size_t FindSameMatrix(const Matrices& matrices, const ScreenMatrix& b) {
    // Compares content and not addresses, so equal matrices held by two planes share one record.
    // The cells come last and are compared only when size, shifts and layout agree.
    const auto found = std::ranges::find_if(matrices, [&](const ScreenMatrix* a) {
        return a->width == b.width && a->height == b.height && a->shift_x == b.shift_x && a->shift_y == b.shift_y &&
               a->layout == b.layout && std::ranges::equal(a->cells, b.cells);
    });
    // A failed search ends at the end iterator, so the difference is the list's size, which
    // callers use as "not found".
    return static_cast<size_t>(found - matrices.begin());
}

// Keeps the order of first sight: planes with the matrices A, B and then B, C give A, B, C with
// indices 0, 1, 2. The list borrows its pointers, so the planes' screens must outlive it.
Matrices CollectDistinctMatrices(std::span<const CprPlane> planes, const InkSetList& ink_set) {
    Matrices matrices;
    for (const CprPlane& plane : planes) {
        for (int32_t position = 0; position < ink_set.GetColourCodeCount(); ++position) {
            const ScreenMatrix* matrix = plane.screens->GetScreenMatrix(0, ink_set.GetColourCodeInkIndex(position));
            if (FindSameMatrix(matrices, *matrix) == matrices.size()) matrices.push_back(matrix);
        }
    }
    return matrices;
}

// An output position has the colour code of the same position.
void WriteToneRecords(SetupWriter& out, const CprJobSetup& job, const CprToneRecord& tones,
                      std::span<const InkTags> tags, CprJobInfo& info) {
    const CprJobContext& context = job.context;
    const InkSetList& ink_set = job.instance.ink_set;
    const DensitySource densities(context.hlc_table, context.ink_resources.For(0), context.mode, job.instance.halftone);
    for (int32_t position = 0; position < std::ssize(tags); ++position) {
        // Tables and curves are looked up by ink index, but tags and record sizes by output
        // position; the two must not be swapped.
        const int32_t ink = ink_set.GetColourCodeInkIndex(position);
        const DotSizeTable& table = tones.curves.tables[ink];
        const int32_t first =
            FirstSizeOfPlane(table.size_count, ink_set.IsLightInk(ink_set.GetColourCode(position)) == 1);
        // The densities cover at most PLANE_DOT_SIZES sizes from `first` on, or fewer when the
        // table ends sooner.
        const int32_t count = std::min(table.size_count - first, PLANE_DOT_SIZES);

        ToneRecord record{table, table.levels, tones.curves.curves[ink],
                          densities.Read(ink_set.GetInkCode(ink), first, count, ink_set)};
        // With any other version the extension stays empty, and WriteToneRecord then writes the
        // plain layout.
        if (job.settings.tone_record_version == EXTENDED_TONE_VERSION)
            record.extension = {job.settings.table_order == 1, job.settings.no_extras == 1, tones.table_type};
        info.tone_record_sizes[position] = WriteToneRecord(out, tags[position].Tone(), record);
    }
}

void WriteScreenChoices(SetupWriter& out, const ScreenTables& screens, const Matrices& matrices,
                        const InkSetList& ink_set, std::span<const InkTags> tags, CprJobInfo& info) {
    for (int32_t position = 0; position < std::ssize(tags); ++position) {
        const ScreenMatrix& matrix = *screens.GetScreenMatrix(0, ink_set.GetColourCodeInkIndex(position));
        // One size serves for all references, since each holds a version and one padded byte: 8
        // bytes of header and 8 of payload make 16. The lookup finds its matrix because the list
        // was collected from this plane too.
        info.reference_record_size = WriteMatrixReferenceRecord(
            out, tags[position].MatrixReference(REFERENCED_SCREEN_ROW), FindSameMatrix(matrices, matrix));
    }
    // A second loop, so that all offset records follow all reference records.
    for (int32_t position = 0; position < std::ssize(tags); ++position) {
        const ScreenOffset offset = *screens.GetPlaneScreenOffset(0, ink_set.GetColourCodeInkIndex(position));
        info.offset_record_size = WriteOffsetRecord(out, tags[position].Offset(), offset);
    }
}

}  // namespace

const CprSlut* CprBuildSlutMode2(const CprJobSetup& job, const CprPlaneTables& tables) {
    MemoryPool& pool = *job.instance.pool;
    const InkSetList& ink_set = job.instance.ink_set;
    const auto tags = (ink_set.IsDirect() ? InkTags::OfChannels : InkTags::OfInks)(ink_set.output_order);
    const Matrices matrices = CollectDistinctMatrices(tables.planes, ink_set);
    // Checked before anything is written. An empty tag list means an ink without a slot or an
    // output order without codes.
    if (tags.empty() || matrices.size() > MAX_MATRICES) return nullptr;

    CprSlut slut;
    // Taken from the pool and not from the stack, because the returned info keeps a pointer to it.
    const auto matrix_sizes = pool.NewArray<int32_t>(matrices.size());
    slut.stream = WriteSetupProduct(pool, [&](SetupWriter& out) {
        if (!WriteCprLutRecords(out, tables.planes, job.instance.halftone.output_type, slut.info)) return false;
        WriteToneRecords(out, job, *tables.planes.front().tones[0], tags, slut.info);
        WriteScreenHeaderRecord(out, matrices.size());
        // The loop index becomes part of the record's tag, so the records must follow the order of
        // `matrices` that WriteScreenChoices searches.
        for (size_t i = 0; i < matrices.size(); ++i) matrix_sizes[i] = WriteMatrixRecord(out, i, *matrices[i]);
        WriteScreenChoices(out, *tables.planes.front().screens, matrices, ink_set, tags, slut.info);
        return true;
    });
    // A finished stream has at least its end record, so an empty one can only mean failure.
    if (slut.stream.empty()) return nullptr;
    slut.info.stream_size = static_cast<int32_t>(slut.stream.size());
    slut.info.matrix_count = static_cast<int32_t>(matrices.size());
    slut.info.matrix_record_sizes = matrix_sizes.data();
    return pool.New<CprSlut>(slut);
}

}  // namespace kova::halftone
