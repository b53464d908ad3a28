/*
 * Binds one handle to a resource provider and, under an active calibration, to a shared cache, and
 * serves the engine through plain callbacks. GetResource goes through the cache if there is one
 * and straight to the provider otherwise. Lend keeps a share of what it hands out until Release is
 * given the same address.
 */
#include "halftone/frontend/resource/resource_manager.h"

#include <algorithm>

#include "base/tdff/resource_ids.h"
#include "base/util/kova_exception.h"

namespace kova::halftone {

ResourceSource ReadResourceSource(const CallbackParameters& params) {
    const std::optional<int32_t> print_mode = params.Int(PARAM_PRINT_MODE);
    if (!print_mode) throw KovaException(KOVA_ERR_PARAM, "KOVA_ERR_PARAM");
    return {.print_mode = *print_mode,
            .path = std::string(params.Text(PARAM_HALFTONE_RESOURCE_PATH)),
            .directory = std::string(params.Text(PARAM_RESOURCE_DIRECTORY))};
}

KovaErrorCode ResourceManager::Open(const ResourceSource& source, const HtInitParam& init) {
    return CatchErrors([&] {
        m_Source = source;
        m_Provider = OpenResourceProvider(source);
        const bool is_calibrated = IsCalibrationActive({init.m_getValueFunc, init.m_getValueParam});
        // The new cache is made before the assignment lets go of the old one, so the old one's
        // destructor finds its successor and leaves the host's block in place.
        m_Calibration = is_calibrated ? CalibrationCache::Share(init, source) : nullptr;
        return KOVA_OK;
    });
}

bool ResourceManager::HasChanged(const CallbackParameters& params) const {
    if (ReadResourceSource(params) != m_Source) return true;
    // Without an active calibration, only a cache left from an earlier one counts as a change.
    if (!IsCalibrationActive(params)) return m_Calibration != nullptr;
    const std::span<const uint8_t> calibration = params.Bytes(PARAM_CALIBRATION_RESOURCE);
    return !m_Calibration || calibration.size() < CalibrationCache::COMPARED_BYTES ||
           !m_Calibration->IsFor(calibration);
}

SharedResource ResourceManager::GetResource(int32_t table, int32_t id) noexcept {
    try {
        return m_Calibration ? m_Calibration->Get(*m_Provider, table, id) : m_Provider->GetEntry(table, id);
    } catch (...) {
        return nullptr;
    }
}

EngineServiceTable ResourceManager::EngineServices() {
    EngineServiceTable services = StandardEngineServices();
    services.context = this;
    // The lambdas capture nothing, so they convert to plain function pointers; the manager comes
    // back as the context argument.
    services.get_resource = [](void* manager, int32_t* size, int32_t id, int32_t /*kind*/) {
        return manager && size ? static_cast<ResourceManager*>(manager)->Lend(id, *size) : nullptr;
    };
    services.release_resource = [](void* manager, void* data) {
        if (manager) static_cast<ResourceManager*>(manager)->Release(data);
    };
    return services;
}

void* ResourceManager::Lend(int32_t id, int32_t& size) noexcept {
    const SharedResource resource = GetResource(tdff::ID_HALFTONE_RESOURCES, id);
    const auto keep = [&] {
        m_Lent.push_back(resource);
        return KOVA_OK;
    };
    // If the share cannot be stored, nothing is lent, since the pointer would have no owner to
    // keep it valid.
    if (!resource || CatchErrors(keep) != KOVA_OK) return nullptr;
    size = static_cast<int32_t>(resource->size());
    // The engine only copies the bytes.
    return const_cast<uint8_t*>(resource->data());
}

void ResourceManager::Release(const void* data) {
    // A resource lent twice is held twice under one address, and each release drops one of the
    // two. An unknown address is ignored.
    const auto lent = std::ranges::find_if(m_Lent, [&](const SharedResource& held) { return held->data() == data; });
    if (lent != m_Lent.end()) m_Lent.erase(lent);
}

}  // namespace kova::halftone
