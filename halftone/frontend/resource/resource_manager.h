#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "halftone/common/engine_services.h"
#include "halftone/frontend/resource/calibration_cache.h"
#include "halftone/frontend/resource/resource_provider.h"
#include "include/kova/halftone.h"

namespace kova::halftone {

// Supplies one handle's engines with resources, calibrated where the host asks for that.
class ResourceManager {
public:
    // Must succeed before anything else is called.
    KovaErrorCode Open(const ResourceSource& source, const HtInitParam& init);

    // Whether the host has since chosen other resources or another calibration.
    bool HasChanged(const CallbackParameters& params) const;

    // Null for a resource that cannot be had, whatever the reason.
    SharedResource GetResource(int32_t table, int32_t id) noexcept;

    // Services whose resource callbacks lead here; the manager must outlive the engines that get them.
    EngineServiceTable EngineServices();

private:
    void* Lend(int32_t id, int32_t& size) noexcept;
    void Release(const void* data);

    ResourceSource m_Source;
    std::unique_ptr<ResourceProvider> m_Provider;
    std::shared_ptr<CalibrationCache> m_Calibration;  // null without an active calibration
    std::vector<SharedResource> m_Lent;               // what the engine has not released yet
};

// Throws a KovaException when no print mode is selected.
ResourceSource ReadResourceSource(const CallbackParameters& params);

}  // namespace kova::halftone
