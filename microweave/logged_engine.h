#pragma once

#include <cstdint>
#include <span>

#include "microweave/api_logger.h"
#include "microweave/tavi/tavi.h"

namespace kova::microweave {

// The engine's calls on one job, each written to the API log. A failure is reported to the error log and thrown as a
// KovaException. The logger and the environment are borrowed, and the owner must end the job.
class LoggedEngine {
public:
    LoggedEngine(MwApiLogger& logger, const TaviEnvironment& environment)
        : m_Logger(logger), m_Environment(environment) {}

    bool HasJob() const { return m_Job != nullptr; }
    bool IsPageOpen() const { return m_PageOpen; }

    void StartJob(const JobIdentifier& identifier, const PrintDataInfo& data, const JobOption& option);
    // The page must not be open.
    void EndJob();
    void StartPage(int32_t left_offset, const uint8_t* inks);
    void DrawData(const RasterData& data);
    // The page is closed whatever the result.
    void EndPage();
    void SetValue(SetKind kind, const void* value);
    void GetValue(GetKind kind, void* value);

    int32_t GetResourceDataSize(std::span<const uint8_t> packed);
    void DecompressResource(std::span<const uint8_t> packed, std::span<uint8_t> unpacked);

private:
    KovaErrorCode MapEngineError(TaviErrorCode code) const;
    void Finish(TaviErrorCode result);

    MwApiLogger& m_Logger;
    const TaviEnvironment& m_Environment;
    TaviJob* m_Job = nullptr;
    bool m_PageOpen = false;
};

}  // namespace kova::microweave
