/*
 * Builds the tables a self-halftoning printer is set up with, and hands them out on request. An
 * instance is created in its own memory pool, takes per-plane values through NQM_CPR_SetValue, and
 * turns them into a product when NQM_CPR_StartJob runs. Starting resolves the ink set, prepares
 * the colour conversion, builds the plane tables and packs them into the one product the create
 * mode names. The getters read what the start left in the instance, so they report a missing
 * product or an empty result before it. Results are codes, with NQM_OK testing as false.
 */
#include "halftone/engine/nqm_cpr.h"

#include <algorithm>

#include "halftone/common/option_blocks.h"
#include "halftone/engine/cpr_instance.h"
#include "halftone/engine/cpr_plane_tables.h"
#include "halftone/engine/setup/cpr_abr_tables.h"
#include "halftone/engine/setup/cpr_slut.h"
#include "halftone/pipeline/colour/lut/duty_factor.h"

namespace kova::halftone {
namespace {

// Calibration tables, printer ids and gray intents need inks with names, so a direct ink set is
// refused with any of them before anything is copied.
bool CopyCreateRecords(CprInstance& instance, const NqmCprOption& option) {
    const bool needs_named_inks =
        instance.halftone.intent_type == INTENT_TYPE_GRAY || option.calib_table || option.printer_id;
    if (instance.ink_set.IsDirect() && needs_named_inks) return false;
    // Assigning the option first brings over the block pointers as the user passed them. The two
    // adoptions then work on these members with the instance's pool, and a refusal of either makes
    // the whole creation fail.
    instance.option = option;
    return AdoptOptionBlock(instance.option.printer_id, PrinterIdBytes, *instance.pool) &&
           AdoptOptionBlock(instance.option.calib_table, CalibTableBytes, *instance.pool);
}

bool HasDutyFactor(const CprPlaneValues& plane) {
    return CheckDutyFactorBlock(plane.duty) == DutyFactorCheck::Valid;
}

// A valid duty factor is final: once the planes hold one, a new block is refused. A block that is
// no valid factor can be replaced as often as needed.
NqmResult SetDuty(std::span<CprPlaneValues> planes, const CprDutyBlock& duty) {
    if (HasDutyFactor(planes.front())) return CPR_VALUE_HAS_DUTY_FACTOR;
    for (CprPlaneValues& plane : planes) plane.duty = duty;
    return NQM_OK;
}

// Option 0 is accepted without a clear ink, while any other value needs INK_CLEAR in the set. The
// option is stored in the addressed planes only after both checks.
NqmResult SetClearOption(const InkSetList& ink_set, std::span<CprPlaneValues> planes, int32_t option) {
    if (ink_set.IsDirect()) return CPR_VALUE_DIRECT_INK_SET;
    if (option != 0 && ink_set.FindColourCode(INK_CLEAR) < 0) return CPR_VALUE_NO_CLEAR_INK;
    for (CprPlaneValues& plane : planes) plane.clear_option = option;
    return NQM_OK;
}

// Checks run from the mode down to the sizes, and the planes change only once the copy exists, so
// a refusal leaves them as they were. The code for a failed copy comes from the caller, which
// tells one plane from all planes.
NqmResult SetInkData(CprInstance& instance, std::span<CprPlaneValues> planes, const CprInkDataValue& value,
                     NqmResult no_memory) {
    if (instance.create_mode != CREATE_ABR) return CPR_VALUE_DATA_NOT_FOR_MODE;
    if (!value.data) return CPR_VALUE_DATA_NULL;
    if (!HasDutyFactor(instance.planes.front())) return CPR_VALUE_DATA_NEEDS_DUTY_FACTOR;
    if (value.value_size != 1 && value.value_size != 2) return CPR_VALUE_DATA_BAD_VALUE_SIZE;
    if (value.size < 0) return no_memory;

    // A trailing part of a value is dropped: 7 bytes of 2-byte values give 7 - 1 = 6 bytes, and a
    // single byte gives none.
    const auto whole_values = static_cast<size_t>(value.size - value.size % value.value_size);
    const std::span bytes(static_cast<const uint8_t*>(value.data), whole_values);
    // The optional keeps a failed copy apart from a successful copy of zero bytes.
    const auto copy = Attempt([&] { return std::optional(instance.pool->Copy(bytes)); });
    if (!copy) return no_memory;
    // All addressed planes share the one copy in the pool.
    for (CprPlaneValues& plane : planes) {
        plane.ink_data = *copy;
        plane.ink_data_value_size = value.value_size;
    }
    return NQM_OK;
}

bool IsOneOf(int32_t value, std::initializer_list<int32_t> allowed) {
    return std::ranges::count(allowed, value) > 0;
}

// Each field must hold one of its listed values, even where it has no effect: a mono_dot_sizes of
// 2 is refused for a colour job too.
bool CheckJobSettings(CprJobSettings& settings, const NqmHalftone& halftone) {
    const bool valid = IsOneOf(settings.lut_depth, {1, 2}) && IsOneOf(settings.lut_variant, {0, 1, 2}) &&
                       IsOneOf(settings.tone_record_version, {2, 3}) &&
                       IsOneOf(settings.level_table_entries, {0, 256}) && IsOneOf(settings.matrix_layout, {0, 1}) &&
                       IsOneOf(settings.threshold_bits, {12}) && IsOneOf(settings.table_order, {0, 1}) &&
                       IsOneOf(settings.no_extras, {0, 1}) && IsOneOf(settings.mono_dot_sizes, {1, 3});
    // The choice of 1 or 3 dot sizes exists only for monochrome jobs with one bit per colour. For
    // the rest the caller's record is overwritten, so the tables and the caller see the same
    // number.
    if (valid && (!halftone.IsMonochrome() || halftone.bit_per_color != 1)) settings.mono_dot_sizes = PLANE_DOT_SIZES;
    return valid;
}

// The mode is compared as a whole value, not bit by bit, so a combination of modes ends as
// unknown. A failed build leaves its product pointer empty, which the getters report as missing.
NqmResult BuildProduct(CprInstance& instance, const CprJobSetup& job, const CprPlaneTables& tables) {
    switch (instance.create_mode) {
        case CREATE_PIPELINE: return CPR_START_JOB_PIPELINE_MODE;
        case CREATE_SLUT:
            instance.slut = Attempt([&] { return CprBuildSlutMode2(job, tables); });
            return instance.slut ? NQM_OK : CPR_START_JOB_SLUT;
        case CREATE_ABR:
            instance.abr = Attempt([&] { return CprBuildSlutMode4(job, tables); });
            return instance.abr ? NQM_OK : CPR_START_JOB_ABR;
        default: return CPR_START_JOB_UNKNOWN_MODE;
    }
}

}  // namespace

int32_t NQM_CPR_GetDefaultValue(NqmCprOption* option) {
    if (!option) return CPR_DEFAULTS_NULL;
    *option = {};
    return NQM_OK;
}

int32_t NQM_CPR_GetDefaultSettings(CprJobSettings* settings) {
    if (!settings) return CPR_SETTINGS_NULL;
    *settings = {};
    return NQM_OK;
}

int32_t NQM_CPR_GetOutputColorOrderRough(int32_t ink_set_id, uint8_t* order, const EngineServiceTable* services) {
    return CopyRoughOutputOrder(ink_set_id, order, services, CPR_BUILD);
}

// The local pool owns everything until the last step, so an early return gives back whatever was
// built. Past the null check the caller's pointer is cleared at once, and it is set only for a
// complete instance.
int32_t NQM_CPR_CreateInstanceEx(CprInstance** instance, const NqmImage* image, const NqmHalftone* halftone,
                                 const NqmCprOption* option, const EngineServiceTable* services, int32_t create_mode,
                                 int32_t plane_count) {
    if (!instance || !image || !halftone || !services) return NQM_CREATE_NULL;
    *instance = nullptr;
    HostedPool pool;
    EngineInstance common;
    if (const auto result = OpenInstance(common, pool, *services, *image, *halftone, CPR_BUILD)) return result;
    // The mode is stored unchecked. An unsuitable one shows only in NQM_CPR_StartJob, when
    // BuildProduct refuses it.
    common.create_mode = create_mode;

    CprInstance* created = Attempt([&] { return pool->New<CprInstance>(common); });
    if (!created) return NQM_CREATE_NO_MEMORY;
    if (!Succeeds([&] { return CopyCreateRecords(*created, option ? *option : NqmCprOption{}); }))
        return NQM_CREATE_RECORDS_REFUSED;
    created->planes = Attempt([&] { return pool->NewArray<CprPlaneValues>(static_cast<uint64_t>(plane_count)); });
    // At least one plane must exist, because the setters look at the first plane without asking.
    if (created->planes.empty()) return CPR_CREATE_NO_PLANES;
    // Planes start with the option's duty block. If that is already a valid duty factor, a later
    // NQM_CALIB_MDF is refused.
    for (CprPlaneValues& plane : created->planes) plane.duty = created->option.multi_duty;
    created->tables = Attempt([&] { return pool->New<CprPlaneTables>(); });
    if (!created->tables) return CPR_CREATE_NO_PLANE_TABLES;

    // From here the instance owns the pool it lives in.
    created->pool = pool.release();
    *instance = created;
    return NQM_OK;
}

// The instance lies in its own pool, so destroying the pool frees it together with its tables and
// products. Pointers obtained from the getters end with it.
void NQM_CPR_DeleteInstance(CprInstance* instance) {
    if (instance) PoolDestroy()(instance->pool);
}

int32_t NQM_CPR_SetValue(CprInstance* instance, int32_t kind, int32_t plane, const void* values) {
    if (!instance) return CPR_VALUE_NULL;
    if (!values) return CPR_VALUE_NULL_VALUES;
    // With 4 planes the accepted indices are -1 to 3; -1 is ALL_PLANES.
    if (plane < ALL_PLANES || plane >= std::ssize(instance->planes)) return CPR_VALUE_BAD_PLANE;

    const auto planes =
        plane == ALL_PLANES ? instance->planes : instance->planes.subspan(static_cast<size_t>(plane), 1);
    // The kind alone decides which record the values pointer is read as, so the two must match.
    switch (kind) {
        case NQM_CALIB_MDF: return SetDuty(planes, *static_cast<const CprDutyBlock*>(values));
        case NQM_LUT_ADJUST_W_PRINT_OUTPUT:
            return SetClearOption(instance->ink_set, planes, *static_cast<const int32_t*>(values));
        case NQM_INK_DATA:
            return SetInkData(*instance, planes, *static_cast<const CprInkDataValue*>(values),
                              plane == ALL_PLANES ? CPR_VALUE_DATA_NO_MEMORY_FOR_ALL : CPR_VALUE_DATA_NO_MEMORY);
        default: return CPR_VALUE_UNKNOWN_KIND;
    }
}

int32_t NQM_CPR_StartJob(CprInstance* instance, CprJobSettings* settings) {
    if (!instance) return CPR_START_JOB_NULL;
    if (!settings || !CheckJobSettings(*settings, instance->halftone)) return CPR_START_JOB_SETTINGS;
    const auto context = Attempt([&] { return PrepareCprJobContext(instance->halftone, instance->services); });
    if (!context) return CPR_START_JOB_RESOURCES;
    // The conversion and the builders read the ink set from the instance, so it must be replaced
    // before they run.
    instance->ink_set = context->ink_set;
    const auto conversion = CreateCprConversion(instance->image, instance->halftone, instance->ink_set);
    if (!conversion) return CPR_START_JOB_CONVERSION;

    const CprJobSetup job{*instance, *context, *conversion, *settings};
    const auto tables = Attempt([&] { return BuildCprPlaneTables(job); });
    if (!tables) return CPR_START_JOB_TABLES;
    if (const NqmResult result = BuildProduct(*instance, job, *tables)) return result;

    // The builders can reach the option blocks through the job, so these are freed only after the
    // product exists. A failed start keeps them.
    FreeOptionBlock(instance->option.printer_id, *instance->pool);
    FreeOptionBlock(instance->option.calib_table, *instance->pool);
    *instance->tables = *tables;
    instance->started = true;
    return NQM_OK;
}

// Nothing is released here, so the product can still be read until the instance is deleted.
int32_t NQM_CPR_EndJob(CprInstance* instance) {
    return instance ? NQM_OK : CPR_END_JOB_NULL;
}

// Starting the job replaces the ink set, so no order is given before that: the result is 0, also
// for a null instance.
int32_t NQM_CPR_GetOutputColorOrder(const CprInstance* instance, uint8_t* order) {
    return instance && instance->started ? CopyOutputOrder(instance->ink_set, order) : 0;
}

// Only CREATE_SLUT fills this product; an instance of another mode reports CPR_SLUT_MISSING. The
// outputs are written only on success.
int32_t NQM_CPR_GetSlut(const CprInstance* instance, const uint8_t** data, int32_t* size) {
    if (!instance) return CPR_SLUT_NULL;
    if (!data) return CPR_SLUT_NULL_DATA;
    if (!size) return CPR_SLUT_NULL_SIZE;
    if (!instance->slut) return CPR_SLUT_MISSING;
    *data = instance->slut->stream.data();
    *size = instance->slut->info.stream_size;
    return NQM_OK;
}

// The record is copied, but its matrix_record_sizes still points into memory that lasts only as
// long as the instance.
int32_t NQM_CPR_GetJobInfo(const CprInstance* instance, CprJobInfo* info) {
    if (!instance) return CPR_JOB_INFO_NULL;
    if (!info) return CPR_JOB_INFO_NULL_OUTPUT;
    if (!instance->slut) return CPR_JOB_INFO_MISSING;
    *info = instance->slut->info;
    return NQM_OK;
}

}  // namespace kova::halftone
