#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "include/kova/parameters.h"
#include "render/params/param_entry.h"

namespace kova {
class FileObject;
}

namespace kova::render {

// No ParamID reaches this.
inline constexpr ParamID PARAM_ID_END = 2357;

// Every parameter of an instance, by ParamID. Each ID within the nine groups has an entry, defined or not; any other
// ID, like a refused access, gives KOVA_ERR_PARAM_OUTRANGE.
class ParamIDTable {
public:
    // Forgets every definition and value; KOVA_ERR_MEMORY leaves them as they were.
    KovaErrorCode SetupParamIDTable();

    // Null when there is no entry.
    ParamEntry* Find(ParamID id);

    KovaErrorCode Set(ParamID id, const void* data, int32_t count, Caller caller = Caller::Internal);
    // What Set() would answer. With `reads`, notes in it what the checks read of `data`.
    KovaErrorCode CheckValue(ParamID id, const void* data, int32_t count, Caller caller = Caller::Internal,
                             HostReads* reads = nullptr);
    KovaErrorCode ResetToDefault(ParamID id, Caller caller = Caller::Internal);

    // *count is the buffer's capacity, then the value's count; KOVA_ERR_BUFFER when that is more.
    KovaErrorCode GetValue(ParamID id, void* buffer, int32_t* count, Caller caller = Caller::Internal);

    // One line for each defined parameter.
    void Dump(FileObject& file, bool with_names);

private:
    static constexpr size_t GROUP_SLOTS = 10;

    std::array<std::vector<ParamEntry>, GROUP_SLOTS> m_Groups;
};

// The GetValueFunc and the SetValueFunc whose context is a ParamIDTable.
int32_t KOVA_CALL ParamTableGetValue(void* context, ParamID id, void** pp_value, int32_t* p_element_size,
                                     ParamType* p_type);
int32_t KOVA_CALL ParamTableSetValue(void* context, ParamID id, const void* p_data, int32_t count);

}  // namespace kova::render
