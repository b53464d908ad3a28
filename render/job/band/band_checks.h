// The validation of a band against the page that it belongs to.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "render/job/band/band.h"
#include "render/params/checker.h"
#include "render/params/hs_ctrl.h"

namespace kova::render {

// The number of records, and each one's area index, channel array and stride.
void CheckBandRecords(const Checker& check, const HSCtrl& page, const BandRecords& band);

// Each rectangle against its image and each clip against its rectangle. Needs checked records.
void CheckBandAreas(const Checker& check, std::span<const IMAGE_INFO> images, std::span<const area_info> areas);

// The first and the end row that the band's first clip prints, in page coordinates. Takes an unchecked area.
std::pair<int64_t, int64_t> PrintedRows(const area_info& first);

// Bands go down the page: the rows above `next_row` have been printed, and a band that begins among them is refused.
void CheckBandOrder(const Checker& check, const area_info& first, int64_t next_row);

}  // namespace kova::render
