// The host's adjustments of gray printing, worked into a gray table: tone, then tint, then the ink limit.
#pragma once

#include <cstdint>
#include <span>

#include "halftone/common/ink_set_list.h"
#include "halftone/common/nqm_records.h"
#include "halftone/resources/colour_set.h"

namespace kova::halftone {

// `table` holds the 256 rows of the colour set's "abwp" chunk, and its values stay within 16 bits. False for an
// adjustment out of range, an ink set without cyan, magenta and yellow, or tint curves that cannot be followed.
bool AdjustGrayLut(std::span<uint32_t> table, const ColourSet& colour_set, const NqmAbwpAdj& adjust,
                   const InkSetList& ink_set);

}  // namespace kova::halftone
