#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "halftone/frontend/adapter/nqm_engine.h"
#include "halftone/frontend/resource/resource_manager.h"
#include "halftone/frontend/setup/engine_records.h"
#include "halftone/frontend/setup/host_options.h"

namespace kova::halftone {

struct EngineChoice {
    bool use_nqm;
    bool use_cpr;
};

// The engines of one handle, none to two, and what they were set up with. That outlives them.
class EngineSet {
public:
    EngineSet(EngineChoice choice, HtApiLogger& logger) : m_Choice(choice), m_Logger(logger) {}

    bool AreMissing() const { return m_Engines.empty() && (m_Choice.use_nqm || m_Choice.use_cpr); }

    // Creates, configures and starts the chosen engines, and tells the host their ink order and double gamma.
    // Throws a KovaException.
    void Start(const SetupRequest& request, std::span<const int32_t> printer_inks, ResourceManager& resources);
    void DestroyEngines();

    const EngineRecords& Records() const { return m_Records; }
    const HostOptions& Options() const { return m_Options; }
    std::span<const uint8_t> OutputOrder() const { return std::span(m_OutputOrder).first(m_OutputOrderCount); }

    // The engine that takes pixels; null without one.
    NqmEngine* PixelEngine() const {
        return m_Choice.use_nqm && !m_Engines.empty() ? m_Engines.front().get() : nullptr;
    }

    KovaErrorCode StartPage(const HtSwitch* switching);
    KovaErrorCode EndPage();

    // The queries go to the NQM_CPR engine when there is one.
    KovaErrorCode GetDoubleGamma(const DoubleGammaValues& values);
    KovaErrorCode GetSlut(const void** data, int32_t* size) const;
    KovaErrorCode GetColorConvertData(const void* colour, void* inks);

private:
    void CreateEngines();
    std::vector<NqmOption> ReadOptions(const SetupRequest& request, std::span<const int32_t> printer_inks);
    void CreateInstances(std::span<const NqmOption> options, const EngineServiceTable& services);
    void SetEngineValues(const SetupRequest& request, ResourceManager& resources);
    void StartJobs();
    void EndJobs();
    void SendOutputOrder(const HtInitParam& init);
    void SendDoubleGammaPairs(const HtInitParam& init);
    void ReportFailure(const char* step, int32_t result, const NqmEngine& engine) const;

    EngineChoice m_Choice;
    HtApiLogger& m_Logger;
    std::vector<std::unique_ptr<NqmEngine>> m_Engines;  // NQM before NQM_CPR
    EngineRecords m_Records;
    HostOptions m_Options;
    std::array<uint8_t, CPR_INK_SLOTS> m_OutputOrder{};
    size_t m_OutputOrderCount = 0;
};

}  // namespace kova::halftone
