// Each check throws ERR_RESOURCE_UNUSABLE, and looks at a value only where a pass would divide by it or index with it.
#pragma once

#include <cstdint>

#include "microweave/tavi/resource/microweave_resource.h"

namespace kova::microweave {

// What planning and building passes need.
void CheckPattern(const WeavePattern& pattern, const HeadLayout& layout);

// What printing them needs as well: labels that are planes, and map values that are rows of the mode table.
void CheckPatternPrints(const WeavePattern& pattern, const MicroweaveResource& resource);

}  // namespace kova::microweave
