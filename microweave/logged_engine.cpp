/*
 * Puts the engine's calls on one job behind a common sequence: open a log record, make the call,
 * and hand the result to Finish, which closes the record and throws on failure. The job pointer
 * and the page flag are kept here, so that the owner can tell what must still be ended. Ending the
 * job yields no result and so bypasses Finish.
 */
#include "microweave/logged_engine.h"

#include <utility>

#include "base/util/kova_exception.h"

namespace kova::microweave {
namespace {

struct ModuleCodes {
    int32_t first;
    int32_t last;
    const char* text;
};

// The first row that holds a code names it.
constexpr ModuleCodes MODULES[] = {
    {1001, 1006, "API Error"},
    {1029, 1029, "API Error"},
    {1007, 1086, "Core Module Error"},
    {2001, 2038, "Resource Module Error"},
    {3001, 3040, "Logic Engine Module Error"},
    {4001, 4027, "PRCL Command Module Error"},
    {5001, 5006, "Raster data Buffering Module Error"},
    {7101, 7118, "Decompress Module Error"},
    {7201, 7232, "Simple Trandform Module Error"},
    {7301, 7305, "Simple Trandform Resource Module Error"},
    {8002, 8075, "Core Module Error"},
};

// The order of the rows matters: 1029 lies within 1007 to 1086 as well, but its own row comes
// first and makes it an API error, while 1030 is a core module error. A code in no row, such as
// 7119, is unknown.
const char* ModuleText(TaviErrorCode code) {
    for (const ModuleCodes& codes : MODULES)
        if (code >= codes.first && code <= codes.last) return codes.text;
    return "Unknown Error";
}

// The engine takes 32-bit lengths, so a span must stay below 2 GiB.
int32_t SizeOf(std::span<const uint8_t> bytes) {
    return static_cast<int32_t>(bytes.size());
}

}  // namespace

// Without a log just the report is dropped; the failure is still mapped for the caller.
KovaErrorCode LoggedEngine::MapEngineError(TaviErrorCode code) const {
    if (code == TAVI_OK) return KOVA_OK;
    if (LogCore* log = m_Logger.Log()) log->ReportFormat("MW : %s(%d)\n", ModuleText(code), code);
    return KOVA_ERR_INTERNAL | KOVA_ORIGIN_OUTPUT | code;
}

// The record must be closed before the throw, or it would stay open and push later records one tab
// too far in. The log gets the engine's own code, the exception the mapped one.
void LoggedEngine::Finish(TaviErrorCode result) {
    const KovaErrorCode mapped = MapEngineError(result);
    m_Logger.Return(result);
    if (mapped != KOVA_OK) throw KovaException(mapped);
}

// An earlier job must have been ended, because the engine is given the address of m_Job for the
// new one.
void LoggedEngine::StartJob(const JobIdentifier& identifier, const PrintDataInfo& data, const JobOption& option) {
    OffArea area{};
    m_Logger.StartJob(&identifier, &data, &option, &area);
    Finish(MW_StartJob(&m_Job, &identifier, &data, &option, &area, &m_Environment));
}

void LoggedEngine::EndJob() {
    m_Logger.Call("MW_EndJob");
    // The pointer is cleared as it is handed over, so HasJob() turns false and the job cannot be
    // ended twice.
    MW_EndJob(std::exchange(m_Job, nullptr));
    m_Logger.Return();
}

void LoggedEngine::StartPage(int32_t left_offset, const uint8_t* inks) {
    m_Logger.StartPage(left_offset, inks);
    Finish(MW_StartPage(m_Job, left_offset, inks));
    // Reached just when the engine accepted the page, since Finish throws otherwise.
    m_PageOpen = true;
}

void LoggedEngine::DrawData(const RasterData& data) {
    // Even a call outside a page leaves the job waiting for MW_EndPage.
    m_PageOpen = true;
    m_Logger.DrawData(&data);
    Finish(MW_DrawData(m_Job, &data));
}

void LoggedEngine::EndPage() {
    // Cleared before the call because Finish may throw; a page whose end failed is then not ended
    // again during cleanup.
    m_PageOpen = false;
    m_Logger.Call("MW_EndPage");
    Finish(MW_EndPage(m_Job));
}

void LoggedEngine::SetValue(SetKind kind, const void* value) {
    m_Logger.SetValue(kind, value);
    Finish(MW_SetValue(m_Job, kind, value));
}

void LoggedEngine::GetValue(GetKind kind, void* value) {
    // The result is held back until the record is open, so that Finish has this call's record to
    // close even after a failure.
    const TaviErrorCode result = MW_GetValue(m_Job, kind, value);
    m_Logger.GetValue(kind, value);
    Finish(result);
}

int32_t LoggedEngine::GetResourceDataSize(std::span<const uint8_t> packed) {
    int32_t size = 0;
    m_Logger.GetResourceDataSize(packed.data(), SizeOf(packed), &size);
    Finish(MW_GetResourceDataSize(packed.data(), SizeOf(packed), &size));
    return size;
}

// The output must already have the size that GetResourceDataSize() gave for the same packed bytes.
void LoggedEngine::DecompressResource(std::span<const uint8_t> packed, std::span<uint8_t> unpacked) {
    m_Logger.DecompressResource(packed.data(), SizeOf(packed), unpacked.data(), SizeOf(unpacked), nullptr);
    Finish(MW_DecompressResource(packed.data(), SizeOf(packed), unpacked.data(), SizeOf(unpacked), nullptr,
                                 &m_Environment));
}

}  // namespace kova::microweave
