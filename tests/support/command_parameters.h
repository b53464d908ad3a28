/*
 * Answers requests for a parameter from a small fixed set, through a callback that returns the
 * element count. The values are static variables, so the pointers stay valid after the call, and a
 * write through one would show in later calls.
 */
#pragma once

#include <cstdint>

#include "include/kova/parameters.h"

namespace kova::test {

// One parameter of each type for commands to read; every other one is missing.
enum CommandParameter : ParamID {
    NUMBER_12345678 = 1,  // hexadecimal
    BOOL_TRUE,
    LIST_0102_3,  // {0x102, 3}
    BYTES_41_00,
    TEXT_AB,
    MISSING_PARAMETER,
};

inline int32_t KOVA_CALL GetCommandParameter(void* /*context*/, ParamID id, void** pp_value, int32_t* p_element_size,
                                             ParamType* p_type) {
    static int32_t number = 0x12345678;
    static int32_t flag = 1;
    static int32_t list[] = {0x102, 3};
    static uint8_t bytes[] = {0x41, 0};
    static char text[] = "AB";
    const auto answer = [&](void* value, int32_t count, int32_t element_size, ParamType type) {
        *pp_value = value;
        *p_element_size = element_size;
        *p_type = type;
        return count;
    };
    switch (id) {
        case NUMBER_12345678: return answer(&number, 1, sizeof number, ParamType::Sint32);
        case BOOL_TRUE: return answer(&flag, 1, 1, ParamType::Bool);
        case LIST_0102_3: return answer(list, 2, sizeof *list, ParamType::Sint32Array);
        case BYTES_41_00: return answer(bytes, sizeof bytes, 1, ParamType::Uint08Array);
        // The count is 3, as sizeof takes in the terminating null.
        case TEXT_AB: return answer(text, sizeof text, 1, ParamType::Text);
        // Ids without a case, MISSING_PARAMETER among them, get a null value, no elements and the
        // type Undefined.
        default: return answer(nullptr, 0, 0, ParamType::Undefined);
    }
}

}  // namespace kova::test
