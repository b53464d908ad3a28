// The NQM_CPR build of the halftone engine. It touches no pixel: starting its job writes the colour, tone and screen
// tables as a set-up product for a printer that halftones by itself. The conventions are those of nqm.h.
#pragma once

#include <array>
#include <cstdint>

#include "halftone/engine/nqm.h"

namespace kova::halftone {

struct CprInstance;

// The plane index that addresses every plane.
inline constexpr int32_t ALL_PLANES = -1;

// What the set-up product holds. Sizes are in bytes, and those of records include their headers.
struct CprJobInfo {
    int32_t stream_size;
    uint8_t lut_dimension;
    uint8_t lut_variant;
    uint16_t grid_nodes;
    uint16_t node_size;
    int32_t value_size;
    int32_t lut_table_size;  // of one plane
    int32_t lut_record_size;
    int32_t level_b_record_size;
    int32_t level_a_record_size;
    int32_t node_record_size;
    std::array<int32_t, CPR_INK_SLOTS> tone_record_sizes;  // by output position
    int32_t matrix_count;
    const int32_t* matrix_record_sizes;  // lives as long as the instance
    int32_t offset_record_size;
    int32_t reference_record_size;
};

static_assert(sizeof(void*) != 4 || sizeof(CprJobInfo) == 180);

int32_t NQM_CPR_GetDefaultValue(NqmCprOption* option);
int32_t NQM_CPR_GetDefaultSettings(CprJobSettings* settings);
int32_t NQM_CPR_GetOutputColorOrderRough(int32_t ink_set_id, uint8_t* order, const EngineServiceTable* services);

int32_t NQM_CPR_CreateInstanceEx(CprInstance** instance, const NqmImage* image, const NqmHalftone* halftone,
                                 const NqmCprOption* option, const EngineServiceTable* services, int32_t create_mode,
                                 int32_t plane_count);
void NQM_CPR_DeleteInstance(CprInstance* instance);

// Takes NQM_CALIB_MDF (a CprDutyBlock), NQM_LUT_ADJUST_W_PRINT_OUTPUT and NQM_INK_DATA (a CprInkDataValue).
int32_t NQM_CPR_SetValue(CprInstance* instance, int32_t kind, int32_t plane, const void* values);

// May correct settings->mono_dot_sizes.
int32_t NQM_CPR_StartJob(CprInstance* instance, CprJobSettings* settings);
int32_t NQM_CPR_EndJob(CprInstance* instance);

int32_t NQM_CPR_GetOutputColorOrder(const CprInstance* instance, uint8_t* order);

// The set-up product of CREATE_SLUT, which lives as long as the instance.
int32_t NQM_CPR_GetSlut(const CprInstance* instance, const uint8_t** data, int32_t* size);
int32_t NQM_CPR_GetJobInfo(const CprInstance* instance, CprJobInfo* info);

}  // namespace kova::halftone
