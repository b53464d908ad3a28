#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "base/util/callback_parameters.h"
#include "halftone/frontend/resource/resource_provider.h"
#include "include/kova/halftone.h"

namespace kova::halftone {

// Whether the host holds a calibration that passed its check.
bool IsCalibrationActive(const CallbackParameters& params);

// The resources that one calibration has been applied to. All handles of a host's instance that read the same source
// with the same calibration share one cache, from any threads, so each resource is converted once. It goes with the
// last of them. The host sees a description of it in PARAM_CALIBRATION_CACHE, which is never read back.
class CalibrationCache {
public:
    static std::shared_ptr<CalibrationCache> Share(const HtInitParam& init, const ResourceSource& source);

    // For Share() only.
    CalibrationCache(const HtInitParam& init, const ResourceSource& source);
    ~CalibrationCache();

    // Calibrations are told apart by their first bytes. One shorter than that is a new one at every start.
    static constexpr size_t COMPARED_BYTES = 768;
    bool IsFor(std::span<const uint8_t> calibration) const;

    // A resource that the host's lists do not name comes unconverted. Converted ones are kept by id alone. Null when
    // the resource is missing, does not convert, or the cache is full.
    SharedResource Get(const ResourceProvider& provider, int32_t table, int32_t id);

private:
    struct Entry {
        int32_t id;
        SharedResource data;
    };

    bool IsListed(int32_t id) const;
    void PublishBlock() const;
    void SetBlock(std::span<const uint8_t> block) const;

    const void* m_Host;
    CallbackParameters m_Params;
    void* m_SetValueParam;
    SetValueFunc m_SetValueFunc;
    ResourceSource m_Source;
    std::vector<uint8_t> m_CalibrationHead;

    std::mutex m_Mutex;  // guards the rest, and is held through a conversion
    bool m_Published = false;
    std::vector<Entry> m_Entries;
};

}  // namespace kova::halftone
