/*
 * Folds brightness, contrast, gamma and channel strength into one lookup curve per input channel.
 * The constructor bends an identity curve by brightness, then by contrast, and adds to this shared
 * tone the channel's strength and the gamma curve's distance from identity, before smoothing the
 * result. Byte tables use curves of 256 entries, word tables finer ones that Map interpolates.
 * Adjust saturates a colour across its channels first and only then sends each channel through its
 * curve.
 */
#include "halftone/pipeline/colour/tone/channel_curves.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "halftone/pipeline/colour/tone/gamma_curve.h"

namespace kova::halftone {
namespace {

using Curve = std::vector<int32_t>;

constexpr int RED = 0, GREEN = 1, BLUE = 2;

// Brightness and contrast steepen a curve to a slope (in percent) and lead it into its ends along cubics. The two
// resolutions differ in their sizes, and in where the cubics are rounded.
struct CoarseScale {
    static constexpr int32_t SIZE = 256;
    static constexpr int32_t MIDDLE = 128;

    // The factor of a cubic that has the slope at `length` from its origin.
    static int64_t CubicFactor(int32_t slope, int32_t length) { return (slope << 16) / (3 * length * length); }
    // The divisor takes out the percent of the slope and the 16 fraction bits of the factor.
    static int64_t Cubic(int64_t x, int64_t factor) { return x * x * x * factor / (100 << 16); }
};

struct FineScale {
    static constexpr int32_t STEPS_PER_LEVEL = 16;
    // Sixteen steps per level and one closing entry make 4081, so entry 4080 stands exactly for
    // level 255.
    static constexpr int32_t SIZE = 255 * STEPS_PER_LEVEL + 1;
    static constexpr int32_t MIDDLE = SIZE / 2;

