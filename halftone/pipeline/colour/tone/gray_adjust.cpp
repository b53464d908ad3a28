/*
 * Rewrites a gray table in place, with a row for each gray level and a column for each ink.
 * AdjustGrayLut first rejects settings and ink sets that the later steps cannot handle, then
 * resamples the rows along the tone curve, scales the colour columns for a tint, and lowers them
 * again while the heaviest row exceeds the ink limit. The limit comes after the other two because
 * it has to count the ink that they add. The steps reach an ink's column through GrayRows.
 */
#include "halftone/pipeline/colour/tone/gray_adjust.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>
#include <vector>

#include "halftone/pipeline/colour/tone/gray_tone_curve.h"

namespace kova::halftone {
namespace {

constexpr int32_t TINT_RADIUS = 75;
constexpr int32_t MAX_TONE_STRENGTH = 25;
constexpr int32_t MIN_MAX_OD = -50;

constexpr int32_t TINT_IN_PER_CENT = 1;
constexpr int32_t TINT_IN_PER_MILLE = 2;

constexpr uint32_t MAX_GRAY_VALUE = 0xFFFF;

// The table by rows and ink codes.
class GrayRows {
public:
    GrayRows(std::span<uint32_t> table, const InkSetList& ink_set) : m_Table(table), m_InkSet(ink_set) {}

    bool Has(int32_t ink_code) const { return m_InkSet.FindLutOrderIndex(ink_code) >= 0; }
    // The ink must be in the set, since a missing one has a negative index. Callers ask Has first
    // or rely on the checks in AdjustGrayLut.
    uint32_t& At(int row, int32_t ink_code) const { return Row(row)[m_InkSet.FindLutOrderIndex(ink_code)]; }

    std::span<uint32_t> Row(int row) const {
        const size_t inks = m_InkSet.GetLutOrderCount();
        return m_Table.subspan(row * inks, inks);
    }

    int64_t Sum(int row) const { return std::accumulate(Row(row).begin(), Row(row).end(), int64_t{0}); }

