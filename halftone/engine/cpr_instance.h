#pragma once

#include <span>

#include "halftone/engine/engine_instance.h"

namespace kova::halftone {

struct CprAbrTables;
struct CprPlaneTables;
struct CprSlut;

// What NQM_CPR_SetValue has said of one plane.
struct CprPlaneValues {
    CprDutyBlock duty{};
    int32_t clear_option = 0;
    std::span<const uint8_t> ink_data;  // in the pool
    int32_t ink_data_value_size = 0;
};

struct CprInstance : EngineInstance {
    NqmCprOption option;  // its blocks are copies in the pool, until the job has started
    std::span<CprPlaneValues> planes;

    // Filled by job start, which builds one of the two products.
    CprPlaneTables* tables = nullptr;
    const CprSlut* slut = nullptr;
    const CprAbrTables* abr = nullptr;
};

}  // namespace kova::halftone