    static int64_t CubicFactor(int64_t slope, int32_t length) {
        // Dividing by 3/10 of the squared length instead of three times it leaves the factor ten
        // times larger, which is why Cubic divides by 1000 and not by 100.
        return slope * SIZE * SIZE / (length * length * 3 / 10);
    }
    static int64_t Cubic(int64_t x, int64_t factor) { return factor * (x * (x * x / SIZE) / SIZE) / 1000; }
};

// Entry i becomes `function(i, entry)`, kept within the curve's range.
template <typename Function>
Curve Transformed(Curve curve, Function function) {
    // The clamp to the last index means that an entry is never negative and can itself serve as an
    // index into a curve of the same size.
    const int32_t top = static_cast<int32_t>(curve.size()) - 1;
    for (int32_t i = 0; i <= top; ++i)
        curve[i] = static_cast<int32_t>(std::clamp<int64_t>(function(i, curve[i]), 0, top));
    return curve;
}

Curve IdentityCurve(int32_t size) {
    Curve curve(size);
    std::iota(curve.begin(), curve.end(), 0);
    return curve;
}

// The strength must stay within -99 to 99. The accepted range of -50 to 50 gives slopes from 100
// to 200 percent.
int32_t SlopeOf(int32_t strength) {
    return 10000 / (100 - std::abs(strength));
}

template <typename Scale>
Curve BrightnessCurve(int32_t brightness) {
    constexpr int32_t SIZE = Scale::SIZE;
    // Not just a shortcut: at slope 100 the knee would fall on SIZE, and the cubic of length 0
    // would divide by zero.
    if (brightness == 0) return IdentityCurve(SIZE);

    const int32_t slope = SlopeOf(brightness);
    if (brightness > 0) {
        // The knee is where the line from the origin meets a cubic that ends at SIZE with the same
        // slope. On the coarse scale, brightness 50 gives slope 200 and knee 64; there the line
        // reaches 128 and the cubic 129, equal but for rounding.
        const int32_t knee = (300 - slope) * SIZE / (2 * slope);
        const int64_t factor = Scale::CubicFactor(slope, SIZE - knee);
        return Transformed(IdentityCurve(SIZE), [&](int32_t, int64_t x) {
            return x < knee ? x * slope / 100 : Scale::Cubic(x - SIZE, factor) + SIZE;
        });
    }
    // The mirrored case: the cubic rises from 0 and the line runs on to SIZE. Brightness -50 gives
    // slope 200 and a coarse knee of 192.
    const int32_t knee = (slope - 100) * 3 * SIZE / (2 * slope);
    const int64_t factor = Scale::CubicFactor(slope, knee);
    return Transformed(IdentityCurve(SIZE), [&](int32_t, int64_t x) {
        return x < knee ? Scale::Cubic(x, factor) : ((x - SIZE) * slope + 100 * SIZE) / 100;
    });
}

template <typename Scale>
Curve WithContrast(const Curve& curve, int32_t contrast) {
    constexpr int32_t MIDDLE = Scale::MIDDLE;
    const auto line = [](int64_t x, int32_t slope) { return (slope * (x - MIDDLE) + 100 * MIDDLE) / 100; };
    // Lower contrast turns the line about the middle: at -50 the coarse levels 0 and 255 become 64
    // and 191. Zero must come this way too, as its toe would have length 0.
    if (contrast <= 0) return Transformed(curve, [&](int32_t, int64_t x) { return line(x, 100 + contrast); });

    const int32_t slope = SlopeOf(contrast);
    // Contrast 50 on the coarse scale has slope 200, toe 96 and shoulder 160; the line passes
    // through 64 and 192 at these points, where the cubics take over.
    const int32_t toe = (slope - 100) * 3 * MIDDLE / (2 * slope);
    const int32_t shoulder = (slope + 300) * MIDDLE / (2 * slope);
    const int64_t toe_factor = Scale::CubicFactor(slope, toe);
    const int64_t shoulder_factor = Scale::CubicFactor(slope, Scale::SIZE - shoulder);
    const auto steepen = [&](int64_t chooser, int64_t x) {
        if (chooser < toe) return Scale::Cubic(x, toe_factor);
        return chooser < shoulder ? line(x, slope) : Scale::Cubic(x - Scale::SIZE, shoulder_factor) + Scale::SIZE;
    };

    // The input level chooses the piece. Where brightness has moved the values so far that this would reverse tones,
    // the value itself does.
    Curve by_level = Transformed(curve, steepen);
    if (std::ranges::is_sorted(by_level)) return by_level;
    return Transformed(curve, [&](int32_t, int64_t x) { return steepen(x, x); });
}

// A running mean of three, in place: each entry sees its left neighbour already smoothed. Entries at `spared` stay.
void Smooth(Curve& curve, int32_t spared = -1) {
    // The first and last entries are never written, so smoothing leaves both ends of a curve in
    // place.
    for (size_t i = 1; i + 1 < curve.size(); ++i) {
        if (curve[i] != spared) curve[i] = (curve[i - 1] + curve[i] + curve[i + 1]) / 3;
    }
}

Curve CoarseGammaCurve(int32_t gamma, int32_t table_gamma, int32_t unit) {
    // An identity curve makes the gamma term in the constructor vanish.
    if (gamma == GAMMA_OF_TABLE || gamma == table_gamma) return IdentityCurve(CoarseScale::SIZE);
    return Transformed(Curve(CoarseScale::SIZE),
                       [&](int32_t level, int32_t) { return GammaCurve(level, gamma * unit / table_gamma, unit); });
}

Curve FineGammaCurve(Curve coarse) {
    constexpr int32_t STEPS = FineScale::STEPS_PER_LEVEL;
    Smooth(coarse);
    return Transformed(Curve(FineScale::SIZE), [&](int32_t i, int32_t) {
        const int32_t level = i / STEPS;
        // Level 255 has no right neighbour to blend with, so the last entry is its own index.
        // Entry 40 is level 2 with remainder 8, halfway between coarse entries 2 and 3, in
        // sixteenths.
        return level == 255 ? i : coarse[level] * STEPS + (coarse[level + 1] - coarse[level]) * (i % STEPS);
    });
}

// Stretches the distances from the smallest channel. Colours whose smallest is blue take only 80 % of the strength.
RgbLevels Saturate(RgbLevels colour, int32_t saturation, uint32_t top) {
    // On a tie the first channel wins, so blue counts as smallest only when it lies below both
    // others.
    const auto smallest = std::ranges::min_element(colour);
    const uint32_t base = *smallest;
    const uint32_t percent = 100 + (smallest == colour.begin() + BLUE ? saturation * 80 / 100 : saturation);
    // With saturation 50, the colour 100, 60, 40 has blue smallest and stretches by 140 percent to
    // 124, 68, 40. Subtracting the smallest level keeps the unsigned distances from wrapping.
    for (uint32_t& level : colour) level = std::min(top, base + (level - base) * percent / 100);
    return colour;
}

}  // namespace

ChannelCurves::ChannelCurves(const NqmColorAdj& adjust, int32_t table_gamma, LutDepth depth, EngineBuild build)
    : m_Depth(depth), m_Saturation(adjust.saturation) {
    const bool fine = depth == LutDepth::Words;
    const Curve tone =
        fine ? WithContrast<FineScale>(BrightnessCurve<FineScale>(adjust.brightness), adjust.contrast)
             : WithContrast<CoarseScale>(BrightnessCurve<CoarseScale>(adjust.brightness), adjust.contrast);
    Curve gamma = CoarseGammaCurve(adjust.gamma, table_gamma, build.Choose(PER_CENT, PER_MILLE));
    if (fine) gamma = FineGammaCurve(gamma);

    const std::array strengths{adjust.r_strength, adjust.g_strength, adjust.b_strength};
    for (const int channel : {RED, GREEN, BLUE}) {
        const int32_t strength = strengths[channel] * (fine ? FineScale::STEPS_PER_LEVEL : 1);
        // Gamma is read at the input level i and added as a difference, not applied to the output
        // of the tone curve.
        m_Curves[channel] = Transformed(tone, [&](int32_t i, int32_t x) { return x + strength + gamma[i] - i; });
        // On the fine scale, entries at full level are kept so that smoothing does not pull them
        // down. The -1 spares nothing, since clamped entries are never negative.
        Smooth(m_Curves[channel], fine ? FineScale::SIZE - 1 : -1);
    }
}

uint32_t ChannelCurves::Map(int channel, uint32_t level) const {
    const Curve& curve = m_Curves[channel];
    if (m_Depth == LutDepth::Bytes) return curve[level];

    constexpr int32_t LEVELS_PER_ENTRY = 256 / FineScale::STEPS_PER_LEVEL;
    // The top level maps to itself whatever the curve holds, and has no next entry to interpolate
    // towards.
    if (level >= TopValue(m_Depth)) return TopValue(m_Depth);
    const size_t entry = level / LEVELS_PER_ENTRY;
    const int32_t fraction = static_cast<int32_t>(level % LEVELS_PER_ENTRY);
    // Level 100 is entry 6 with fraction 4, a quarter of the way to entry 7. The fraction is
    // signed because neighbouring entries may also fall.
    return curve[entry] * LEVELS_PER_ENTRY + (curve[entry + 1] - curve[entry]) * fraction;
}

RgbLevels ChannelCurves::Adjust(RgbLevels colour) const {
    colour = Saturate(colour, m_Saturation, TopValue(m_Depth));
    return {Map(RED, colour[RED]), Map(GREEN, colour[GREEN]), Map(BLUE, colour[BLUE])};
}

}  // namespace kova::halftone
