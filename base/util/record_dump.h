// The job description as indented text, appended to a log file. The records have not been validated yet: any pointer
// may be null, and a count may be larger than its array. So a count above what the page's checks accept, which they
// refuse before they read the list, is shown but not followed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "include/kova/kova.h"

namespace kova {

// For a custom parameter that the page's checks accept, and so read all of its values, the bytes of each value;
// nothing for one that they refuse, which they read none of.
using CustomParamCheck = std::function<std::optional<size_t>(const KOVA_CUSTOM_PARAM&)>;

// The longest list of each kind that the page's checks read. The defaults are the most that any page may have.
struct RecordLimits {
    int32_t images = KOVA_IMAGE_NUM_MAX;
    int32_t conversions = KOVA_CONV_NUM_MAX;
    int32_t out_inks = KOVA_INK_NUM_MAX;  // of a conversion or an out group
    int32_t out_groups = KOVA_OUT_GROUP_NUM_MAX;
    int32_t cccs = KOVA_CCC_NUM_MAX;
    int32_t ccc_values = KOVA_CCC_NUM_MAX;
    // The checks stop at the first custom parameter that they refuse, and so does the dump of a conversion's list;
    // without it, every entry is shown, with the values of the byte parameters as bytes and all others as int32_t.
    CustomParamCheck custom_param_accepted;
};

void DumpBaseInfo(const char* path, const BASE_INFO* base_info, int tabs, const RecordLimits& limits = {});
void DumpColorConvChInfo(const char* path, int32_t count, const CCC* records, int tabs,
                         const RecordLimits& limits = {});
void DumpImageInfo(const char* path, int32_t count, const IMAGE_INFO* records, int tabs,
                   const RecordLimits& limits = {});
void DumpConvInfo(const char* path, int32_t count, const CONV_INFO* records, int tabs, const RecordLimits& limits = {});

}  // namespace kova
