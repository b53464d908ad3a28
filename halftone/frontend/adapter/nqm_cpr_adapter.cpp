#include "halftone/frontend/adapter/nqm_cpr_adapter.h"

#include <algorithm>
#include <utility>

namespace kova::halftone {
namespace {

constexpr int32_t PLANE_COUNT = 1;
constexpr int32_t ONLY_PLANE = 0;
constexpr int32_t LUT_VALUE_BYTES = 2;
constexpr int32_t DENSE_LUT_GRID = 0;

// Duties beyond the shorter of the two lists stay as they are.
template <typename From, typename To>
void CopySharedFields(const From& from, To& to) {
    to.color_adj = from.color_adj;
    to.abwp_adj = from.abwp_adj;
    to.printer_id = from.printer_id;
    to.calib_table = from.calib_table;
    std::copy_n(from.multi_duty.begin(), std::min(from.multi_duty.size(), to.multi_duty.size()), to.multi_duty.begin());
}

}  // namespace

int32_t NqmCprAdapter::GetSlut(const uint8_t** data, int32_t* size) const {
    return NQM_CPR_GetSlut(m_Instance, data, size);
}

int32_t NqmCprAdapter::OnGetDefaultValue(NqmOption& option) {
    NqmCprOption defaults;
    const int32_t result = NQM_CPR_GetDefaultValue(&defaults);
    CopySharedFields(defaults, option);
    return result;
}

int32_t NqmCprAdapter::OnCreateInstance(const NqmImage& image, const NqmHalftone& halftone, const NqmOption& option,
                                        const EngineServiceTable& services, int32_t create_mode) {
    NqmCprOption full_option;
    CopySharedFields(option, full_option);
    return NQM_CPR_CreateInstanceEx(&m_Instance, &image, &halftone, &full_option, &services, create_mode, PLANE_COUNT);
}

void NqmCprAdapter::OnDeleteInstance() {
    NQM_CPR_DeleteInstance(std::exchange(m_Instance, nullptr));
}

int32_t NqmCprAdapter::OnSetValue(int32_t kind, const void* record) {
    return NQM_CPR_SetValue(m_Instance, kind, ONLY_PLANE, record);
}

int32_t NqmCprAdapter::OnStartJob() {
    CprJobSettings settings{.lut_depth = LUT_VALUE_BYTES, .lut_variant = DENSE_LUT_GRID};
    return NQM_CPR_StartJob(m_Instance, &settings);
}

int32_t NqmCprAdapter::OnEndJob() {
    return NQM_CPR_EndJob(m_Instance);
}

int32_t NqmCprAdapter::OnGetOutputColorOrder(uint8_t* order) {
    return NQM_CPR_GetOutputColorOrder(m_Instance, order);
}

int32_t NqmCprAdapter::OnGetOutputColorOrderRough(int32_t ink_set_id, uint8_t* order,
                                                  const EngineServiceTable& services) {
    return NQM_CPR_GetOutputColorOrderRough(ink_set_id, order, &services);
}

}  // namespace kova::halftone
