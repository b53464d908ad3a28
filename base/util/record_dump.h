// The job description as indented text, appended to a log file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "base/util/host_reads.h"
#include "include/kova/kova.h"

namespace kova {

// Where the records come from. The system's own have been checked, and each list is shown as far as any page may
// have it, with the values of the byte parameters as bytes. The host's may hold any pointer and any count: they are
// shown only as far as their checks have read them.
struct RecordSource {
    const HostReads* host_reads = nullptr;  // null for the system's own records
    // For the host's: the bytes of each value of the custom parameter with this id; 0 when it has none.
    std::function<size_t(int32_t id)> custom_value_size;
};

void DumpBaseInfo(const char* path, const BASE_INFO* base_info, int tabs, const RecordSource& source = {});
void DumpColorConvChInfo(const char* path, int32_t count, const CCC* records, int tabs,
                         const RecordSource& source = {});
void DumpImageInfo(const char* path, int32_t count, const IMAGE_INFO* records, int tabs,
                   const RecordSource& source = {});
void DumpConvInfo(const char* path, int32_t count, const CONV_INFO* records, int tabs, const RecordSource& source = {});

}  // namespace kova
