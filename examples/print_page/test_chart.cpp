/*
 * Computes a test page from formulas, one line at a time. TestChart turns line and column into
 * inches, PixelAt finds the panel at that place, and the panel's function gives the colour. Since
 * the layout is in inches, the resolution changes the number of pixels but not the size of the
 * chart.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "examples/print_page/page_source.h"

namespace print_page {
namespace {

constexpr int32_t WIDTH_INCHES = 6;
constexpr int32_t HEIGHT_INCHES = 4;

// Red, green and blue from 0 to 1.
using Colour = std::array<double, 3>;

constexpr Colour WHITE = {1, 1, 1};
constexpr Colour BLACK = {0, 0, 0};
constexpr Colour RAMP_COLOURS[] = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, BLACK};
// Skin, sky, foliage and other colours whose faults the eye finds first, then three grays.
constexpr Colour PATCH_COLOURS[] = {
    {0.45, 0.32, 0.27}, {0.90, 0.70, 0.60}, {0.40, 0.60, 0.85}, {0.34, 0.46, 0.24},
    {0.52, 0.50, 0.70}, {0.40, 0.75, 0.67}, {0.95, 0.55, 0.15}, {0.75, 0.20, 0.25},
    {0.93, 0.80, 0.15}, {0.75, 0.75, 0.75}, {0.50, 0.50, 0.50}, {0.25, 0.25, 0.25},
};

Colour Mix(const Colour& from, const Colour& to, double share) {
    return {std::lerp(from[0], to[0], share), std::lerp(from[1], to[1], share), std::lerp(from[2], to[2], share)};
}

// Needs a position from 0 to below 1; 1 itself would index past the end. Of the 7 ramp colours,
// 0.5 picks index 3.
template <size_t Count>
const Colour& Pick(const Colour (&colours)[Count], double position) {
    return colours[static_cast<size_t>(position * Count)];
}

// Each panel gives the colour at (u, v), both from 0 up to 1.

Colour Ramps(double u, double v) {
    return Mix(WHITE, Pick(RAMP_COLOURS, v), u);
}

Colour Spectrum(double u, double v) {
    // The distance to the hue is measured around a circle. A primary is full up to 1/6 away and
    // gone at 1/3, so u = 1/6 gives full red and green, no blue: yellow.
    const auto primary = [&](double hue) {
        return std::clamp(2 - 6 * std::abs(std::remainder(u - hue, 1.0)), 0.0, 1.0);
    };
    const Colour pure = {primary(0), primary(1.0 / 3), primary(2.0 / 3)};
    return v < 0.5 ? Mix(WHITE, pure, 2 * v) : Mix(pure, BLACK, 2 * v - 1);
}

Colour Patches(double u, double) {
    return Pick(PATCH_COLOURS, u);
}

// Spokes that get finer towards the middle, and bars that get finer towards the right.
Colour FineLines(double u, double v) {
    // One turn about the centre of the left half makes 36 black spokes.
    const double spokes = std::sin(36 * std::atan2(v - 0.5, (u - 0.25) * 2));
    // The phase grows at 80 + 2400 * (u - 0.5), from 80 at the middle to 1280 at the right edge,
    // so the bars get 16 times finer.
    const double bars = std::sin(1200 * (u - 0.5) * (u - 0.5) + 80 * u);
    return (u < 0.5 ? spokes : bars) > 0 ? BLACK : WHITE;
}

struct Panel {
    double left, top, right, bottom;  // inches
    Colour (*colour_at)(double u, double v);
};

constexpr Panel PANELS[] = {
    {0.15, 0.15, 5.85, 1.90, Ramps},
    {0.15, 2.00, 5.85, 2.45, Patches},
    {0.15, 2.55, 3.15, 3.85, Spectrum},
    {3.25, 2.55, 5.85, 3.85, FineLines},
};

Pixel PixelAt(double x, double y) {
    Colour colour = WHITE;
    for (const Panel& panel : PANELS) {
        const double u = (x - panel.left) / (panel.right - panel.left);
        const double v = (y - panel.top) / (panel.bottom - panel.top);
        // The open upper bounds keep u and v in the range that Pick needs. Places outside the
        // panels stay white.
        if (u >= 0 && u < 1 && v >= 0 && v < 1) colour = panel.colour_at(u, v);
    }
    const auto code = [](double value) { return static_cast<uint8_t>(value * UINT8_MAX + 0.5); };
    return {code(colour[0]), code(colour[1]), code(colour[2])};
}

}  // namespace

PageSource TestChart(int32_t dpi) {
    const auto read_line = [dpi, line = 0](std::span<Pixel> pixels) mutable {
        // Samples at pixel centres, hence the 0.5. The line counter lives in the closure, so each
        // call gives the next line.
        const double y = (line++ + 0.5) / dpi;
        for (int32_t column = 0; Pixel & pixel : pixels) pixel = PixelAt((column++ + 0.5) / dpi, y);
    };
    return {WIDTH_INCHES * dpi, HEIGHT_INCHES * dpi, read_line};
}

}  // namespace print_page
