#pragma once

#include <cstdint>
#include <mutex>

#include "include/kova/parameters.h"
#include "render/params/param_id_table.h"

namespace kova::render {

// The SetValueFunc of KOVA_HT's handles, several of which are set up at once. They never read the parameters that they
// write, so only the writes take turns.
class ParameterWriter {
public:
    explicit ParameterWriter(ParamIDTable& table) : m_Table(table) {}

    static int32_t KOVA_CALL SetValue(void* writer, ParamID id, const void* p_data, int32_t count) {
        auto& self = *static_cast<ParameterWriter*>(writer);
        const std::lock_guard lock(self.m_Mutex);
        return ParamTableSetValue(&self.m_Table, id, p_data, count);
    }

private:
    ParamIDTable& m_Table;
    std::mutex m_Mutex;
};

}  // namespace kova::render
