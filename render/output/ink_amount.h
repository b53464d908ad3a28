// The amount of each ink that a page takes, in KVIDS32_J_INKAMOUNT_DATA: dots x droplet size / 100,000,000.
#pragma once

#include "render/output/job_context.h"

namespace kova::render {

// Starts a page's amounts at zero. Banner and colour-base pages add to those of the page before.
void ResetInkAmount(const JobContext& context, int32_t page_kind);

// Adds the dots in IDU08_J_DOT_COUNT_VALUE. An ink with any dot at all adds at least 1.
KovaErrorCode ComputeInkAmount(const JobContext& context);

}  // namespace kova::render
