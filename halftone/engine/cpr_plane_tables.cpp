/*
 * Settles one duty mode for the whole job, then gives each plane its colour LUT, its screens and a
 * tone record for each line pass. BuildCprPlaneTables runs these steps plane by plane and gives up
 * at the first that fails. The products are made in the instance's pool, and nothing here frees
 * them, so those of an abandoned build stay until the pool goes.
 */
#include "halftone/engine/cpr_plane_tables.h"

#include <vector>

#include "halftone/common/option_blocks.h"
#include "halftone/engine/duty_mode.h"
#include "halftone/engine/nqm.h"

namespace kova::halftone {
namespace {

constexpr DutyModeCodes DUTY_CODES{{0, 710010}, {0, 710011}, {0, 710012}};

// Needs at least one plane, because the block of plane 0 is the one checked as a factor block.
// With three planes of which two hold lists, the count is neither 3 nor 0 and the job fails as
// mixed.
std::optional<DutyMode> CprDutyMode(const CprInstance& instance) {
    std::vector<CprDutyBlock> blocks;
    for (const CprPlaneValues& plane : instance.planes) blocks.push_back(plane.duty);
    return UniformDutyMode(blocks, blocks.front(), instance.ink_set, DUTY_CODES, CPR_BUILD);
}

// Input that is already in inks has no LUT kind: that is a success which leaves both LUT pointers
// null.
bool BuildLut(const CprJobSetup& job, size_t index, CprPlane& plane) {
    const CprInstance& instance = job.instance;
    const LutKind kind = job.conversion.GetLutKind();
    if (kind == LutKind::None) return true;
    const ColourSet* colour_set = job.context.colour_sets.For(index);
    // The mode is compared as a whole value, not as bits, so CREATE_SLUT and CREATE_ABR together
    // (6) are refused.
    if (!colour_set || (instance.create_mode != CREATE_SLUT && instance.create_mode != CREATE_ABR)) return false;

    // The duty goes along in either duty mode, whereas BuildToneRecord passes it on only for
    // PerInk.
    const CprLutParameters parameters{.kind = kind,
                                      .depth = job.settings.lut_depth,
                                      .adjust = job.context.ink_select_flags.For(index).colour_adjustment,
                                      .clear_option = instance.planes[index].clear_option,
                                      .duty = instance.planes[index].duty};
    if (kind == LutKind::Gray) {
        plane.gray_lut = CprBuildGrayLut(*colour_set, parameters, instance.option, instance.ink_set, *instance.pool);
        return plane.gray_lut != nullptr;
    }
    CprGridLut* lut =
        CprBuildGridLut(*colour_set, parameters, instance.halftone, instance.option, instance.ink_set, *instance.pool);
    if (!lut) return false;
    // CprPlane holds the LUT as const, so the two settings that the parameters do not carry are
    // written before it is handed over.
    lut->lut_variant = job.settings.lut_variant;
    lut->level_table_entries = job.settings.level_table_entries;
    plane.grid_lut = lut;
    return true;
}

bool BuildScreens(const CprJobSetup& job, size_t index, CprPlane& plane) {
    const ScreenSet* screen_set = job.context.screen_sets.For(index);
    if (!screen_set) return false;
    plane.screens = CprCreateScreenTables(*screen_set, job.settings, job.instance.ink_set, *job.instance.pool);
    return plane.screens != nullptr;
}

// Null when the pass has no dot description for this plane, or the plane has no colour set;
// BuildTones turns that into a failure of the job.
const CprToneRecord* BuildToneRecord(const CprJobSetup& job, size_t index, size_t pass, DutyMode duty_mode) {
    const CprInstance& instance = job.instance;
    const CprJobContext& context = job.context;
    const DotDescription* description = context.dot_descriptions[pass].For(index);
    const ColourSet* colour_set = context.colour_sets.For(index);
    if (!description || !colour_set) return nullptr;

    const InkSelectFlags flags = context.ink_select_flags.For(index);
    // An abwp_value of -1 tells the tone record that the colour set has no such part.
    CprToneOptions options{.settings = job.settings,
                           .for_abr = instance.create_mode == CREATE_ABR,
                           .abwp_value = colour_set->abwp ? colour_set->abwp->gamma : -1,
                           .wide_lut = colour_set->variant == LutVariant::Words,
                           .use_calibration = flags.calibration,
                           .use_densities = flags.density};
    // In Factor mode the block is no list of duties by ink, so the options keep their default
    // duties.
    if (duty_mode == DutyMode::PerInk) options.duties = instance.planes[index].duty;
    // The measuring functions give empty spans for null pointers, so an option without these
    // blocks needs no test here.
    const ToneCorrection correction{.calib_table = CalibTableBytes(instance.option.calib_table),
                                    .printer_id = PrinterIdBytes(instance.option.printer_id),
                                    .hlc_table = context.hlc_table,
                                    .ink_resource = context.ink_resources.For(index),
                                    .micro_name = context.mode.micro_name,
                                    .ink_set_name = context.mode.ink_set_name};
    return CprCreateToneRecord(*description, options, correction, instance.halftone, instance.ink_set, *instance.pool);
}

// A pass without any dot descriptions is skipped and leaves its pointer null. Once a pass has
// entries, each plane must get a record from it.
bool BuildTones(const CprJobSetup& job, size_t index, DutyMode duty_mode, CprPlane& plane) {
    for (size_t pass = 0; pass < PASS_COUNT; ++pass) {
        if (job.context.dot_descriptions[pass].entries.empty()) continue;
        plane.tones[pass] = BuildToneRecord(job, index, pass, duty_mode);
        if (!plane.tones[pass]) return false;
    }
    return true;
}

}  // namespace

std::optional<CprPlaneTables> BuildCprPlaneTables(const CprJobSetup& job) {
    const auto duty_mode = CprDutyMode(job.instance);
    if (!duty_mode) return std::nullopt;
    const auto planes = job.instance.pool->NewArray<CprPlane>(job.instance.planes.size());
    for (size_t i = 0; i < planes.size(); ++i) {
        // The order matters only for which failure comes first: a plane without a LUT is given up
        // before its screens and tones are tried.
        if (!BuildLut(job, i, planes[i]) || !BuildScreens(job, i, planes[i]) ||
            !BuildTones(job, i, *duty_mode, planes[i]))
            return std::nullopt;
    }
    return CprPlaneTables{planes};
}

}  // namespace kova::halftone
