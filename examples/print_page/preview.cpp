#include "examples/print_page/preview.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "samples/dot_model.h"
#include "samples/printer_stream.h"
#include "samples/separation_model.h"

namespace print_page {
namespace {

using kova::samples::DotPlane;
using kova::samples::DotSizeModel;
using kova::samples::MakeDotModel;
using kova::samples::PrintedPage;
using kova::samples::ToneOfCoverage;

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

// The share of its cell that a dot covers before it spreads, by its code: its drop's volume against the largest.
std::vector<double> DotCoverages(int bits) {
    const std::vector<DotSizeModel> drops = MakeDotModel(bits);
    std::vector<double> coverages = {0};
    for (const DotSizeModel& drop : drops) coverages.push_back(static_cast<double>(drop.volume) / drops.back().volume);
    return coverages;
}

// Dots spread into their neighbours, so the darkness at a place comes from at least this many dots around it.
constexpr size_t SPREAD_SIDE = 4;

// Dots, right and bottom excluded.
struct Area {
    size_t left, top, right, bottom;

    size_t Dots() const { return (right - left) * (bottom - top); }
};

// The cell, grown about its centre to the spread and cut to the page.
Area SpreadOf(size_t left, size_t top, size_t side, size_t width, size_t height) {
    const size_t growth = std::max(side, SPREAD_SIDE) - side;
    const size_t before = growth / 2;
    const size_t after = growth - before;
    return {left - std::min(left, before), top - std::min(top, before), std::min(left + side + after, width),
            std::min(top + side + after, height)};
}

// How dark the ink looks on an area: the darkness that the printer's separation meant by its dots.
double Tone(const DotPlane& plane, const Area& area) {
    static const std::vector<double> by_bits[] = {{}, DotCoverages(1), DotCoverages(2)};
    const std::vector<double>& dot_coverages = by_bits[plane.BitsPerDot()];
    double sum = 0;
    for (size_t y = area.top; y < area.bottom; ++y) {
        for (size_t x = area.left; x < area.right; ++x) sum += dot_coverages[plane.At(x, y)];
    }
    return ToneOfCoverage(sum / static_cast<double>(area.Dots()));
}

std::array<double, 3> ColourOf(const PrintedPage& page, const Area& area) {
    // Each layer prints the whole image, so the picture shows their mean.
    const int layers = page.planes.empty() ? 1 : std::max(page.planes.rbegin()->first.layer, 1);
    std::array<double, std::size(INK_COLOURS)> tones{};
    for (const auto& [id, plane] : page.planes) tones[id.ink] += Tone(plane, area) / layers;

    std::array<double, 3> light = {1, 1, 1};
    for (size_t ink = 0; ink < tones.size(); ++ink) {
        for (size_t c = 0; c < light.size(); ++c) light[c] *= 1 - tones[ink] * (1 - INK_COLOURS[ink][c]);
    }
    return light;
}

}  // namespace

bool CanWritePreview() {
    return true;
}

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
            for (const double light : ColourOf(pages.front(), SpreadOf(left, top, side, width, height)))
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
