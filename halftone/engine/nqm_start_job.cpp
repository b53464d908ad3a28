// NQM_StartJob. Nothing is rolled back: what a failed start has built stays in the pool, and the next builds anew.
#include "halftone/engine/nqm.h"
#include "halftone/engine/nqm_instance.h"
#include "halftone/engine/plane_group_set.h"
#include "halftone/engine/setup/abr_blob.h"
#include "halftone/engine/setup/slut_blob.h"

namespace kova::halftone {
namespace {

constexpr int32_t DETAIL_NO_DIFFUSION = 8200;
constexpr int32_t DETAIL_LUTS_NOT_BOUND = 8222;
constexpr int32_t DETAIL_TABLES_NOT_BOUND = 8223;

// Finds a duty block that was set for a group without an intent. A block counts as changed when it
// differs from the option's multi_duty, so setting an equal block passes.
bool HasDutyWithoutGroup(const NqmInstance& instance) {
    for (size_t group = 0; group < MAX_PLANE_GROUPS; ++group) {
        const bool changed = instance.values.duty[group] != instance.option.multi_duty;
        if (changed && instance.values.intent_types[group] == INTENT_TYPE_NONE) return true;
    }
    return false;
}

// The half-scale kernels do nothing but the plain look-up.
bool SuitsHalfScale(const JobSetup& job, const PlaneGroupSet& groups) {
    return !groups.direct_inks && job.values.extra_ink.type == ExtraInk::Type::Off && job.values.blank_option == 0 &&
           job.PipelineIsGridLut();
}

// The conversion comes first because the gray table is then read back from it. In a job without a
// gray table, the entry for it keeps its default.
bool BindTables(ColourPipeline& pipeline, const PlaneGroupSet& groups, MemoryPool& pool) {
    if (!BindConversionLuts(pipeline.conversion, groups.luts[0], groups.luts[1], groups.direct_inks))
        return NqmFail(DETAIL_LUTS_NOT_BOUND);

    HalftoneTables tables{.screens = groups.screens};
    for (size_t group = 0; group < MAX_PLANE_GROUPS; ++group)
        std::ranges::copy(groups.curves[group], tables.curves[group].begin());
    if (const GrayLut* gray = pipeline.conversion.GetConversionGrayLut(0)) tables.gray_table = gray->table;
    // The right side runs only when binding has failed; it notes the detail and makes the result
    // false.
    return Succeeds([&] { return pipeline.stage->BindHalftoneTables(tables, pool); }) ||
           NqmFail(DETAIL_TABLES_NOT_BOUND);
}

bool CreateDiffusion(ColourPipeline& pipeline, MemoryPool& pool) {
    return Succeeds([&] { return pipeline.stage->CreateDiffusionMethods(*pipeline.ink_buffer, pool); }) ||
           NqmFail(DETAIL_NO_DIFFUSION);
}

// Builds what the rest of the job needs from one JobSetup, which refers to the instance's option
// and values and does not outlive this call. The first failing step decides the result.
NqmResult BuildTables(NqmInstance& instance, ColourPipeline& pipeline, const ResourceSet& resources) {
    MemoryPool& pool = *instance.pool;
    const JobSetup job{resources,        pipeline, instance.halftone, instance.option, instance.values,
                       instance.ink_set, pool};
    // The create mode is a set of bits here, so one start can build several products.
    const auto wants = [&](int32_t product) { return (instance.create_mode & product) != 0; };

    const auto groups = Attempt([&] { return SetupPlaneGroups(job); });
    if (!groups) return NQM_START_JOB_TABLES;
    // An empty blob counts as a failure, just as a failed build does.
    if (wants(CREATE_SLUT) && !Succeeds([&] { return !(instance.slut = BuildSlutBlob(job)).empty(); }))
        return NQM_START_JOB_SLUT;
    // The groups must exist before this can be judged, since inks addressed directly rule out half
    // scale.
    if (job.halftone.IsHalfScale() && !SuitsHalfScale(job, *groups)) return NQM_START_JOB_HALF_SCALE;
    if (wants(CREATE_ABR) && !Succeeds([&] { return instance.abr = BuildAbrBlob(job); })) return NQM_START_JOB_ABR;
    if (!BindTables(pipeline, *groups, pool)) return NQM_START_JOB_BINDING;
    if (job.halftone.IsErrorDiffusion() && !CreateDiffusion(pipeline, pool)) return NQM_START_JOB_DIFFUSION;
    return NQM_OK;
}

// A value of the job's pair counts only when the colour set and the mode table agree on it.
void NoteDoubleGammas(NqmInstance& instance, const GroupResources& group) {
    const DoubleGammaPair& pair = group.colour_set->DoubleGammaOf(instance.halftone.IsMonochrome());
    if (pair.at_0 == group.mode.double_gamma.at_0) instance.job_double_gamma.at_0 = pair.at_0;
    if (pair.at_255 == group.mode.double_gamma.at_255) instance.job_double_gamma.at_255 = pair.at_255;

    // Entries follow the order of the ink set. An ink without a dot channel is marked unknown, and
    // entries beyond the last ink keep their initial value.
    std::ranges::transform(instance.ink_set.inks.Codes(), instance.ink_double_gamma.begin(), [&](int32_t ink) {
        const DotChannel* channel = group.dot_descriptions[0]->FindChannel(ink);
        return channel ? channel->double_gamma : UNKNOWN_DOUBLE_GAMMA;
    });
}

NqmResult StartWithResources(NqmInstance& instance, const ResourceSet& resources) {
    // The pipeline and the table setup both read the ink set from the instance, so it is stored
    // first.
    instance.ink_set = resources.ink_set;
    ColourPipeline* pipeline = Attempt([&] {
        return BuildColourPipeline(instance.image, instance.halftone, instance.option, instance.values,
                                   instance.ink_set, *instance.pool);
    });
    if (!pipeline) return NQM_START_JOB_PIPELINE;
    if (const NqmResult result = BuildTables(instance, *pipeline, resources)) return result;

    NoteDoubleGammas(instance, resources.groups[0]);
    // The tables are built from these blocks, so they are freed only when nothing can fail any
    // more. A failed start keeps them for the next attempt.
    FreeOptionBlock(instance.option.printer_id, *instance.pool);
    FreeOptionBlock(instance.option.calib_table, *instance.pool);
    FreeOptionBlock(instance.option.user_spec_color, *instance.pool);
    // Set last, because the page calls rely on these two members. After a failed start the
    // pipeline is still null, and NQM_SetValue still accepts changes.
    instance.pipeline = pipeline;
    instance.started = true;
    return NQM_OK;
}

}  // namespace

// The checks on the values come before any resource is prepared, so a refusal here costs nothing
// and the values can be corrected before another start. A started instance cannot be started
// again.
int32_t NQM_StartJob(NqmInstance* instance) {
    if (!instance) return NQM_START_JOB_NULL;
    if (instance->started) return NQM_START_JOB_STARTED;
    if (HasDutyWithoutGroup(*instance)) return NQM_START_JOB_DUTY_WITHOUT_GROUP;
    if (!ValidateExtraInk(instance->values.extra_ink)) return NQM_START_JOB_EXTRA_INK;

    const auto resources =
        Attempt([&] { return PrepareResourceSet(instance->halftone, instance->values, instance->services); });
    return resources ? StartWithResources(*instance, *resources) : NQM_START_JOB_RESOURCES;
}

}  // namespace kova::halftone
