/*
 * Works out how much of each ink a colour takes and samples the result into lookup tables.
 * ProcessOfRgb turns light into cyan, magenta, yellow and black; Separate splits off the light
 * inks and applies the ink limit; Tabulate runs such a function over every node of a grid. Values
 * stay between 0 and 1 until Tabulate scales them to integers.
 */
#include "samples/separation_model.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kova::samples {
namespace {

constexpr uint8_t BLACK = 0, CYAN = 1, MAGENTA = 2, YELLOW = 3, LIGHT_CYAN = 4, LIGHT_MAGENTA = 5;

constexpr double BLACK_START = 0.3;           // gray component at which black sets in
constexpr double UNDER_COLOUR_REMOVAL = 0.7;  // share of the black that is taken from the three colours
constexpr double LIGHT_INK_STRENGTH = 0.35;   // density of a light ink against its dark one
constexpr double LIGHT_INK_PEAK = 0.6;        // coverage of a light ink where the dark one sets in
constexpr double DOT_GAIN_LINEAR = 0.6;       // coverage = tone x (linear + square x tone)
constexpr double DOT_GAIN_SQUARE = 0.4;

// Coverages, from 0 to 1.
using Coverages = std::vector<double>;
struct Process {
    double cyan, magenta, yellow, black;
};

// Must match the order in which Separate appends its coverages, since those carry no ink code.
std::vector<uint8_t> InkCodes(SampleInks inks) {
    if (inks == SampleInks::Four) return {CYAN, MAGENTA, YELLOW, BLACK};
    return {CYAN, LIGHT_CYAN, MAGENTA, LIGHT_MAGENTA, YELLOW, BLACK};
}

Process ProcessOfRgb(double red, double green, double blue) {
    const double cyan = CoverageOfTone(1 - red);
    const double magenta = CoverageOfTone(1 - green);
    const double yellow = CoverageOfTone(1 - blue);
    const double depth = std::max(0.0, (std::min({cyan, magenta, yellow}) - BLACK_START) / (1 - BLACK_START));
    const double black = depth * (0.5 + 0.5 * depth);
    // Black is at most depth, so at most the smallest colour minus 0.3 is removed and no colour
    // turns negative. This rests on 0.7 being 1 - BLACK_START. For mid-gray 0.5 each coverage is
    // 0.4, black about 0.08, and 0.34 of each colour remains.
    const double removed = UNDER_COLOUR_REMOVAL * black;
    return {cyan - removed, magenta - removed, yellow - removed, black};
}

// The light ink rises to its peak and then gives way to the dark one.
void AppendDarkAndLight(Coverages& coverages, double density) {
    constexpr double HANDOVER = LIGHT_INK_PEAK * LIGHT_INK_STRENGTH;
    // Both branches give 0.6 at the handover, density 0.21, where the dark ink is still 0. At
    // 0.605 the light ink is down to 0.3 and the dark one makes up 0.5.
    const double light =
        density <= HANDOVER ? density / LIGHT_INK_STRENGTH : LIGHT_INK_PEAK * (1 - density) / (1 - HANDOVER);
    coverages.push_back(std::max(0.0, density - light * LIGHT_INK_STRENGTH));
    coverages.push_back(light);
}

// Black is kept whole under the ink limit; the colours share what is left.
Coverages Separate(const Process& process, SampleInks inks) {
    Coverages coverages;
    for (const double density : {process.cyan, process.magenta}) {
        if (inks == SampleInks::Six) {
            AppendDarkAndLight(coverages, density);
        } else {
            coverages.push_back(density);
        }
    }
    coverages.push_back(process.yellow);

    const double room = SAMPLE_INK_LIMIT / 255.0 - process.black;
    const double colours = std::accumulate(coverages.begin(), coverages.end(), 0.0);
    // Full CMYK with four inks leaves room for 640 / 255 - 1 = 1.51 against colours of 3, so each
    // shrinks to about half. Black is appended afterwards to escape the scaling.
    if (colours > room) {
        for (double& coverage : coverages) coverage *= room / colours;
    }
    coverages.push_back(process.black);
    return coverages;
}

// `separate` maps a colour with channels from 0 to 1 to its coverages. Truncation keeps the sums within the limit.
template <typename Value, typename Separation>
InkTable<Value> Tabulate(const std::vector<uint8_t>& ink_codes, int dimension, int nodes_per_axis, int full_value,
                         Separation separate) {
    InkTable<Value> table{.dimension = dimension, .ink_codes = ink_codes};
    for (int node = 0; node < nodes_per_axis; ++node) {
        // Rounds to the nearest level: of 17 nodes, node 1 is 16 and node 16 is 255. At least two
        // nodes are needed, or this divides by zero.
        table.levels.push_back(static_cast<uint8_t>((node * 255 + (nodes_per_axis - 1) / 2) / (nodes_per_axis - 1)));
    }

    int node_count = 1;
    for (int axis = 0; axis < dimension; ++axis) node_count *= nodes_per_axis;
    for (int node = 0; node < node_count; ++node) {
        std::array<double, 4> colour{};
        // Reads the node number as digits in base nodes_per_axis, last axis first, which makes the
        // first axis the slowest.
        for (int axis = dimension - 1, rest = node; axis >= 0; --axis, rest /= nodes_per_axis) {
            colour[axis] = table.levels[rest % nodes_per_axis] / 255.0;
        }
        for (const double coverage : separate(colour)) {
            // The small addition keeps a product that falls just short of a whole number from
            // losing a step.
            table.values.push_back(static_cast<Value>(coverage * full_value + 1e-6));
        }
    }
    return table;
}

InkTable<uint16_t> TabulateGray(SampleInks inks, int rows, int full_value) {
    return Tabulate<uint16_t>(InkCodes(inks), 1, rows, full_value, [&](const auto& gray) {
        return Separate(ProcessOfRgb(gray[0], gray[0], gray[0]), inks);
    });
}

}  // namespace

