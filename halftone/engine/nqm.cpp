// The life of an NQM instance, and the questions that it answers.
#include "halftone/engine/nqm.h"

#include <algorithm>

#include "base/util/arithmetic.h"
#include "halftone/common/option_blocks.h"
#include "halftone/engine/nqm_instance.h"
#include "halftone/pipeline/colour/colour_pipeline.h"
#include "halftone/pipeline/stage/halftone_stage.h"

namespace kova::halftone {
namespace {

// False refuses the whole creation. Blocks copied before the refusal go with the pool, which the
// caller still owns.
bool CopyCreateRecords(NqmInstance& instance, const NqmOption& option) {
    // Numbered channels have no gray, no clear ink and no calibration.
    const bool needs_named_inks = instance.halftone.intent_type == INTENT_TYPE_GRAY || option.clear_flag != 0 ||
                                  option.calib_table || option.printer_id;
    if (instance.ink_set.IsDirect() && needs_named_inks) return false;

    // The record is copied first, so that adopting the blocks redirects the instance's pointers
    // and leaves the caller's option alone.
    instance.option = option;
    // Both plane groups start from the same duties, but each has its own intent type; that of
    // group 1 is INTENT_TYPE_NONE by default.
    instance.values.duty.fill(option.multi_duty);
    instance.values.intent_types = {instance.halftone.intent_type, option.intchg_intent_type};
    return AdoptOptionBlock(instance.option.printer_id, PrinterIdBytes, *instance.pool) &&
           AdoptOptionBlock(instance.option.calib_table, CalibTableBytes, *instance.pool) &&
           AdoptOptionBlock(instance.option.user_spec_color, UserSpecColorBytes, *instance.pool);
}

// One unknown half is enough to make the pair unknown.
bool IsUnknown(const DoubleGammaPair& pair) {
    return pair.at_0 == UNKNOWN_DOUBLE_GAMMA.at_0 || pair.at_255 == UNKNOWN_DOUBLE_GAMMA.at_255;
}

}  // namespace

// Overwrites the whole record, so block pointers that were set in it become null.
int32_t NQM_GetDefaultValue(NqmOption* option) {
    if (!option) return NQM_DEFAULTS_NULL;
    *option = {};
    return NQM_OK;
}

int32_t NQM_GetOutputColorOrderRough(int32_t ink_set_id, uint8_t* order, const EngineServiceTable* services) {
    return CopyRoughOutputOrder(ink_set_id, order, services, NQM_BUILD);
}

int32_t NQM_CreateInstanceEx(NqmInstance** instance, const NqmImage* image, const NqmHalftone* halftone,
                             const NqmOption* option, const EngineServiceTable* services, int32_t create_mode) {
    if (!instance || !image || !halftone || !services) return NQM_CREATE_NULL;
    *instance = nullptr;
    // Owns the pool until the release below, so that each early return destroys it together with
    // whatever was built in it.
    HostedPool pool;
    EngineInstance common;
    // NQM_OK is 0, so any result that passes this test is a failure.
    if (const auto result = OpenInstance(common, pool, *services, *image, *halftone, NQM_BUILD)) return result;
    common.create_mode = create_mode;

    // The instance is built inside its own pool from the common part, which already points to that
    // pool.
    NqmInstance* created = Attempt([&] { return pool->New<NqmInstance>(common); });
    if (!created) return NQM_CREATE_NO_MEMORY;
    if (!Succeeds([&] { return CopyCreateRecords(*created, option ? *option : NqmOption{}); }))
        return NQM_CREATE_RECORDS_REFUSED;
    // Ownership passes to the instance only when nothing more can fail. From here on
    // NQM_DeleteInstance has to destroy the pool.
    created->pool = pool.release();
    *instance = created;
    return NQM_OK;
}

void NQM_DeleteInstance(NqmInstance* instance) {
    // The instance lies in this pool, so the caller's pointer is dead afterwards.
    if (instance) PoolDestroy()(instance->pool);
}

// Changes no state: `started` stays set, so the queries below still answer after the end of the
// job.
int32_t NQM_EndJob(NqmInstance* instance) {
    return instance ? NQM_OK : NQM_END_JOB_NULL;
}

int32_t NQM_GetOutputColorOrder(const NqmInstance* instance, uint8_t* order) {
    // Ink 0 has its output id only from job start, so there is no order to give before it.
    return instance && instance->started ? CopyOutputOrder(instance->ink_set, order) : 0;
}

int32_t NQM_GetOutputBufferSize(const NqmInstance* instance, int32_t* sizes) {
    if (!instance || !sizes) return NQM_OUTPUT_SIZE_NULL;
    if (!instance->started) return NQM_OUTPUT_SIZE_NOT_STARTED;
    const HalftoneStage& stage = *instance->pipeline->stage;
    // The divisor is the number of pixels in a byte, and a part-filled last byte counts in full:
    // at 2 bits a pixel, a padded width of 1001 gives 1001 / 4, rounded up to 251 bytes. The
    // output bits must lie in 1 to 8 for the divisor not to be zero.
    const int32_t size = CeilDiv(stage.GetStagePaddedWidth(), 8 / stage.GetStageOutputBits());
    if (size == 0) return NQM_OUTPUT_SIZE_ZERO;
    // `sizes` needs room for an entry for each plane of the output order, and each gets the same
    // size.
    std::fill_n(sizes, instance->ink_set.GetOutputOrderCount(), size);
    return NQM_OK;
}

int32_t NQM_GetInkBufferSize(const NqmInstance* instance, int32_t* size) {
    if (!instance || !size) return NQM_INK_SIZE_NULL;
    if (!instance->started) return NQM_INK_SIZE_NOT_STARTED;
    const ColourPipeline& pipeline = *instance->pipeline;
    // Gray values take 16 bits, so a padded width of 1000 needs 2000 bytes instead of 1000.
    const bool is_gray = pipeline.conversion.GetConversionModel() == ConversionModel::Gray;
    *size = pipeline.ink_buffer->GetPaddedWidth() * (is_gray ? 2 : 1);
    return NQM_OK;
}

int32_t NQM_GetDotCount(const NqmInstance*, int32_t*, int32_t) {
    return NQM_DOT_COUNT_UNSUPPORTED;
}

int32_t NQM_GetDotCount64(const NqmInstance*, int64_t*) {
    return NQM_DOT_COUNT_64_UNSUPPORTED;
}

// The outputs are written before the pairs are judged, so a caller can read them after the
// failures that follow. The first two outputs take one value each; the other two need room for a
// value for each ink.
int32_t NQM_GetDoubleGamma(const NqmInstance* instance, int32_t* dg_lut0, int32_t* dg_lut255, int32_t* dg_sml0,
                           int32_t* dg_sml255) {
    if (!instance) return NQM_GAMMA_NULL;
    if (!instance->started) return NQM_GAMMA_NOT_STARTED;
    if (!dg_lut0 || !dg_lut255 || !dg_sml0 || !dg_sml255) return NQM_GAMMA_NULL_OUTPUT;

    const DoubleGammaPair job = instance->job_double_gamma;
    // The array has a slot for more inks than a job may use; the slots beyond the ink set's codes
    // are left out of both the output and the comparison.
    const auto inks = std::span(instance->ink_double_gamma).first(instance->ink_set.inks.Codes().size());
    *dg_lut0 = job.at_0;
    *dg_lut255 = job.at_255;
    std::ranges::transform(inks, dg_sml0, &DoubleGammaPair::at_0);
    std::ranges::transform(inks, dg_sml255, &DoubleGammaPair::at_255);

    // The order of the tests fixes the code when several apply: an unknown pair is reported before
    // a difference, and the job's before an ink's.
    if (IsUnknown(job)) return NQM_GAMMA_JOB_UNKNOWN;
    if (std::ranges::any_of(inks, IsUnknown)) return NQM_GAMMA_INK_UNKNOWN;
    // Counts the inks equal to the first: with four inks of which one differs from it, 3 is not 4
    // and the inks disagree.
    if (std::ranges::count(inks, inks.front()) != std::ssize(inks)) return NQM_GAMMA_INKS_DIFFER;
    // All the inks agree by now, so the first can stand for them.
    return job == inks.front() ? NQM_OK : NQM_GAMMA_JOB_DIFFERS;
}

int32_t NQM_GetSlut(const NqmInstance* instance, const uint8_t** data, int32_t* size) {
    if (!instance) return NQM_SLUT_NULL;
    if (!instance->started) return NQM_SLUT_NOT_STARTED;
    // An instance without the product gives the same code as a null output pointer.
    if (!data || !size || instance->slut.empty()) return NQM_SLUT_MISSING;
    *data = instance->slut.data();
    *size = static_cast<int32_t>(instance->slut.size());
    return NQM_OK;
}

int32_t NQM_GetErrorInfo(const char** text) {
    if (text) *text = NQM_BUILD.LastError().Text();
    return NQM_BUILD.LastError().Code();
}

}  // namespace kova::halftone
