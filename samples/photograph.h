#pragma once

#include <cstdint>
#include <vector>

namespace kova::samples {

// An 8-bit image with the statistics of a photograph: every channel is its own smooth landscape over nearly the whole
// range, under noise of up to six codes. Rows follow each other without padding, with `channels` interleaved samples
// per pixel. The same arguments give the same bytes on every platform.
std::vector<uint8_t> MakePhotograph(int width, int height, int channels);

}  // namespace kova::samples
