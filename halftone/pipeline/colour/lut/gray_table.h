#pragma once

#include <cstdint>
#include <span>

#include "halftone/common/ink_set_list.h"
#include "halftone/common/nqm_records.h"
#include "halftone/resources/colour_set.h"

namespace kova::halftone {

class MemoryPool;

// The ink table of gray printing, in the pool: 256 rows of one value per ink, adjusted unless `adjust` is null. Empty,
// without a detail code, when the colour set does not fit the job or an adjustment cannot be made.
std::span<const uint32_t> BuildGrayTable(const ColourSet& colour_set, const NqmAbwpAdj* adjust,
                                         const InkSetList& ink_set, MemoryPool& pool);

}  // namespace kova::halftone