    // An ink that the set lacks is passed over. Returns whether any value changed.
    bool Scale(int32_t ink_code, double factor) const {
        bool changed = false;
        for (int row = 0; Has(ink_code) && row < GRAY_TABLE_ROWS; ++row) {
            uint32_t& value = At(row, ink_code);
            // Truncation lets even a factor just below 1 lower a value: 1000 at 0.9999 becomes
            // 999. ShedExcessInk needs this to make progress.
            const auto scaled = static_cast<uint32_t>(value * factor);
            changed |= scaled != value;
            value = scaled;
        }
        return changed;
    }

private:
    std::span<uint32_t> m_Table;
    const InkSetList& m_InkSet;
};

bool IsWithinRanges(const NqmAbwpAdj& adjust) {
    const auto within = [](int32_t value, int32_t limit) { return value >= -limit && value <= limit; };
    // The single coordinates are checked first, so the squares below cannot overflow. The point
    // (60, 45) lies exactly on the circle, as 3600 + 2025 = 5625, and passes; (60, 46) does not.
    return within(adjust.circle_x, TINT_RADIUS) && within(adjust.circle_y, TINT_RADIUS) &&
           adjust.circle_x * adjust.circle_x + adjust.circle_y * adjust.circle_y <= TINT_RADIUS * TINT_RADIUS &&
           (adjust.highlight_point == 0 || adjust.highlight_point == 1) &&
           within(adjust.highlight_tonality, MAX_TONE_STRENGTH) && within(adjust.shadow_tonality, MAX_TONE_STRENGTH) &&
           within(adjust.mono_brightness, MAX_TONE_STRENGTH) && within(adjust.mono_contrast, MAX_TONE_STRENGTH) &&
           adjust.max_od >= MIN_MAX_OD && adjust.max_od <= 0 && adjust.mono_gamma >= 0;
}

void ResampleRows(std::span<uint32_t> table, const GrayToneCurve& curve) {
    // Rows are overwritten while later ones may still need their old values, hence the copy. As
    // doubles, the differences between two rows can also be negative.
    const std::vector<double> source(table.begin(), table.end());
    const size_t inks = table.size() / GRAY_TABLE_ROWS;
    for (size_t row = 0; row < curve.size(); ++row) {
        // A tone of 0.5 gives level 127.5, the mean of rows 127 and 128. Tones have to lie between
        // 0 and 1, or the row index would leave the table.
        const double level = curve[row] * 255;
        const int below = static_cast<int>(level);
        const int above = std::min(below + 1, GRAY_TABLE_ROWS - 1);
        for (size_t ink = 0; ink < inks; ++ink) {
            const double low = source[below * inks + ink];
            table[row * inks + ink] = static_cast<uint32_t>((level - below) * (source[above * inks + ink] - low) + low);
        }
    }
}

// How far the point on the tint circle lies towards cyan, magenta and yellow.
std::array<double, 3> TintStrengths(const NqmAbwpAdj& adjust) {
    constexpr double RADIUS = TINT_RADIUS;
    // Inside the circle the three strengths are projections on axes 120 degrees apart, so they sum
    // to 0: the point (0, 75) gives -37.5 for cyan, -37.5 for magenta and 75 for yellow.
    const double x = std::numbers::sqrt3 * adjust.circle_x;
    const double y = adjust.circle_y;
    std::array strengths{0.5 * std::abs(x + y - 2 * RADIUS) - RADIUS, 0.5 * std::abs(x - y + 2 * RADIUS) - RADIUS,
                         std::abs(y + RADIUS) - RADIUS};
    for (double& strength : strengths) strength = std::clamp(strength, -RADIUS, RADIUS);
    return strengths;
}

std::optional<double> FollowTintCurve(const TintCurve& curve, double strength) {
    // The points may be stored in any order. Equal positions keep their stored order, which makes
    // the result definite.
    std::array<size_t, 6> order{0, 1, 2, 3, 4, 5};
    std::ranges::sort(order, {}, [&](size_t point) { return std::pair(curve.x[point], point); });
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        const double x0 = curve.x[order[i]], x1 = curve.x[order[i + 1]];
        const double y0 = curve.y[order[i]], y1 = curve.y[order[i + 1]];
        // The first segment also serves strengths before its start, by extrapolation. Only there
        // can x1 equal x0, because any later x0 is already below the strength; the test avoids a
        // division by zero. A strength beyond the last point gets no value.
        if (x1 >= strength) return x1 == x0 ? y0 : y0 + (strength - x0) * (y1 - y0) / (x1 - x0);
    }
    return std::nullopt;
}

bool ApplyTint(const GrayRows& rows, const ColourSet& colour_set, const NqmAbwpAdj& adjust) {
    const auto curves = colour_set.ColourSetSelectCtcn();
    if (!curves || !colour_set.ctcn) return false;
    const int32_t flag = colour_set.ctcn->flag;
    if (flag != TINT_IN_PER_CENT && flag != TINT_IN_PER_MILLE) return false;

    // All three factors are settled before the first column is scaled, so a refused tint leaves no
    // ink half adjusted.
    const std::array<double, 3> strengths = TintStrengths(adjust);
    std::array<double, 3> factors;
    for (size_t i = 0; i < factors.size(); ++i) {
        const auto change = FollowTintCurve((*curves)[i], strengths[i]);
        if (!change) return false;
        // A change of 5 becomes a factor of 1.05 in per cent and 1.005 in per mille.
        factors[i] = *change * (flag == TINT_IN_PER_CENT ? 0.01 : 0.001) + 1;
        if (factors[i] < 0) return false;
    }
    for (const int32_t ink : {INK_CYAN, INK_LIGHT_CYAN}) rows.Scale(ink, factors[0]);
    for (const int32_t ink : {INK_MAGENTA, INK_LIGHT_MAGENTA}) rows.Scale(ink, factors[1]);
    rows.Scale(INK_YELLOW, factors[2]);
    return true;
}

int FindHeaviestRow(const GrayRows& rows) {
    int heaviest = 0;
    for (int row = 1; row < GRAY_TABLE_ROWS; ++row) {
        if (rows.Sum(row) > rows.Sum(heaviest)) heaviest = row;
    }
    return heaviest;
}

// Scales the coloured inks of the whole table so that its heaviest row sheds its excess: three sevenths each from
// cyan and magenta, measured on their light inks where there are any, and one from yellow. False when nothing is left
// to do.
bool ShedExcessInk(const GrayRows& rows, int64_t limit) {
    // Looked up anew on each call, because scaling can make another row the heaviest.
    const int row = FindHeaviestRow(rows);
    const auto excess = static_cast<double>(rows.Sum(row) - limit);
    if (excess <= 0) return false;

    // With an excess of 700, a cyan value of 3000 has to give up 300 and gets the factor 0.9. An
    // ink that holds less than its share gets 0, and so does one at 0, which could not be divided
    // by.
    const auto factor = [&](double share, int32_t ink_code) {
        const uint32_t value = rows.At(row, ink_code);
        return value == 0 ? 0 : std::max(0.0, 1 - share * excess / value);
    };
    const bool light = rows.Has(INK_LIGHT_CYAN);
    const double cyan = factor(3.0 / 7, light ? INK_LIGHT_CYAN : INK_CYAN);
    const double magenta = factor(3.0 / 7, light ? INK_LIGHT_MAGENTA : INK_MAGENTA);
    const double yellow = factor(1.0 / 7, INK_YELLOW);

    bool changed = rows.Scale(INK_YELLOW, yellow);
    // The |= evaluates its right side even when something has changed already; a short-circuiting
    // || would skip the remaining inks.
    for (const int32_t ink : {INK_CYAN, INK_LIGHT_CYAN}) changed |= rows.Scale(ink, cyan);
    for (const int32_t ink : {INK_MAGENTA, INK_LIGHT_MAGENTA}) changed |= rows.Scale(ink, magenta);
    return changed;
}

}  // namespace

