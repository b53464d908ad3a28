/*
 * Builds the colour tables, halftone curves, screens and dot levels of a job into one
 * PlaneGroupSet, whose tables come from the job's pool. SetupPlaneGroups settles the duty mode
 * first and then runs the steps in the order of their needs: ink thresholds read the luts and
 * curves, and dot levels read those and the screens. A step reports failure by false or by a null
 * pointer, and the caller then gets no set at all. The functions outside the unnamed namespace
 * also serve the set-up products, which must keep the same order.
 */
#include "halftone/engine/plane_group_set.h"

#include <algorithm>

#include "halftone/common/option_blocks.h"

namespace kova::halftone {
namespace {

constexpr DutyModeCodes DUTY_CODES{{6151, 0}, {6152, 0}};

bool CreateGammaOnlyLuts(const JobSetup& job, PlaneGroupSet& set) {
    for (size_t group = 0; group < job.GroupCount(); ++group) {
        set.luts[group] = CreateGammaOnlyLut(*job.resources.groups[group].colour_set, job.PipelineConversionModel(),
                                             job.halftone, job.pool);
    }
    // Group 0 alone decides the result. A null table of a later group is let through, and
    // CreateGroupDotLevels then passes no gamma for it.
    return set.luts[0] != nullptr;
}

bool CreateColourTables(const JobSetup& job, PlaneGroupSet& set) {
    // Without a lut kind, only a method 4 job needs tables here. Any other job succeeds with its
    // luts left null, so later steps must test them before use.
    if (!job.PipelineHasLut()) return !job.PipelineIsMethod4Only() || CreateGammaOnlyLuts(job, set);
    if (!CreateGroupLuts(job, job.PipelineLutKind(), set)) return false;
    if (!job.option.user_spec_color) return true;
    set.direct_inks = BuildDirectInkTable(UserSpecColorBytes(job.option.user_spec_color), job.option.clear_flag,
                                          job.ink_set, job.pool);
    return set.direct_inks != nullptr;
}

// A light colour code comes after its dark one, and so has the last word on their ink.
bool SetInkThresholds(const JobSetup& job, size_t group, const PlaneGroupSet& set) {
    const HalftoneCurves& curves = *set.curves[group][0];
    for (int32_t position = 0; position < job.ink_set.GetColourCodeCount(); ++position) {
        const int32_t plane = job.ink_set.FindLutOrderIndex(job.ink_set.GetColourCode(position));
        // A colour code whose plane is not in the lut order has no threshold to set.
        if (plane < 0) continue;
        const int32_t ink = job.ink_set.GetColourCodeInkIndex(position);
        // The levels are indexed by the position of the colour code, but the curves by its ink, so
        // the two indices must not be swapped.
        const int32_t level = job.values.threshold_levels[group][position];
        if (!set.luts[group]->SetLutInkThreshold(FindThresholdLevel(curves.tables[ink], curves.curves[ink], level),
                                                 plane))
            return false;
    }
    return true;
}

}  // namespace

std::optional<DutyMode> ChooseDutyMode(const JobSetup& job, const DutyModeCodes& codes) {
    // Every block in the value array counts here, even one beyond the job's group count. One block
    // that does not pass sends the whole job to the multi-duty option.
    if (std::ranges::all_of(job.values.duty, [&](const DutyBlock& duty) { return CheckDutyValues(duty, job.ink_set); }))
        return DutyMode::PerInk;
    return RequireDutyFactor(job.option.multi_duty, codes, NQM_BUILD);
}

bool CreateGroupLuts(const JobSetup& job, LutKind kind, PlaneGroupSet& set) {
    // Indexed by group, so a job may have two groups at most.
    const std::array clear_options = {job.option.clear_flag, job.option.intchg_clear_flag};
    for (size_t group = 0; group < job.GroupCount(); ++group) {
        set.luts[group] = CreateColourLut(*job.resources.groups[group].colour_set, kind, job.halftone, job.option,
                                          clear_options[group], job.ink_set, job.pool);
        if (!set.luts[group]) return false;
    }
    return true;
}

bool CreateGroupCurves(const JobSetup& job, DutyMode duty_mode, std::span<const uint8_t> printer_id,
                       PlaneGroupSet& set) {
    for (size_t pass = 0; pass < PASS_COUNT; ++pass) {
        for (size_t group = 0; group < job.GroupCount(); ++group) {
            const GroupResources& resources = job.resources.groups[group];
            // A pass without a dot description is no failure. Its curves stay null, which tells
            // later code that the group lacks that pass.
            if (!resources.dot_descriptions[pass]) continue;
            const ToneCorrection correction{.calib_table = CalibTableBytes(job.option.calib_table),
                                            .printer_id = printer_id,
                                            .hlc_table = job.resources.hlc_table,
                                            .ink_resource = resources.ink_resource,
                                            .micro_name = resources.mode.micro_name,
                                            .ink_set_name = resources.mode.ink_set_name};
            HalftoneCurves* curves = CreateHalftoneCurves(*resources.dot_descriptions[pass], correction, job.halftone,
                                                          job.ink_set, job.pool);
            if (!curves) return false;
            // Must come before the curves are used for thresholds or dot levels, so that those see
            // the scaled values.
            if (duty_mode == DutyMode::PerInk) ApplyDutyScales(*curves, job.values.duty[group]);
            set.curves[group][pass] = curves;
        }
    }
    return true;
}

bool CreateGroupScreens(const JobSetup& job, const ScreenBuild& how, PlaneGroupSet& set) {
    set.screens = CreateScreenTables(job.resources.groups[0].screen_set, how, job.ink_set, job.pool);
    return set.screens != nullptr;
}

void CreateGroupDotLevels(const JobSetup& job, DotLevelLayout layout, bool tone_mapping, PlaneGroupSet& set) {
    for (size_t group = 0; group < job.GroupCount(); ++group) {
        // A gray table has no grid and hence passes no gamma, just like a missing lut. The curves
        // of pass 0 and the screens are dereferenced below and must exist by now.
        const GridLut* grid = set.luts[group] ? set.luts[group]->grid : nullptr;
        set.dot_levels[group] = CreateDotLevelTableSet(grid ? &grid->gamma : nullptr, *set.curves[group][0],
                                                       *set.screens, layout, tone_mapping, job.ink_set, job.pool);
    }
}

std::optional<PlaneGroupSet> SetupPlaneGroups(const JobSetup& job) {
    const HalftoneStage& stage = *job.pipeline.stage;
    const auto duty_mode = ChooseDutyMode(job, DUTY_CODES);
    PlaneGroupSet set;
    // The tests stop at the first failure, so duty_mode is read only once it is known to hold a
    // value.
    if (!duty_mode || !CreateColourTables(job, set) ||
        !CreateGroupCurves(job, *duty_mode, PrinterIdBytes(job.option.printer_id), set) ||
        !CreateGroupScreens(job, stage.GetScreenBuild(), set)) {
        return std::nullopt;
    }
    if (job.PipelineIsMethod4Only()) {
        CreateGroupDotLevels(job, DotLevelLayout::ByCellSize, stage.GetStageToneMappingFlag(), set);
        if (!set.dot_levels[0]) return std::nullopt;
    }
    // Thresholds are set on grid luts only, and last, because they change the luts in place by
    // what the finished curves say.
    if (job.PipelineIsGridLut()) {
        for (size_t group = 0; group < job.GroupCount(); ++group)
            if (!SetInkThresholds(job, group, set)) return std::nullopt;
    }
    return set;
}

}  // namespace kova::halftone