double CoverageOfTone(double tone) {
    return tone * (DOT_GAIN_LINEAR + DOT_GAIN_SQUARE * tone);
}

double ToneOfCoverage(double coverage) {
    constexpr double a = DOT_GAIN_SQUARE, b = DOT_GAIN_LINEAR;
    // The positive root of the quadratic in CoverageOfTone: coverage 0.4 gives (1 - 0.6) / 0.8 =
    // 0.5.
    return (std::sqrt(b * b + 4 * a * coverage) - b) / (2 * a);
}

std::vector<std::array<double, 3>> InkFilters() {
    std::vector<std::array<double, 3>> filters(LIGHT_MAGENTA + 1, {1, 1, 1});
    filters[BLACK] = {0, 0, 0};
    filters[CYAN][0] = 0;
    filters[MAGENTA][1] = 0;
    filters[YELLOW][2] = 0;
    filters[LIGHT_CYAN][0] = 1 - LIGHT_INK_STRENGTH;
    filters[LIGHT_MAGENTA][1] = 1 - LIGHT_INK_STRENGTH;
    return filters;
}

InkTable<uint8_t> RgbSeparationTable(SampleInks inks, int nodes_per_axis) {
    return Tabulate<uint8_t>(InkCodes(inks), 3, nodes_per_axis, 255,
                             [&](const auto& rgb) { return Separate(ProcessOfRgb(rgb[0], rgb[1], rgb[2]), inks); });
}

InkTable<uint8_t> CmykSeparationTable(SampleInks inks, int nodes_per_axis) {
    return Tabulate<uint8_t>(InkCodes(inks), 4, nodes_per_axis, 255, [&](std::array<double, 4> cmyk) {
        for (double& channel : cmyk) channel = CoverageOfTone(channel);
        return Separate({cmyk[0], cmyk[1], cmyk[2], cmyk[3]}, inks);
    });
}

InkTable<uint16_t> GrayAxisTable(SampleInks inks) {
    return TabulateGray(inks, 52, 255);
}

InkTable<uint8_t> MonochromeTable() {
    // Level 0 is black, hence the inversion: it gets 255, and level 255 gets 0.
    return Tabulate<uint8_t>({BLACK}, 1, 17, 255,
                             [](const auto& gray) { return Coverages{CoverageOfTone(1 - gray[0])}; });
}

InkTable<uint16_t> GrayInkTable(SampleInks inks) {
    // Full coverage becomes 0xFF00, which still fits 16 bits.
    return TabulateGray(inks, 256, 255 << 8);
}

}  // namespace kova::samples
