// Where the page comes from: one line after the other, so that it never has to be in memory as a whole.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace print_page {

// A pixel of KOVA_CH_RGB.
struct Pixel {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t intent = 0;
};

struct PageSource {
    int32_t width;
    int32_t height;
    // Fills in the next `width` pixels, or throws.
    std::function<void(std::span<Pixel>)> read_line;
};

// A binary PPM (P6) of any sample depth. Throws when the file is none.
PageSource OpenPpmFile(const std::string& path);

// Ramps, colour patches and fine lines, on 6 x 4 inches.
PageSource TestChart(int32_t dpi);

}  // namespace print_page
