// The validation of a band against the page that it belongs to.
#pragma once

#include <bitset>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "render/job/band/band.h"
#include "render/params/checker.h"
#include "render/params/hs_ctrl.h"
#include "render/params/prt_info_set.h"

namespace kova::render {

// For each channel of an image, whether printing reads or sends the channel's samples.
using ChannelSet = std::bitset<KOVA_INK_NUM_MAX>;

// For each image of the page, the channels that halftoning takes its inks from: every colour channel, and of an image
// in inks the channels of the inks that a conversion takes; and the one of a colour-convert-channel image that a CCC
// record names. A host may leave the others out, the attribute channel among them.
std::vector<ChannelSet> ChannelsRead(const CPRTInfoSet& params, const HSCtrl& page);

// The images of a data type that the page lists as supported. They come first, and have a band record each.
int CountSupportedImages(const HSCtrl& page);

// The number of records, and each one's area index, channel pointers and stride. `required` holds, for each image, the
// channels that printing reads or sends, whose pointers the host may not leave null.
void CheckBandRecords(const Checker& check, const HSCtrl& page, std::span<const ChannelSet> required,
                      const BandRecords& band);

// Each rectangle against its image and each clip against its rectangle. Needs checked records.
void CheckBandAreas(const Checker& check, std::span<const IMAGE_INFO> images, std::span<const area_info> areas);

// The first and the end row that the band's first clip prints, in page coordinates. Takes an unchecked area.
std::pair<int64_t, int64_t> PrintedRows(const area_info& first);

// Bands go down the page: the rows above `next_row` have been printed, and a band that begins among them is refused.
void CheckBandOrder(const Checker& check, const area_info& first, int64_t next_row);

}  // namespace kova::render