bool AdjustGrayLut(std::span<uint32_t> table, const ColourSet& colour_set, const NqmAbwpAdj& adjust,
                   const InkSetList& ink_set) {
    const GrayRows rows(table, ink_set);
    if (!IsWithinRanges(adjust)) return false;
    if (!rows.Has(INK_CYAN) || !rows.Has(INK_MAGENTA) || !rows.Has(INK_YELLOW)) return false;
    // ShedExcessInk decides by light cyan alone whether to read both light inks, so they must come
    // as a pair.
    if (rows.Has(INK_LIGHT_CYAN) != rows.Has(INK_LIGHT_MAGENTA)) return false;

    const GrayToneCurve curve = BuildGrayToneCurve(adjust, colour_set.abwp->gamma);
    // Neutral settings return the very same doubles, so an exact comparison is enough. Resampling
    // with a neutral curve could still lose a unit to truncation.
    if (curve != NeutralGrayToneCurve()) ResampleRows(table, curve);

    // The tone step has been written by now, so a refused tint returns false with the rows already
    // resampled.
    if ((adjust.circle_x != 0 || adjust.circle_y != 0) && !ApplyTint(rows, colour_set, adjust)) return false;

    // An inkd of 510 would allow a row a total of twice value_mask.
    const auto limit = static_cast<int64_t>(colour_set.inkd / 255.0 * colour_set.abwp->value_mask);
    while (ShedExcessInk(rows, limit)) continue;

    // A tint may have lifted an ink beyond full, where its level would wrap around to almost nothing.
    for (uint32_t& value : table) value = std::min(value, MAX_GRAY_VALUE);
    return true;
}

}  // namespace kova::halftone
