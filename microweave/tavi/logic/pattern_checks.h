// Each check throws ERR_RESOURCE_UNUSABLE, and looks at a value only where a pass would divide by it, index with it,
// lose dots or feed the paper back.
#pragma once

#include <cstdint>

#include "microweave/tavi/resource/microweave_resource.h"

namespace kova::microweave {

// What planning and building passes need.
void CheckPattern(const WeavePattern& pattern, const HeadLayout& layout);

// What printing them needs as well: labels that are planes, and map values that are rows of the mode table.
void CheckPatternPrints(const WeavePattern& pattern, const MicroweaveResource& resource);

// What any page needs of every pattern that a job may take up: rules whose nozzles the heads have for every grouped
// ink, and regions that follow each other down the page, so that the paper never has to go back.
void CheckPatternsFitHeadAndPage(const HeadLayout& layout);

}  // namespace kova::microweave
