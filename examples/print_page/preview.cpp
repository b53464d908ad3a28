#include "examples/print_page/preview.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "samples/printer_stream.h"

namespace print_page {
namespace {

using kova::samples::DotPlane;
using kova::samples::PrintedPage;

// Each pixel of the picture shows a square of dots, as many as it takes to stay within this width.
constexpr size_t PICTURE_WIDTH_MAX = 1200;

// The share of red, green and blue light that full coverage lets through, by the ink's code in the stream.
constexpr std::array<double, 3> INK_COLOURS[] = {
    {0.05, 0.05, 0.05},  // black
    {0.05, 0.90, 0.97},  // cyan
    {0.91, 0.05, 0.90},  // magenta
    {0.97, 0.96, 0.05},  // yellow
    {0.62, 0.96, 0.99},  // light cyan
    {0.96, 0.62, 0.96},  // light magenta
};

// The share of its cell that a 2-bit dot covers: drops of 3, 7 and 14 picolitres.
constexpr double DOT_COVERAGE[] = {0, 3.0 / 14, 7.0 / 14, 1};

double Coverage(const DotPlane& plane, size_t left, size_t top, size_t side) {
    double sum = 0;
    for (size_t y = top; y < top + side; ++y) {
        for (size_t x = left; x < left + side; ++x) {
            const int dot = plane.At(x, y);
            sum += plane.BitsPerDot() == 1 ? dot : DOT_COVERAGE[dot];
        }
    }
    return sum / static_cast<double>(side * side);
}

std::array<double, 3> ColourOf(const PrintedPage& page, size_t left, size_t top, size_t side) {
    // Each layer prints the whole image, so the picture shows their mean.
    const int layers = page.planes.empty() ? 1 : std::max(page.planes.rbegin()->first.layer, 1);
    std::array<double, std::size(INK_COLOURS)> coverages{};
    for (const auto& [id, plane] : page.planes) coverages[id.ink] += Coverage(plane, left, top, side) / layers;

    std::array<double, 3> light = {1, 1, 1};
    for (size_t ink = 0; ink < coverages.size(); ++ink) {
        for (size_t c = 0; c < light.size(); ++c) light[c] *= 1 - coverages[ink] * (1 - INK_COLOURS[ink][c]);
    }
    return light;
}

}  // namespace

void WritePreview(std::span<const uint8_t> stream, size_t width, size_t height, const std::string& path) {
    const auto pages = kova::samples::ReadPrinterStream(stream).pages;
    if (pages.empty()) throw std::runtime_error("the printer's bytes hold no page to preview");
    for (const auto& [id, plane] : pages.front().planes) {
        if (id.ink >= std::size(INK_COLOURS)) throw std::runtime_error("cannot preview ink " + std::to_string(id.ink));
    }

    const size_t side = (width + PICTURE_WIDTH_MAX - 1) / PICTURE_WIDTH_MAX;
    std::vector<uint8_t> samples;
    for (size_t top = 0; top < height; top += side) {
        for (size_t left = 0; left < width; left += side) {
            for (const double light : ColourOf(pages.front(), left, top, side))
                samples.push_back(static_cast<uint8_t>(light * UINT8_MAX + 0.5));
        }
    }

    png_image image = {.version = PNG_IMAGE_VERSION,
                       .width = static_cast<png_uint_32>((width + side - 1) / side),
                       .height = static_cast<png_uint_32>((height + side - 1) / side),
                       .format = PNG_FORMAT_RGB};
    if (!png_image_write_to_file(&image, path.c_str(), 0, samples.data(), 0, nullptr))
        throw std::runtime_error("cannot write " + path + ": " + image.message);
}

}  // namespace print_page
