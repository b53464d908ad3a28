/*
 * Builds the tone curve for gray printing by passing a neutral ramp through one adjustment after
 * another. Each step reads the tones that the previous one left, so their order in
 * BuildGrayToneCurve is part of the result. Most steps compute a full-strength target for a tone,
 * go part of the way with Towards and clamp with Limited, since the fitted polynomials can
 * slightly overshoot 1.
 */
#include "halftone/pipeline/colour/tone/gray_tone_curve.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace kova::halftone {
namespace {

// Each adjustment is a curve fitted for its full strength, towards which a tone moves in proportion. The polynomials
// keep the form in which they were fitted: the results are truncated later, so rearranging them would change inks.
constexpr double FULL_STRENGTH = 25;
// The density setting runs to -50, twice as far as the others, and so has a full strength of its
// own.
constexpr double FULL_DENSITY_REDUCTION = 50;

constexpr double NEARLY_BLACK = 0.000001;
constexpr double NEARLY_WHITE = 0.999999;
constexpr double SHADOW_END = 60.0 / 255;
constexpr double HIGHLIGHT_START = 192.0 / 255;
constexpr double HIGHLIGHT_RANGE = 63.0 / 255;
constexpr double TONED_WHITE = 0.9608;

double Limited(double tone) {
    return std::clamp(tone, 0.0, 1.0);
}

// Only the size of the strength counts here, as the caller has picked the target by its sign. A
// strength of -10 out of 25 goes 40 per cent of the way.
double Towards(double tone, double target, int32_t strength, double full_strength = FULL_STRENGTH) {
    return tone + (target - tone) * std::abs(strength) / full_strength;
}

double Brighter(double x) {
    return x <= 0.502 ? x * (x * (0.3422 - 1.5101 * x) + 1.9059) : x * (x * (1.3267 * x - 3.7487) + 3.6008) - 0.1787;
}

// The mirror image of Brighter about the straight line: the two add up to 2x in both branches, so
// a change to one coefficient needs its counterpart in the other.
double Darker(double x) {
    return x <= 0.502 ? x * (x * (1.5101 * x - 0.3422) + 0.0941) : x * (x * (3.7487 - 1.3267 * x) - 1.6008) + 0.1787;
}

double Harder(double x) {
    if (x <= 0.5) return x * (x * (2.9941 * x + 0.3343) + 0.0833);
    // The lower branch turned by half a circle about the middle, 1 - Harder(1 - x): 0.25 gives
    // about 0.0885 and 0.75 about 0.9115.
    return (1 - x) * (1 - x) * (-2.9941 * (1 - x) - 0.3343) + 0.0833 * x + 0.9167;
}

// A flatter line, eased back into black and white over the outer fifths.
double Softened(double x, int32_t strength) {
    // Rises from 0 at distance 0 to 1 at distance 1. For x = 0.1 the distance is 0.5 and the
    // result 1/9, so 8/9 of the flat tone remains. This easing does not depend on the strength.
    const auto ease = [](double distance) {
        const double share = 2 * std::asin(distance) / std::numbers::pi;
        return share * share;
    };
    const double target = x < NEARLY_BLACK ? 0 : x > NEARLY_WHITE ? 1 : 0.5 * x + 0.251;
    const double flat = Towards(x, target, strength);
    if (x > NEARLY_BLACK && x < 0.2) return flat * (1 - ease(1 - 5 * x));
    if (x > 0.8 && x < NEARLY_WHITE) return ease(5 * x - 4) + flat * (1 - ease(5 * x - 4));
    return flat;
}

double LighterShadow(double x) {
    return ((0.9631 * x - 1.8606) * x + 1.8977) * x;
}

double DeeperShadow(double x) {
    return ((1.8544 - 0.9551 * x) * x + 0.1006) * x;
}

double LighterHighlight(double x) {
    return x <= 0.6349 ? x * (x * (0.9372 - 1.0175 * x) + 1.1909) : x * (x * (4.3528 * x - 11.956) + 11.02) - 2.4163;
}

double DeeperHighlight(double x) {
    return x <= 0.6349 ? x * (x * (0.9806 * x - 0.8906) + 0.8059) : x * (x * (16.601 - 6.2314 * x) - 12.807) + 3.4372;
}

double LessDense(double x) {
    return x * (x * (0.3291 - 0.0824 * x) + 0.0303) + 0.7232;
}

void AdjustBrightness(GrayToneCurve& curve, int32_t strength) {
    for (double& x : curve) x = Limited(Towards(x, strength > 0 ? Brighter(x) : Darker(x), strength));
}

void AdjustContrast(GrayToneCurve& curve, int32_t strength) {
    for (double& x : curve) x = Limited(strength > 0 ? Towards(x, Harder(x), strength) : Softened(x, strength));
}

void AdjustShadows(GrayToneCurve& curve, int32_t strength) {
    // Taking everything before the first lighter tone as shadow relies on tones that do not fall
    // from level to level.
    const auto end = std::ranges::find_if(curve, [](double tone) { return tone >= SHADOW_END; });
    for (double& tone : std::span(curve.begin(), end)) {
        // The shadow range is stretched to 0 to 1 for the polynomials. Both give nearly 1 at its
        // end, so the curve joins the untouched tones without a visible step.
        const double x = tone / SHADOW_END;
        tone = Limited(Towards(x, strength > 0 ? LighterShadow(x) : DeeperShadow(x), strength)) * SHADOW_END;
    }
}

// White alone does not count as a highlight.
void AdjustHighlights(GrayToneCurve& curve, int32_t strength) {
    const auto white = curve.end() - 1;
    const auto start = std::find_if(curve.begin(), white, [](double tone) { return tone > HIGHLIGHT_START; });
    if (start == white) return;
    // White was left out of the search but is adjusted along with the rest once another highlight
    // exists.
    for (double& tone : std::span(start, curve.end())) {
        const double x = (tone - HIGHLIGHT_START) / HIGHLIGHT_RANGE;
        const double target = strength > 0 ? LighterHighlight(x) : DeeperHighlight(x);
        tone = Limited(Towards(x, target, strength)) * HIGHLIGHT_RANGE + HIGHLIGHT_START;
    }
}

void ReduceDensity(GrayToneCurve& curve, int32_t strength) {
    // The target for black is 0.7232, so a strength of -50 lifts black that far and -25 half as
    // far, while white stays in place.
    for (double& x : curve) x = Limited(Towards(x, LessDense(x), strength, FULL_DENSITY_REDUCTION));
}

void ToneWhite(GrayToneCurve& curve) {
    for (double& tone : curve) tone *= TONED_WHITE;
}

void AdjustGamma(GrayToneCurve& curve, int32_t gamma, int32_t table_gamma) {
    for (double& tone : curve) {
        // Raises the tone to the power gamma / table_gamma; at twice the table's gamma, 0.5
        // becomes 0.25. Black is passed over because its logarithm is infinite and, times a gamma
        // of 0, would give no number.
        if (tone > NEARLY_BLACK) tone = std::min(1.0, std::exp(std::log(tone) * gamma / table_gamma));
    }
}

}  // namespace

GrayToneCurve NeutralGrayToneCurve() {
    GrayToneCurve curve;
    for (size_t level = 0; level < curve.size(); ++level) curve[level] = static_cast<double>(level) / 255;
    return curve;
}

GrayToneCurve BuildGrayToneCurve(const NqmAbwpAdj& adjust, int32_t table_gamma) {
    GrayToneCurve curve = NeutralGrayToneCurve();
    if (adjust.mono_brightness != 0) AdjustBrightness(curve, adjust.mono_brightness);
    // The test for 0 matters here: AdjustContrast would send it to Softened, which eases the outer
    // fifths at any strength.
    if (adjust.mono_contrast != 0) AdjustContrast(curve, adjust.mono_contrast);
    if (adjust.shadow_tonality != 0) AdjustShadows(curve, adjust.shadow_tonality);
    if (adjust.highlight_tonality != 0) AdjustHighlights(curve, adjust.highlight_tonality);
    if (adjust.max_od < 0) ReduceDensity(curve, adjust.max_od);
    if (adjust.highlight_point == 1) ToneWhite(curve);
    if (adjust.mono_gamma != table_gamma) AdjustGamma(curve, adjust.mono_gamma, table_gamma);
    return curve;
}

}  // namespace kova::halftone
