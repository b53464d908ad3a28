// The three passes that turn the host's records into a PageDescription. Each checks its records in a fixed order, so
// that a page with several faults always reports the same one, and throws through the Checker.
#pragma once

#include <cstdint>
#include <span>

#include "base/util/host_reads.h"
#include "render/params/checker.h"
#include "render/params/page_description.h"
#include "render/params/page_limits.h"
#include "render/params/prt_info_set.h"

namespace kova::render {

// What the records are held against.
struct PageContext {
    const CPRTInfoSet& params;
    const PageLimits& limits;
    int32_t spool_type;
    const Checker& check;
    // Every element of the host's records is noted here before it is read.
    HostReads& reads;
};

// In this order: each relies on what the earlier ones have checked and stored.
void ReadImages(const PageContext& context, int32_t count, const IMAGE_INFO* images, PageDescription& page);
void ReadConversions(const PageContext& context, int32_t count, const CONV_INFO* conversions, const IMAGE_INFO* images,
                     PageDescription& page);
void ReadBaseInfo(const PageContext& context, const BASE_INFO& base, const IMAGE_INFO& first_image,
                  PageDescription& page);

// The inks that a list of ink codes and ink sets names, each once; all inks for an empty list.
InkList ExpandOutInks(const PageContext& context, std::span<const int32_t> codes);

constexpr bool IsInkCode(int32_t code) {
    return code >= KOVA_INK_CODE_MIN && code <= KOVA_INK_CODE_MAX;
}

}  // namespace kova::render
