// The job description as indented text, appended to a log file. The records have not been validated yet: any pointer
// may be null, and a count may be larger than its array. So a count above what any page may have, which the checks
// refuse before they read the list, is shown but not followed.
#pragma once

#include <cstdint>
#include <functional>

#include "include/kova/kova.h"

namespace kova {

void DumpBaseInfo(const char* path, const BASE_INFO* base_info, int tabs);
void DumpColorConvChInfo(const char* path, int32_t count, const CCC* records, int tabs);
void DumpImageInfo(const char* path, int32_t count, const IMAGE_INFO* records, int tabs);
// Whether the page's checks accept a custom parameter. They stop at the first that they refuse, and so does the dump of
// a conversion's list; without it, every entry is shown.
using CustomParamCheck = std::function<bool(const KOVA_CUSTOM_PARAM&)>;

void DumpConvInfo(const char* path, int32_t count, const CONV_INFO* records, int tabs,
                  const CustomParamCheck& accepted = {});

}  // namespace kova
