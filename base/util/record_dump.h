// The job description as indented text, appended to a log file. The records have not been validated yet: any pointer
// may be null.
#pragma once

#include <cstdint>

#include "include/kova/kova.h"

namespace kova {

void DumpBaseInfo(const char* path, const BASE_INFO* base_info, int tabs);
void DumpColorConvChInfo(const char* path, int32_t count, const CCC* records, int tabs);
void DumpImageInfo(const char* path, int32_t count, const IMAGE_INFO* records, int tabs);
void DumpConvInfo(const char* path, int32_t count, const CONV_INFO* records, int tabs);

}  // namespace kova
