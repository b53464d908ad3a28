// An ink-amount estimate halftones only the pixels whose page coordinates are multiples of a step. Its band is the
// host's own pixels under wider strides; the page's stored sizes and pixel steps are already the sampled ones.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/job/band/band.h"

namespace kova::render {

// Takes unchecked areas.
std::vector<area_info> SampleAreas(std::span<const area_info> areas, int32_t step);

// Whether any record's area holds a pixel to print.
bool HasPixels(const BandRecords& band);

// Moves a band that was made from the sampled areas onto its samples. KOVA_ERR_PARAM_OUTRANGE when a stride overflows.
KovaErrorCode PointAtSamples(Band& band, const BandRecords& host, int32_t step);

// Ready-made dots and the channel that picks each pixel's conversion are read one pixel after the other, whatever the
// image's pixel step. Their samples are copied side by side.
class SampleCopies {
public:
    // Points those images of a band that PointAtSamples() has moved at copies, which last until the next call.
    // `ccc_images` are the indexes of the images that pick conversions.
    KovaErrorCode Make(Band& band, const BandRecords& host, std::span<const int32_t> ccc_images, int32_t step);

private:
    std::vector<std::vector<uint8_t>> m_Copies;
};

}  // namespace kova::render
