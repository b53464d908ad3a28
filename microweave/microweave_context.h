#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "include/kova/microweave.h"
#include "microweave/api_logger.h"
#include "microweave/engine_services.h"
#include "microweave/job_geometry.h"
#include "microweave/logged_engine.h"
#include "microweave/resource_cache.h"

namespace kova::microweave {

// What stands behind a handle of KOVA_MW: one layer's engine job on the Simple Transform path, with its resources and
// its log. The public calls are the bodies of the exports, and throw nothing.
class MicroweaveContext {
public:
    MicroweaveContext() = default;
    MicroweaveContext(const MicroweaveContext&) = delete;
    MicroweaveContext& operator=(const MicroweaveContext&) = delete;
    // Frees a job that is still running, without output.
    ~MicroweaveContext();

    // After a failure the context is good only for deleting.
    KovaErrorCode Initialize(MwInitParam* init);
    KovaErrorCode DoMicroWeave(const MwDoParam* param);
    KovaErrorCode MoveDown(int32_t rasters, int32_t position);
    KovaErrorCode Flush();
    KovaErrorCode Terminate(bool send_pending);

private:
    template <typename Body>
    KovaErrorCode RunLogged(Body&& body);

    void SetUp(MwInitParam& init);
    // Whether the geometry changed.
    bool SyncParameters(const MwInitParam& init, const CallbackParameters& parameters);
    void OpenResources(const CallbackParameters& parameters);
    void UnpackResource();
    void StartJob(const MwInitParam& init, const CallbackParameters& parameters);
    void BeginPage(const MwInitParam& init, const CallbackParameters& parameters);
    void DrawLines(const MwDoParam& param);
    // Ends an open page first and gives that result. The job is freed in any case.
    KovaErrorCode EndJob(bool send_pending);
    int16_t InkCount() const;

    JobGeometry m_Geometry;
    int32_t m_BandRasters = 0;
    std::array<uint8_t, MAX_INKS> m_PageInks{};  // with their layer marks

    MwApiLogger m_Logger;
    std::optional<MicroweaveResourceCache> m_Cache;  // from the first initialisation on
    RasterOutRecord m_RasterOut{};
    TaviEnvironment m_Environment = MakeEnvironment();
    LoggedEngine m_Engine{m_Logger, m_Environment};
};

}  // namespace kova::microweave
