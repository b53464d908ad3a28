#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "halftone/frontend/band/band_processor.h"
#include "halftone/frontend/engine_set.h"
#include "halftone/frontend/log/ht_api_logger.h"
#include "halftone/frontend/resource/resource_manager.h"
#include "include/kova/halftone.h"

namespace kova::halftone {

// The object behind an HtHandle: the engines for one conversion, their resources and the state of the page. Its
// operations are those of include/kova/halftone.h; they return a code or throw a KovaException or std::bad_alloc.
class HtController {
public:
    // The record settles for good who owns the page buffers and which engines run.
    explicit HtController(const HtInitParam& init);
    HtController(const HtController&) = delete;
    HtController& operator=(const HtController&) = delete;

    HtApiLogger& Logger() { return m_Logger; }
    EngineSet& Engines() { return m_Engines; }
    BandProcessor& Bands() { return m_Bands; }

    KovaErrorCode Initialize(const HtInitParam& init);
    KovaErrorCode ReInitCheck(const HtInitParam* init, int32_t* need);
    void Terminate();

    KovaErrorCode StartPage(const HtSwitch* switching);
    KovaErrorCode EndPage();

    // Without an engine that takes pixels these do nothing.
    KovaErrorCode ConvertColor(HtDoParam* param, HtDoOutput* output);
    KovaErrorCode Halftone(HtDoParam* param, HtDoOutput* output);
    KovaErrorCode HalftoneRemainder(HtDoOutput* output);

    KovaErrorCode GetInkBufferSize(int32_t* size, int32_t lines, int32_t inks) const;
    KovaErrorCode GetOutputBufferSize(int32_t* size, int32_t lines, int32_t inks) const;
    KovaErrorCode GetInputBufferSize(int32_t* size, int32_t lines) const;
    KovaErrorCode GetIntentBufferSize(int32_t* size, int32_t lines) const;
    KovaErrorCode GetCCCBufferSize(int32_t* size, int32_t lines) const;
    KovaErrorCode GetInputBufferExpansion(int32_t* expansion) const;

private:
    bool NeedsNewEngines(const SetupRequest& request) const;
    void InitializeResource(const SetupRequest& request);
    void DeleteResource();
    int32_t InksOrAll(int32_t inks) const { return inks > 0 ? inks : m_Bands.Layout().printer_ink_count; }

    HtApiLogger m_Logger;
    std::unique_ptr<ResourceManager> m_Resources;  // before the engines, which call it
    std::string m_ResourceDirectory;
    EngineSet m_Engines;
    BandProcessor m_Bands;
};

}  // namespace kova::halftone
