// How the sample printer turns colours into ink, as plain tables for its colour sets.
//
// Black replaces the gray component from the mid-tones on, light inks carry the highlights, no colour exceeds
// SAMPLE_INK_LIMIT, and paper white takes no ink. Ink values are linear (double gamma 100, 100).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kova::samples {

enum class SampleInks {
    Four,  // ink set 1: cyan, magenta, yellow, black
    Six,   // ink set 3: cyan, light cyan, magenta, light magenta, yellow, black
};

// The largest sum of ink values in one colour, 255 being full coverage: the value of an `inkd` chunk.
inline constexpr int SAMPLE_INK_LIMIT = 640;
// The gamma of the input that the tables are made for, in percent: `gama`, and the gamma of `egry` and `abwp`.
inline constexpr int SAMPLE_INPUT_GAMMA = 220;

// Dots spread on the paper, so a mid-tone needs less ink than its darkness suggests. Both run from 0 to 1: the
// darkness of a tone against a solid of the ink, and the share of the paper that the drops cover before they spread.
double CoverageOfTone(double tone);
double ToneOfCoverage(double coverage);

template <typename Value>
struct InkTable {
    int dimension = 1;
    std::vector<uint8_t> ink_codes;  // in LUT order
    std::vector<uint8_t> levels;     // input level of each node along an axis, rising from 0 to 255
    std::vector<Value> values;       // levels.size() ^ dimension nodes of one value per ink, first axis slowest
};

// The share of red, green and blue light that full coverage of each ink lets through, as the tables are made: cyan,
// magenta and yellow each take all of one primary, a light ink a fixed share of what its dark one takes (weighted so,
// their coverages add up to the primary's), and black takes all three. By the ink's code in the tables, which the
// printer's stream uses as well.
std::vector<std::array<double, 3>> InkFilters();

// For a `clut` chunk.
InkTable<uint8_t> RgbSeparationTable(SampleInks inks, int nodes_per_axis = 17);
InkTable<uint8_t> CmykSeparationTable(SampleInks inks, int nodes_per_axis = 9);

// For an `egry` chunk with the value mask 0x00FF: the gray axis of the RGB table, more finely sampled.
InkTable<uint16_t> GrayAxisTable(SampleInks inks);

// For an `mlut` chunk: gray levels printed with black alone (ink set 0).
InkTable<uint8_t> MonochromeTable();

// For an `abwp` chunk with the value mask 0xFF00: 256 rows in 8.8 fixed point, row 0 being black.
InkTable<uint16_t> GrayInkTable(SampleInks inks);

// One entry of a `ctcn` chunk with the flag 1 (percent), as stored; it serves every entry kind from 1 to 5. A tint of
// 75 adds 60 % to an ink and one of -75 takes as much away.
struct TintCurve {
    std::array<int16_t, 4> positions;
    std::array<int16_t, 6> percents;  // at 75, at -75, then at each of the positions
};
inline constexpr TintCurve SAMPLE_TINT_CURVE{{0, 50, -25, 25}, {60, -60, 0, 40, -20, 20}};

}  // namespace kova::samples
