// The page-image printer's side of a job. It is written from the stream format alone and shares nothing with the
// sender. Anything malformed throws std::runtime_error.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace kova::test {

struct DecodedChunk {
    int image_mode = 0;
    int bytes_per_pixel = 0;
    int flags = 0;
    int lines = 0;
    std::vector<uint8_t> pixels;  // whole pixels, without padding
};

// A chunk does not say how wide it is.
DecodedChunk DecodeChunk(std::span<const uint8_t> chunk, int width);

struct ReceivedImage {
    int resolution = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int lines = 0;
    int image_mode = 0;
    std::vector<int> chunk_lines;
    std::vector<uint8_t> pixels;
};

struct PageImageJob {
    std::vector<std::vector<ReceivedImage>> pages;  // each ended by a form feed, but perhaps the last
    std::map<char, std::vector<uint8_t>> settings;  // the latest values of each ESC ( command
};

PageImageJob ReadPageImageStream(std::span<const uint8_t> stream);

}  // namespace kova::test
