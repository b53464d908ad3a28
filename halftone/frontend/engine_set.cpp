/*
 * Takes up to two engines through their life: creation, options, job, pages, queries and teardown.
 * Start runs its steps in a fixed order, since each builds on the one before, and turns engine
 * failures into exceptions; the page and query methods return error codes instead. The order of
 * the engine list carries meaning: the first may take pixels, the last answers queries. The ink
 * count noted while starting decides which double gamma queries are accepted later.
 */
#include "halftone/frontend/engine_set.h"

#include <algorithm>

#include "halftone/frontend/adapter/nqm_adapter.h"
#include "halftone/frontend/adapter/nqm_cpr_adapter.h"
#include "halftone/frontend/setup/white_print_values.h"

namespace kova::halftone {
namespace {

constexpr int32_t UNKNOWN_GAMMA = -1;

using PerInkValues = std::array<int32_t, CPR_INK_SLOTS>;

// The callback gets the count of elements, not of bytes, for byte and int32 tables alike.
template <typename T>
void SendToHost(const HtInitParam& init, ParamID id, std::span<T> values) {
    if (init.m_setValueFunc && init.m_setValueParam)
        init.m_setValueFunc(init.m_setValueParam, id, values.data(), static_cast<int32_t>(values.size()));
}

void ThrowOnEngineError(int32_t result) {
    Require(result == 0, EngineResult(result));
}

}  // namespace

// If a step throws, the engines made so far stay in the list, where DestroyEngines can still end
// and delete them.
void EngineSet::Start(const SetupRequest& request, std::span<const int32_t> printer_inks, ResourceManager& resources) {
    CreateEngines();
    // CreateInstances reads these records, so they must be filled before it runs.
    m_Records = SetupEngineRecords(request);
    CreateInstances(ReadOptions(request, printer_inks), resources.EngineServices());
    SetEngineValues(request, resources);
    StartJobs();
    // This sets the ink count that the double gamma step needs; with a count of 0 that step sends
    // nothing.
    SendOutputOrder(request.Init());
    SendDoubleGammaPairs(request.Init());
}

void EngineSet::CreateEngines() {
    if (m_Choice.use_nqm) m_Engines.push_back(std::make_unique<NqmAdapter>(m_Logger));
    if (m_Choice.use_cpr) m_Engines.push_back(std::make_unique<NqmCprAdapter>(m_Logger));
}

// One record per engine. Only the last engine gets the host's values; one before it works with the defaults.
std::vector<NqmOption> EngineSet::ReadOptions(const SetupRequest& request, std::span<const int32_t> printer_inks) {
    CheckCustomParamIds(request);
    std::vector<NqmOption> options(m_Engines.size());
    int32_t result = 0;
    for (size_t i = m_Engines.size(); i-- > 0;) result = m_Engines[i]->GetDefaultValue(options[i]);
    if (result != 0) request.Fail(EngineResult(result), "HT: Can't get default value\n");
    m_Options.SetOptions(request, printer_inks, options.back());
    return options;
}

void EngineSet::CreateInstances(std::span<const NqmOption> options, const EngineServiceTable& services) {
    for (size_t i = 0; i < m_Engines.size(); ++i) {
        const int32_t result =
            m_Engines[i]->CreateInstanceEx(m_Records.image, m_Records.halftone, options[i], services);
        // Logged before the throw, because the engine's own error detail is not part of the result
        // code. Engines after the failed one are not initialized.
        if (result != 0) ReportFailure("Initialize", result, *m_Engines[i]);
        ThrowOnEngineError(result);
    }
}

// The values are worked out once and sent to each engine, so both get the same.
void EngineSet::SetEngineValues(const SetupRequest& request, ResourceManager& resources) {
    const WhitePrintValues values(request, resources);
    for (const auto& engine : m_Engines) ThrowOnEngineError(values.SendTo(*engine));
}

// A failure does not stop the loop, so each engine is tried and each failure logged. The last
// failure is the one thrown: results 3 and 5 throw for 5, results 3 and 0 for 3.
void EngineSet::StartJobs() {
    int32_t last_failure = 0;
    for (const auto& engine : m_Engines) {
        if (const int32_t result = engine->StartJob()) {
            ReportFailure("StartJob", result, *engine);
            last_failure = result;
        }
    }
    ThrowOnEngineError(last_failure);
}

void EngineSet::EndJobs() {
    for (const auto& engine : m_Engines) {
        // Engines whose job never started are passed over, which lets this run after a Start that
        // broke off. A failure is only logged, so the teardown goes on.
        if (const int32_t result = engine->IsJobStarted() ? engine->EndJob() : 0)
            ReportFailure("EndJob", result, *engine);
    }
}

// Jobs must end before their instances are deleted. Records, options and output order are kept and
// can still be read afterwards.
void EngineSet::DestroyEngines() {
    EndJobs();
    for (const auto& engine : m_Engines) engine->DeleteInstance();
    m_Engines.clear();
}

void EngineSet::SendOutputOrder(const HtInitParam& init) {
    for (const auto& engine : m_Engines) {
        // With two engines the host is told twice, and the order kept is that of the last, the
        // same engine that answers the double gamma query.
        m_OutputOrderCount = static_cast<size_t>(engine->GetOutputColorOrder(m_OutputOrder.data()));
        SendToHost(init, PARAM_OUTPUT_INK_ORDER, OutputOrder());
    }
}

void EngineSet::SendDoubleGammaPairs(const HtInitParam& init) {
    if (m_OutputOrderCount == 0 || !init.m_setValueFunc || !init.m_setValueParam) return;
    int32_t lut0 = 0;
    int32_t lut255 = 0;
    PerInkValues all_at0{};
    PerInkValues all_at255{};
    GetDoubleGamma({&lut0, &lut255, all_at0.data(), all_at255.data(), static_cast<int32_t>(m_OutputOrderCount)});

    const auto at0 = std::span(all_at0).first(m_OutputOrderCount);
    const auto at255 = std::span(all_at255).first(m_OutputOrderCount);
    // One unknown value in either table holds back both, so the host receives a complete pair of
    // tables or none.
    if (std::ranges::count(at0, UNKNOWN_GAMMA) + std::ranges::count(at255, UNKNOWN_GAMMA) > 0) return;
    SendToHost(init, PARAM_DOUBLE_GAMMA_0, at0);
    SendToHost(init, PARAM_DOUBLE_GAMMA_255, at255);
}

void EngineSet::ReportFailure(const char* step, int32_t result, const NqmEngine& engine) const {
    MessageText message;
    message.Format("HT: Halftone Module %s Error(%d:%d)\n", step, result, engine.GetErrorInfo());
    m_Logger.Report(message.CStr());
}

KovaErrorCode EngineSet::StartPage(const HtSwitch* switching) {
    for (const auto& engine : m_Engines) {
        // The first failure ends the loop, and the engines after it do not get the page start.
        if (const int32_t result = engine->StartPage(switching)) return EngineResult(result);
    }
    return KOVA_OK;
}

KovaErrorCode EngineSet::EndPage() {
    int32_t last_result = 0;
    for (const auto& engine : m_Engines) last_result = engine->EndPage();
    return EngineResult(last_result);
}

KovaErrorCode EngineSet::GetDoubleGamma(const DoubleGammaValues& values) {
    // The count must equal the number of output inks exactly. This also keeps the copies below
    // within their fixed arrays.
    if (values.count != static_cast<int32_t>(m_OutputOrderCount)) return KOVA_ERR_PARAM_OUTRANGE;
    if (!values.lut0 || !values.lut255 || !values.ink0 || !values.ink255 || m_Engines.empty()) return KOVA_ERR_PARAM;

    // The engine writes a pair for each of its inks, which may be more than it puts out.
    PerInkValues at0{};
    PerInkValues at255{};
    // The caller's values go in first, so an entry that the engine does not write comes back as it
    // was.
    std::copy_n(values.ink0, values.count, at0.begin());
    std::copy_n(values.ink255, values.count, at255.begin());
    const int32_t result =
        m_Engines.back()->GetDoubleGamma({values.lut0, values.lut255, at0.data(), at255.data(), values.count});
    std::copy_n(at0.begin(), values.count, values.ink0);
    std::copy_n(at255.begin(), values.count, values.ink255);

    // The engine also fails when the pairs merely differ, which does not spoil them.
    for (int32_t ink = 0; ink < values.count; ++ink) {
        // The values decide, not the result: if all are positive the answer is KOVA_OK even when
        // the engine reported an error. A single value of 0 or -1 makes its result count.
        if (at0[ink] <= 0 || at255[ink] <= 0) return EngineResult(result);
    }
    return KOVA_OK;
}

KovaErrorCode EngineSet::GetSlut(const void** data, int32_t* size) const {
    if (!data || !size) return KOVA_ERR_PARAM;
    // Without engines this succeeds and leaves both outputs as they were, so the caller should set
    // them beforehand.
    if (m_Engines.empty()) return KOVA_OK;
    const uint8_t* bytes = nullptr;
    const int32_t result = m_Engines.back()->GetSlut(&bytes, size);
    // The pointer is handed out only on success, whereas the size goes straight to the engine and
    // may change even on failure.
    if (result == 0) *data = bytes;
    return EngineResult(result);
}

KovaErrorCode EngineSet::GetColorConvertData(const void* colour, void* inks) {
    if (!inks) return KOVA_ERR_PARAM;
    // Success without engines means that nothing was converted; the ink buffer keeps its content.
    if (m_Engines.empty()) return KOVA_OK;
    return EngineResult(m_Engines.back()->GetColorConvertData(static_cast<const uint8_t*>(colour),
                                                              static_cast<uint8_t*>(inks), m_Records.image));
}

}  // namespace kova::halftone
