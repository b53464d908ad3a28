#pragma once

#include <cstdint>
#include <vector>

#include "render/job/band/band.h"

namespace kova::render {

// Where an 8-bit image's channels are planes, or lie in their pixel in another order than their own, copies them
// side by side into `buffer` and points the image there. Any other image stays as it is.
KovaErrorCode InterleaveChannels(BandImage& image, std::vector<uint8_t>& buffer);

}  // namespace kova::render
