/*
 * Works out in plain arithmetic the dots that the tests expect, by screening and by error
 * diffusion. ReferenceScreen::Code compares coverages with a repeating tile of thresholds.
 * ReferenceDiffuser adds carried errors to the level of a pixel, lets the screen and a threshold
 * curve decide on the dot, and spreads what remains over pixels to the right and on the next line.
 * Its error row lives on between calls, so lines must be given in order, after FillWithNoise where
 * the job starts from noise. Coverages have 4080 as solid and diffusion uses four times that,
 * 16320.
 */
#include "tests/halftone/pipeline/stage/reference_halftoner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "halftone/pipeline/colour/row_seed.h"

namespace kova::test {
namespace {

// Each pixel from x + from to x + to gets this many 32nds.
struct Run {
    int from, to, share;
};

// `below` goes to the next line and `right` to pixels still to come on this one. Shares need not
// add up to 32: "Even6 extreme" passes on 29, so part of the error is dropped. The longest runs
// reach 15 pixels to either side, which MARGIN has to cover.
struct Spread {
    std::vector<Run> below, right;
};

// The minority classes go by their largest distance from the end of the scale.
const std::map<std::string, Spread> SPREADS = {
    {"Even6 extreme", {{{-2, -2, 4}, {-1, -1, 6}, {0, 0, 8}}, {{1, 1, 8}, {2, 2, 3}}}},
    {"Even6 plain",
     {{{-3, -3, 1}, {-2, -2, 2}, {-1, -1, 3}, {0, 0, 6}, {1, 1, 2}}, {{1, 1, 8}, {2, 2, 4}, {3, 3, 3}, {4, 4, 3}}}},
    {"Even6 majority",
     {{{-3, -3, 1}, {-2, -2, 2}, {-1, -1, 3}, {0, 0, 6}, {1, 1, 2}}, {{1, 1, 8}, {2, 2, 4}, {3, 3, 3}, {4, 4, 3}}}},
    {"Even6 576",
     {{{-6, -3, 1}, {-2, -2, 2}, {-1, 1, 4}}, {{1, 1, 4}, {2, 2, 4}, {3, 3, 2}, {4, 4, 2}, {5, 5, 1}, {6, 6, 1}}}},
    {"Even6 320",
     {{{-7, -5, 1}, {-4, -1, 2}, {0, 0, 4}, {1, 1, 1}},
      {{1, 1, 4}, {2, 2, 3}, {3, 3, 3}, {4, 4, 2}, {5, 5, 2}, {6, 6, 1}, {7, 7, 1}}}},
    {"Even6 128", {{{-10, -2, 1}, {-1, -1, 2}, {0, 0, 2}}, {{1, 8, 2}, {9, 9, 1}, {10, 10, 1}}}},
    {"Even5 extreme", {{{-2, -2, 4}, {-1, -1, 6}, {0, 0, 8}}, {{1, 1, 8}, {2, 2, 3}}}},
    {"Even5 plain", {{{-3, -3, 1}, {-2, -2, 2}, {-1, -1, 4}, {0, 0, 8}, {1, 1, 4}}, {{1, 1, 8}, {2, 2, 4}, {3, 3, 1}}}},
    {"Even5 majority", {{{-2, -2, 3}, {-1, -1, 4}, {0, 0, 8}}, {{1, 1, 8}, {2, 2, 4}, {3, 3, 4}, {4, 4, 1}}}},
    {"Even5 576",
     {{{-4, -4, 1}, {-3, -3, 1}, {-2, -2, 2}, {-1, -1, 4}, {0, 0, 6}, {1, 1, 4}},
      {{1, 1, 6}, {2, 2, 5}, {3, 3, 2}, {4, 4, 1}}}},
    {"Even5 320",
     {{{-6, -4, 1}, {-3, -3, 2}, {-2, -2, 2}, {-1, -1, 3}, {0, 0, 6}, {1, 1, 2}},
      {{1, 1, 6}, {2, 4, 2}, {5, 5, 1}, {6, 6, 1}}}},
    {"Even5 128", {{{-9, -5, 1}, {-4, -1, 2}, {0, 0, 3}, {1, 1, 2}}, {{1, 1, 3}, {2, 2, 2}, {3, 3, 2}, {4, 9, 1}}}},
    {"H2 extreme",
     {{{-4, -4, 2}, {-3, -3, 2}, {-2, -2, 3}, {-1, -1, 4}, {0, 0, 4}, {1, 1, 3}},
      {{1, 1, 4}, {2, 2, 3}, {3, 3, 2}, {4, 4, 2}}}},
    {"H2 plain", {{{-4, -1, 3}, {0, 0, 4}, {1, 1, 3}}, {{1, 1, 4}, {2, 4, 3}}}},
    {"H2 majority", {{{-4, -4, 2}, {-3, -3, 2}, {-2, 0, 4}, {1, 1, 2}}, {{1, 3, 4}, {4, 4, 2}}}},
    {"H2 576", {{{-10, -5, 1}, {-4, 1, 2}}, {{1, 4, 2}, {5, 10, 1}}}},
    {"H2 320", {{{-12, -3, 1}, {-2, 1, 2}}, {{1, 1, 2}, {2, 2, 2}, {3, 12, 1}}}},
    {"H2 128", {{{-15, 0, 1}}, {{1, 15, 1}}}},
    {"H4 extreme", {{{-2, -2, 1}, {-1, -1, 2}, {0, 0, 4}, {1, 1, 2}}, {{1, 1, 8}, {2, 4, 4}}}},
    {"H4 plain", {{{-4, -2, 1}, {-1, -1, 4}, {0, 0, 7}, {1, 1, 2}}, {{1, 1, 6}, {2, 2, 4}, {3, 3, 4}, {4, 4, 2}}}},
    {"H4 majority", {{{-2, -2, 2}, {-1, -1, 2}, {0, 0, 6}, {1, 1, 2}}, {{1, 1, 8}, {2, 4, 4}}}},
    {"H4 576", {{{-10, -2, 1}, {-1, -1, 2}, {0, 0, 4}, {1, 1, 3}}, {{1, 1, 4}, {2, 2, 2}, {3, 10, 1}}}},
    {"H4 320", {{{-11, -2, 1}, {-1, -1, 2}, {0, 0, 3}, {1, 1, 2}}, {{1, 1, 3}, {2, 2, 2}, {3, 12, 1}}}},
    {"H4 128", {{{-15, 0, 1}}, {{1, 15, 1}}}},
    {"V2 extreme", {{{-2, -2, 4}, {-1, -1, 4}, {0, 0, 8}, {1, 1, 4}}, {{1, 1, 5}, {2, 2, 4}}}},
    {"V2 plain", {{{-3, -3, 1}, {-2, -2, 2}, {-1, -1, 4}, {0, 0, 8}, {1, 1, 4}}, {{1, 1, 8}, {2, 2, 4}, {3, 3, 1}}}},
    {"V2 majority", {{{-2, -2, 1}, {-1, -1, 8}, {0, 0, 8}, {1, 1, 2}}, {{1, 1, 8}, {2, 2, 4}, {3, 3, 1}}}},
    {"V2 576",
     {{{-3, -3, 2}, {-2, -2, 2}, {-1, -1, 4}, {0, 0, 8}, {1, 1, 4}}, {{1, 1, 8}, {2, 2, 2}, {3, 3, 1}, {4, 4, 1}}}},
    {"V2 320",
     {{{-4, -4, 1}, {-3, -3, 1}, {-2, -2, 2}, {-1, -1, 2}, {0, 0, 8}, {1, 1, 2}},
      {{1, 1, 8}, {2, 2, 4}, {3, 3, 2}, {4, 4, 1}, {5, 5, 1}}}},
    {"V2 128", {{{-8, -4, 1}, {-3, -3, 2}, {-2, -2, 2}, {-1, 1, 3}}, {{1, 1, 3}, {2, 2, 3}, {3, 3, 2}, {4, 8, 1}}}},
};

const char* ClassOf(int level, bool dot) {
    // Distance to the nearer end of the scale. Level 400 with a dot is a minority pixel of class
    // "320"; without a dot it is "majority". Only the two ends themselves are "extreme".
    const int distance = level < 8192 ? level : 16320 - level;
    if (distance <= 0) return "extreme";
    if (distance >= 577) return "plain";
    if (dot == (level >= 8192)) return "majority";
    return distance >= 321 ? "576" : distance >= 129 ? "320" : "128";
}

int ShareOf(int error, int thirty_seconds) {
    int share = 0;
    // Each binary part of the share is rounded down by itself, which is not the same as rounding
    // once. For -10 and 3/32 the parts give -1 and -1, so -2, where a single rounding of -0.94
    // gives -1.
    for (int term = 1; term <= 8; term *= 2)
        if (thirty_seconds & term) share += static_cast<int>(std::floor(error * (term / 32.0)));
    return share;
}

int Threshold(bool screen_dot, int index) {
    using Points = std::map<int, int>;
    static const Points PLAIN = {{0, 255},   {1, 0},     {16, 16},   {126, 159}, {127, 160}, {160, 203},
                                 {192, 245}, {200, 255}, {224, 199}, {245, 214}, {254, 239}, {255, 0}};
    static const Points SCREEN_DOT = {{0, -255}, {160, -255}, {192, -127}, {200, -95}, {224, 0}, {255, 0}};
    // Finds the two points around the index. Raising 0 to 1 keeps std::prev off the front of the
    // map, and index 0 still yields the first point's value. The index must not exceed 255, the
    // last point.
    const auto right = (screen_dot ? SCREEN_DOT : PLAIN).lower_bound(std::max(index, 1));
    const auto [x0, y0] = *std::prev(right);
    const auto [x1, y1] = *right;
    // Interpolated on a scale of 255 and brought to 16320 by the factor 64. Plain index 100 lies
    // between (16, 16) and (126, 159): 125.2 is rounded to 125, giving 8000.
    return 64 * static_cast<int>(std::lround(y0 + double(y1 - y0) * (index - x0) / (x1 - x0)));
}

}  // namespace

int ReferenceScreen::Code(int x, int y, std::span<const int> coverages) const {
    const int64_t page_x = x + offset_x;
    const int64_t page_y = int64_t{y} + offset_y;
    // Every tile further down moves the columns by shift_x, and every tile further right moves the
    // rows by shift_y. Positions must not be negative, or the remainder would index outside the
    // tile.
    const int64_t column = (page_x + page_y / height * shift_x) % width;
    const int64_t row = (page_y + page_x / width * shift_y) % height;
    const int threshold = thresholds[static_cast<size_t>(row * width + column)];
    // Coverages fall with size, so the count is the code of the largest dot that still covers this
    // threshold. For 2560, 640 and 320 a threshold of 500 gives 2. The comparison is strict, so
    // coverage 0 never prints.
    return static_cast<int>(std::ranges::count_if(coverages, [&](int coverage) { return threshold < coverage; }));
}

ReferenceScreen ShuffledScreen(int width, int height, uint32_t seed) {
    ReferenceScreen screen{width, height};
    // Spreads the thresholds evenly from 0 to just under 4080, so a coverage of 4080 prints
    // everywhere. For 180 cells the last one is 4057.
    for (int rank = 0; rank < width * height; ++rank)
        screen.thresholds.push_back(static_cast<uint16_t>(rank * 4080 / (width * height)));
    std::ranges::shuffle(screen.thresholds, std::mt19937(seed));
    return screen;
}

DotCodes UnpackCodes(std::span<const uint8_t> row, int bits) {
    DotCodes codes;
    for (const uint8_t byte : row)
        for (int shift = 8 - bits; shift >= 0; shift -= bits) codes.push_back(byte >> shift & ((1 << bits) - 1));
    return codes;
}

ReferenceDiffuser::ReferenceDiffuser(std::string filter, int level_mode, CoverageTable table, ReferenceScreen screen,
                                     int width)
    : m_Filter(std::move(filter)),
      m_LevelMode(level_mode),
      m_Table(std::move(table)),
      m_Screen(std::move(screen)),
      m_Errors(width + 2 * MARGIN) {}

void ReferenceDiffuser::FillWithNoise(int line, int colour_code) {
    uint32_t draw = halftone::SeedRow(line + 1031 * colour_code);
    for (size_t i = 0; i < m_Errors.size(); ++i) {
        // One draw serves 32 cells, a bit for each, and the next follows by unsigned arithmetic
        // that may wrap. Cell 0 is in the left margin, not at pixel 0.
        if (i > 0 && i % 32 == 0) draw = draw * 69069 + 62003;
        m_Errors[i] = draw & (1u << i % 32) ? 16 : -16;
    }
}

int ReferenceDiffuser::Decide(int ink, int x, int line, int level, int sum) const {
    const bool one_bit = m_Table[0].size() == 1;
    // With several sizes, ink 0 gets no screen dot even if its coverages are above zero. With one
    // bit the screen is still asked, as it selects the threshold curve.
    const int screen_code = one_bit || ink != 0 ? m_Screen.Code(x, line, m_Table[ink]) : 0;
    const int own_code = m_LevelMode + 1;
    // A larger dot from the screen wins whatever the errors say. A screen dot of the diffused size
    // only lowers the threshold, and smaller ones count as none.
    if (screen_code > own_code) return screen_code;
    return Threshold(screen_code == own_code, (level + 32) / 64) < sum ? own_code : 0;
}

DotCodes ReferenceDiffuser::DiffuseLine(std::span<const uint8_t> ink, int first, int count, int line) {
    DotCodes codes(ink.size());
    std::vector<int32_t> below(m_Errors.size());
    std::vector<int32_t> near(m_Errors.size());  // shares for the next two pixels, which end with the run
    for (int x = first; x < first + count; ++x) {
        // The coverage includes the larger sizes, since their dots use up error as well. Amounts
        // below 8 count as blank: 7 gives level 0 and 8 gives 32.
        const int amount = m_Table[ink[x]][m_LevelMode];
        const int level = amount < 8 ? 0 : 4 * amount;
        const int sum = level + m_Errors[MARGIN + x] + near[MARGIN + x];
        codes[x] = Decide(ink[x], x, line, level, sum);

        // A dot of any size counts as solid. Level 6400 without carried error leaves -9920 when it
        // prints and 6400 when it does not.
        const int error = codes[x] != 0 ? sum - 16320 : sum;
        const Spread& spread = SPREADS.at(m_Filter + " " + ClassOf(level, codes[x] != 0));
        for (const Run& run : spread.below)
            for (int dx = run.from; dx <= run.to; ++dx) below[MARGIN + x + dx] += ShareOf(error, run.share);
        for (const Run& run : spread.right)
            for (int dx = run.from; dx <= run.to; ++dx)
                (dx <= 2 ? near : m_Errors)[MARGIN + x + dx] += ShareOf(error, run.share);
    }
    // Takes over the new errors up to the end of the run. Old ones survive further left than three
    // pixels before it and to its right; an empty run changes nothing. What `below` holds for the
    // pixel just after the run is dropped.
    for (int x = -MARGIN; count > 0 && x < first + count; ++x)
        m_Errors[MARGIN + x] = below[MARGIN + x] + (x < first - 3 ? m_Errors[MARGIN + x] : 0);
    return codes;
}

}  // namespace kova::test
