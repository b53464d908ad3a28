/*
 * Builds the tables of a job once more in the shape of an ABR function, and refuses jobs whose
 * inks or curves such a function could not hold. BuildAbrBlob fills a blob on the stack: first the
 * summary, then the tables, then the header, whose checks read the finished tables. Only a
 * complete blob is copied into the pool. The table steps are those of the plane group set, called
 * with other duty codes, screen types and dot level layout.
 */
#include "halftone/engine/setup/abr_blob.h"

#include <algorithm>

namespace kova::halftone {
namespace {

constexpr DutyModeCodes DUTY_CODES{{7251, 0}, {7253, 0}, {7254, 0}};
constexpr int32_t INKS_DO_NOT_FIT = 7201;
constexpr int32_t UNSUPPORTED_INK_COUNT = 7211;
constexpr int32_t UNSUPPORTED_GRAY_INK_COUNT = 7213;
constexpr int32_t GROUP_CURVES_DIFFER = 7701;

constexpr CodeList INK_COUNTS = {1, 4, 5, 6, 7, 8};
constexpr CodeList GRAY_INK_COUNTS = {6, 8};
constexpr uint8_t DIFFUSED = 255;

bool IsGray(const JobSetup& job) {
    return job.halftone.intent_type == INTENT_TYPE_GRAY;
}

std::optional<DutyMode> AbrDutyMode(const JobSetup& job) {
    // Only the blocks of groups that the job has are judged, unlike in ChooseDutyMode, which looks
    // at them all.
    const auto blocks = std::span(job.values.duty).first(job.GroupCount());
    return UniformDutyMode(blocks, job.option.multi_duty, job.ink_set, DUTY_CODES, NQM_BUILD);
}

bool AttachInkData(const JobSetup& job, PlaneGroupSet& set) {
    for (size_t group = 0; group < job.GroupCount(); ++group) {
        const auto data = job.values.ink_data[group];
        // Ink data is optional for each group. The lut is dereferenced, so CreateGroupLuts must
        // have succeeded before.
        if (!data.empty() &&
            !AttachLutInkData(*set.luts[group], data, RGB_GRID_NODES, job.option, job.ink_set, job.pool))
            return false;
    }
    return true;
}

bool BuildAbrTables(const JobSetup& job, PlaneGroupSet& set) {
    const auto duty_mode = AbrDutyMode(job);
    const ScreenBuild screen_build{.type = IsGray(job) ? ScreenBuildType::Matrices : ScreenBuildType::Either};
    if (!duty_mode || !CreateGroupLuts(job, IsGray(job) ? LutKind::Gray : LutKind::Rgb, set) ||
        !AttachInkData(job, set) || !CreateGroupCurves(job, *duty_mode, {}, set) ||
        !CreateGroupScreens(job, screen_build, set)) {
        return false;
    }
    // Dot levels may come out null, and that does not fail the build. A gray job gets none.
    if (!IsGray(job)) CreateGroupDotLevels(job, DotLevelLayout::Entries32, false, set);
    return true;
}

// The function has one set of curves for both groups.
bool GroupsShareTheirCurves(const PlaneGroupSet& set) {
    const ColourLut* first = set.luts[0];
    const ColourLut* second = set.luts[1];
    // With one group there is nothing to compare, and gray tables have no grid gamma to compare.
    // The getters below are reached only for two grid luts.
    if (!second || first->gray) return true;
    return *first->GetLutForwardGamma() == *second->GetLutForwardGamma() &&
           *first->GetLutInverseGamma() == *second->GetLutInverseGamma() &&
           *first->GetLutGridCoordTable() == *second->GetLutGridCoordTable();
}

bool WriteAbrHeader(const JobSetup& job, AbrHeader& header) {
    const InkSetList& ink_set = job.ink_set;
    const int32_t count = ink_set.GetInkCount();
    // This bound protects the fixed arrays of the header, which the loop below fills by ink, so it
    // has to come first.
    if (count > MAX_ABR_INKS || ink_set.GetLutOrderCount() != count) return NqmFail(INKS_DO_NOT_FIT);
    if (INK_COUNTS.Find(count) < 0) return NqmFail(UNSUPPORTED_INK_COUNT);
    // A gray job must pass both lists. With 4 inks it gets past the first and fails here, while 2
    // inks fail in the first for any job.
    if (IsGray(job) && GRAY_INK_COUNTS.Find(count) < 0) return NqmFail(UNSUPPORTED_GRAY_INK_COUNT);
    if (!GroupsShareTheirCurves(header.tables)) return NqmFail(GROUP_CURVES_DIFFER);

    header.ink_count = count;
    for (int32_t ink = 0; ink < count; ++ink) {
        header.diffused[ink] = job.halftone.IsErrorDiffusion() ? DIFFUSED : 0;
        header.lut_position[ink] = ink_set.FindLutOrderIndex(ink_set.GetInkCode(ink));
    }
    for (int32_t i = 0; i < ink_set.GetColourCodeCount(); ++i)
        header.colour_code_ink[i] = ink_set.GetColourCodeInkIndex(i);
    return true;
}

AbrSummary Summarise(const JobSetup& job) {
    const ColourSet& colour_set = *job.resources.groups[0].colour_set;
    AbrSummary summary{.ink_codes = job.ink_set.inks,
                       .double_gamma = colour_set.DoubleGammaOf(job.halftone.IsMonochrome()),
                       .lut_dimension = colour_set.clut ? colour_set.clut->dimension : -1,
                       .lut_order = job.ink_set.lut_order};
    // Slots past the ink count keep NEUTRAL_DUTY from the initialiser.
    std::copy_n(job.option.multi_duty.begin(), job.ink_set.GetInkCount(), summary.duties.begin());
    return summary;
}

size_t SizeOf(const ColourLut* lut) {
    // A job with one group has a null second lut, which adds nothing to the total.
    if (!lut) return 0;
    if (lut->gray) return lut->gray->table.size_bytes();
    return sizeof(GridLut) + lut->grid->nodes.size_bytes() + lut->grid->ink_data.size_bytes();
}

}  // namespace

const AbrBlob* BuildAbrBlob(const JobSetup& job) {
    AbrBlob blob{.summary = Summarise(job), .total_size = sizeof(AbrHeader)};
    if (!BuildAbrTables(job, blob.header.tables) || !WriteAbrHeader(job, blob.header)) return nullptr;
    // The total covers the header and the colour tables. Curves, screens and dot levels are
    // reachable from the header but are not counted.
    for (const ColourLut* lut : blob.header.tables.luts) blob.total_size += SizeOf(lut);
    return job.pool.New<AbrBlob>(blob);
}

}  // namespace kova::halftone
