// The parameters of a job, as the three libraries see them. KOVA_KG owns every value; KOVA_HT and KOVA_MW reach
// them through the two callbacks below. Hosts use the public numbers of kova.h instead.
#pragma once

#include <cstdint>

#include "kova.h"

namespace kova {

// Group number x 256 + index within the group.
using ParamID = int32_t;

enum class ParamType : int32_t {
    Undefined = 0,
    Sint32 = 1,
    Bool = 2,
    Sint32Array = -1,
    Uint08Array = -3,
    Text = -4,
};

// Returns the element count, 0 when the parameter is missing or empty. *pp_value points into KOVA_KG's own storage
// and stays valid until that value is next replaced.
using GetValueFunc = int32_t(KOVA_CALL*)(void* context, ParamID id, void** pp_value, int32_t* p_element_size,
                                         ParamType* p_type);

// Stores `count` elements and returns that count, 0 on failure.
using SetValueFunc = int32_t(KOVA_CALL*)(void* context, ParamID id, const void* p_data, int32_t count);

// Group 1: the instance, its files and its limits

// Group 2

// Group 3

// Group 4

// Group 5

// Group 6

// Group 7

// Group 8

// Group 9

}  // namespace kova
