// Parameter definitions and their overrides as flat records: a block of heads, followed by the arrays that they point
// to. The block belongs to the caller and is aligned as `new` aligns. An empty array has a null pointer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/tdff/value_buffer.h"
#include "include/kova/parameters.h"

namespace kova::tdff {

inline constexpr int32_t NO_PUBLIC_ID = -9999;

struct ParamRange {
    int32_t min;
    int32_t max;
};

struct ParamIDInfo {
    ParamID id;
    int32_t public_id;
    ParamType type;
    int32_t access;
    int32_t value_check_mode;
    const ParamRange* p_ranges;
    int32_t range_num;
    const int32_t* p_list;
    int32_t list_num;
    int32_t count_check_mode;
    const ParamRange* p_count_ranges;
    int32_t count_range_num;
    int32_t empty_allowed;
    const char* p_name;   // from a PrintModeFile, null when there is none
    int32_t default_num;  // in elements of whatever type the file stores
    const void* p_default;
};

// What changes in a definition while one print mode is selected.
struct PmParamIDInfo {
    ParamID id;
    int32_t has_value_check;
    int32_t value_check_mode;
    const ParamRange* p_ranges;
    int32_t range_num;
    const int32_t* p_list;
    int32_t list_num;
    int32_t has_count_check;
    int32_t count_check_mode;
    const ParamRange* p_count_ranges;
    int32_t count_range_num;
    int32_t empty_allowed;
    int32_t has_default;
    int32_t default_num;
    const void* p_default;
};

static_assert(sizeof(void*) != 4 || (sizeof(ParamIDInfo) == 64 && sizeof(PmParamIDInfo) == 60));

// One definition or override as the container has it.
struct StoredDefinition {
    ParamID id;
    TdffValueList fields;
};

enum class FlatForm {
    Direct,  // strict about required fields and odd ranges; the size is exact
    Cached,  // takes whatever fields there are; the size is an upper bound
};

// Lays the definitions out as records of type Head. `size` is the block's capacity in bytes on entry and the size
// needed on return. Throws TdffException, also for a null or short block.
template <typename Head>
void WriteFlatRecords(std::span<const StoredDefinition> definitions, FlatForm form, Head* block, int32_t& size);

}  // namespace kova::tdff
