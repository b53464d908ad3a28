#pragma once

#include "halftone/engine/nqm_cpr.h"
#include "halftone/frontend/adapter/nqm_engine.h"

namespace kova::halftone {

// The engine build that only writes the set-up product, for one plane. It takes the fields of an NqmOption that the
// two builds share.
class NqmCprAdapter final : public NqmEngine {
public:
    explicit NqmCprAdapter(HtApiLogger& logger) : NqmEngine(logger, "NQM_CPR_", CREATE_SLUT) {}
    ~NqmCprAdapter() override { NQM_CPR_DeleteInstance(m_Instance); }

    int32_t GetSlut(const uint8_t** data, int32_t* size) const override;

private:
    int32_t OnGetDefaultValue(NqmOption& option) override;
    int32_t OnCreateInstance(const NqmImage& image, const NqmHalftone& halftone, const NqmOption& option,
                             const EngineServiceTable& services, int32_t create_mode) override;
    void OnDeleteInstance() override;
    int32_t OnSetValue(int32_t kind, const void* record) override;
    int32_t OnStartJob() override;
    int32_t OnEndJob() override;
    int32_t OnGetOutputColorOrder(uint8_t* order) override;
    int32_t OnGetOutputColorOrderRough(int32_t ink_set_id, uint8_t* order, const EngineServiceTable& services) override;

    CprInstance* m_Instance = nullptr;
};

}  // namespace kova::halftone
