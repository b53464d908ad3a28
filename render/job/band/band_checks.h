// The validation of a band against the page that it belongs to.
#pragma once

#include <span>

#include "render/job/band/band.h"
#include "render/params/checker.h"
#include "render/params/hs_ctrl.h"

namespace kova::render {

// The number of records, and each one's area index, channel array and stride.
void CheckBandRecords(const Checker& check, const HSCtrl& page, const BandRecords& band);

// Each rectangle against its image and each clip against its rectangle. Needs checked records.
void CheckBandAreas(const Checker& check, std::span<const IMAGE_INFO> images, std::span<const area_info> areas);

}  // namespace kova::render
