/*
 * Turns the public calls into calls on a TaviJob. Argument checks come first and answer with an
 * error code before a job is created or used; the remaining work runs inside Call(), which opens
 * the memory scope and returns the code from ResultOf(). MW_StartJob() picks the kind of job and
 * hands its ownership to the caller, who gives it back through MW_EndJob().
 */
#include "microweave/tavi/tavi.h"

#include <memory>

#include "microweave/tavi/core/core_job.h"
#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/simple/simple_transform_job.h"

namespace kova::microweave {
namespace {

constexpr Version OLDEST_VERSION{1, 0};
constexpr Version WIDE_UNIT_VERSION{1, 4};
constexpr Version NEWEST_VERSION{1, 5};

std::unique_ptr<TaviJob> CreateJob(const JobSettings& settings) {
    // An instruction of 0x18 contains bit 0x08 and gives a Simple Transform job; 0x11 gives a Core
    // job.
    if (!(settings.option.instruction & INSTRUCTION_SIMPLE_TRANSFORM)) return CoreJob::Create(settings);
    return Allocating(ERR_NO_MEMORY_SIMPLE_JOB, [&] { return std::make_unique<SimpleTransformJob>(settings); });
}

// With the job's containers in the memory of `environment`.
template <typename Body>
TaviErrorCode Call(const TaviEnvironment& environment, Body&& body) {
    // Outlives the body, so whatever the body allocates, or frees while an exception unwinds it,
    // still falls inside the scope.
    const EngineMemoryScope scope(environment);
    return ResultOf(ERR_NO_MEMORY_CORE_JOB, body);
}

}  // namespace

TaviErrorCode MW_StartJob(TaviJob** p_job, const JobIdentifier* p_identifier, const PrintDataInfo* p_printdata_info,
                          const JobOption* p_option, OffArea* p_value, const TaviEnvironment* p_environment) {
    if (!p_job || !p_identifier || !p_printdata_info || !p_option || !p_value || !p_environment)
        return ERR_START_JOB_ARGUMENT;
    const Version version{p_identifier->version_major, p_identifier->version_minor};
    if (version < OLDEST_VERSION || version > NEWEST_VERSION) return ERR_VERSION;
    // One such bit is enough: 0x0C is refused although it also asks for Simple Transform.
    if (p_option->instruction & INSTRUCTION_FORBIDDEN) return ERR_START_JOB_ARGUMENT;

    return Call(*p_environment, [&] {
        // The unique_ptr owns the job until the last line, so if GetOffArea() throws, the job is
        // freed and both outputs stay untouched.
        auto job = CreateJob({
            .unit_no = version < WIDE_UNIT_VERSION ? p_identifier->unit_no : p_identifier->wide_unit_no,
            .paper_source = p_identifier->paper_source,
            .version = version,
            .data = *p_printdata_info,
            .option = *p_option,
            .environment = *p_environment,
        });
        *p_value = job->GetOffArea();
        *p_job = job.release();
    });
}

// The job's blocks each know their own free function.
void MW_EndJob(TaviJob* job) {
    // A job that is kept gives no sign of it, so the caller has to call again after MW_EndPage().
    // A job in the Failed state is freed.
    if (job && !job->NeedsEndPage()) delete job;
}

TaviErrorCode MW_StartPage(TaviJob* job, int32_t leftoffset, const uint8_t* p_ink) {
    if (!job) return ERR_START_PAGE_ARGUMENT;
    return Call(job->Environment(), [&] { job->StartPage(leftoffset, p_ink); });
}

TaviErrorCode MW_DrawData(TaviJob* job, const RasterData* p_rasterdata) {
    if (!job || !p_rasterdata) return ERR_DRAW_DATA_ARGUMENT;
    // The struct is passed by value, but the line buffers that it points to remain the caller's.
    return Call(job->Environment(), [&] { job->DrawData(*p_rasterdata); });
}

TaviErrorCode MW_EndPage(TaviJob* job) {
    if (!job) return ERR_END_PAGE_ARGUMENT;
    return Call(job->Environment(), [&] { job->EndPage(); });
}

TaviErrorCode MW_GetValue(TaviJob* job, GetKind kind, void* value) {
    if (!job || !value) return ERR_GET_VALUE_ARGUMENT;
    return Call(job->Environment(), [&] { job->GetValue(kind, value); });
}

TaviErrorCode MW_SetValue(TaviJob* job, SetKind kind, const void* value) {
    if (!job || !value) return ERR_SET_VALUE_ARGUMENT;
    // The pointer carries no type, so `kind` alone decides how it is read: for UNITRASTER it must
    // point to an int32_t.
    return Call(job->Environment(), [&] { job->SetValue(kind, value); });
}

}  // namespace kova::microweave
