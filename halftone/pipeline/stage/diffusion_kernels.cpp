#include "halftone/pipeline/stage/diffusion_kernels.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "halftone/pipeline/stage/screen_kernels.h"

namespace kova::halftone {
namespace {

constexpr int32_t FULL_LEVEL = 16320;
constexpr int32_t MIDDLE_LEVEL = 8192;
constexpr int32_t LEVELS_PER_AMOUNT = 4;
constexpr int32_t LEAST_DIFFUSED_AMOUNT = 8;

// The largest distance from the end of the scale in each minority class.
constexpr int32_t MINORITY_FAR_DISTANCE = 576;
constexpr int32_t MINORITY_NEAR_DISTANCE = 320;
constexpr int32_t MINORITY_NEAREST_DISTANCE = 128;

// A threshold curve gives the sum above which a pixel gets a dot. Both its axes count steps of CURVE_STEP levels.
constexpr int32_t CURVE_STEP = 64;
constexpr int32_t LAST_CURVE_INDEX = 255;
using CurvePoints = std::array<int32_t, 12>;
constexpr CurvePoints CURVE_BREAKS = {0, 1, 16, 126, 127, 160, 192, 200, 224, 245, 254, LAST_CURVE_INDEX};
constexpr CurvePoints PLAIN_CURVE = {255, 0, 16, 159, 160, 203, 245, 255, 199, 214, 239, 0};
constexpr CurvePoints SCREEN_DOT_CURVE = {-255, -255, -255, -255, -255, -255, -127, -95, 0, 0, 0, 0};

constexpr int32_t ThresholdAt(const CurvePoints& points, int32_t index) {
    size_t right = 1;
    while (CURVE_BREAKS[right] < index) ++right;
    const int32_t to_left = index - CURVE_BREAKS[right - 1];
    const int32_t to_right = CURVE_BREAKS[right] - index;
    const int32_t length = to_left + to_right;
    const int32_t sum = points[right - 1] * to_right + points[right] * to_left;
    return (sum > 0 ? sum + length / 2 : sum - length / 2) / length * CURVE_STEP;
}

struct DiffusionCurves {
    std::array<int32_t, LAST_CURVE_INDEX + 1> plain;
    std::array<int32_t, LAST_CURVE_INDEX + 1> screen_dot;  // where the screen calls for the diffused dot
};

constexpr DiffusionCurves BuildDiffusionCurves() {
    DiffusionCurves curves{};
    for (int32_t index = 0; index <= LAST_CURVE_INDEX; ++index) {
        curves.plain[index] = ThresholdAt(PLAIN_CURVE, index);
        curves.screen_dot[index] = ThresholdAt(SCREEN_DOT_CURVE, index);
    }
    return curves;
}

constexpr DiffusionCurves CURVES = BuildDiffusionCurves();

PixelClass ClassOf(int32_t level, bool dot) {
    const bool light = level < MIDDLE_LEVEL;
    // Sizes are rounded one by one, so their sum can pass full coverage and the distance turn negative.
    const int32_t distance = light ? level : FULL_LEVEL - level;
    if (distance <= 0) return PixelClass::Extreme;
    if (distance > MINORITY_FAR_DISTANCE) return PixelClass::Plain;
    if (dot != light) return PixelClass::Majority;
    if (distance > MINORITY_NEAR_DISTANCE) return PixelClass::MinorityFar;
    return distance > MINORITY_NEAREST_DISTANCE ? PixelClass::MinorityNear : PixelClass::MinorityNearest;
}

DiffusionLevel MakeLevel(ErrorDiffusionKernel kernel, int32_t amount, bool follows_screen) {
    DiffusionLevel entry{.level = amount < LEAST_DIFFUSED_AMOUNT ? 0 : amount * LEVELS_PER_AMOUNT};
    entry.pixel_class = {ClassOf(entry.level, false), ClassOf(entry.level, true)};
    const int32_t index = std::min((entry.level + CURVE_STEP / 2) / CURVE_STEP, LAST_CURVE_INDEX);
    const int diffused_code = kernel.level_mode + 1;
    for (int called = 0; called <= DOT_SIZES<2>; ++called) {
        const int screen_code = follows_screen ? called : 0;
        const auto& curve = screen_code == diffused_code ? CURVES.screen_dot : CURVES.plain;
        entry.code[called] = static_cast<uint8_t>(std::max(screen_code, diffused_code));
        entry.least_sum[called] = screen_code > diffused_code ? std::numeric_limits<int32_t>::min() : curve[index] + 1;
    }
    return entry;
}

// Each term is floored on its own: multiplying first would move dots.
template <int ThirtySeconds>
uint32_t Share(int32_t error) {
    int32_t share = 0;
    if constexpr (ThirtySeconds & 8) share += error >> 2;
    if constexpr (ThirtySeconds & 4) share += error >> 3;
    if constexpr (ThirtySeconds & 2) share += error >> 4;
    if constexpr (ThirtySeconds & 1) share += error >> 5;
    return static_cast<uint32_t>(share);
}

// One error row serves two lines: left of the pixel it holds the next line's error, right of it the current line's.
// The entries around the pixel, where the two overlap, are kept here instead. The entries right of a run are never
// consumed and grow from line to line, so all sums wrap.
class ErrorWindow {
public:
    explicit ErrorWindow(int32_t* first_pixel)
        : m_Row(reinterpret_cast<uint32_t*>(first_pixel)), m_Carried(m_Row[0]), m_CarriedRight(m_Row[1]) {}

    int32_t SumWith(int32_t level) const { return static_cast<int32_t>(m_Carried + level); }

    // Shares out the pixel's error and moves on to the next pixel.
    template <DiffusionFilter Filter, PixelClass Class>
    void Spread(int32_t error) {
        constexpr ErrorShares SHARES = SharesOf(Filter, Class);
        m_Carried = m_CarriedRight + Share<SHARES.OnCurrentLine(1)>(error);
        m_CarriedRight = m_Row[2] + Share<SHARES.OnCurrentLine(2)>(error);
        m_Row[-3] = m_Below[0] + Share<SHARES.OnNextLine(-3)>(error);
        m_Below = {m_Below[1] + Share<SHARES.OnNextLine(-2)>(error), m_Below[2] + Share<SHARES.OnNextLine(-1)>(error),
                   m_Below[3] + Share<SHARES.OnNextLine(0)>(error), Share<SHARES.OnNextLine(1)>(error)};
        SpreadFar<Filter, Class, 3>(error);
        ++m_Row;
    }

    // What would land right of the last pixel is dropped.
    void Finish() { std::copy_n(m_Below.begin(), 3, m_Row - 3); }

private:
    template <DiffusionFilter Filter, PixelClass Class, int Distance>
    void SpreadFar(int32_t error) {
        constexpr int RIGHT = SharesOf(Filter, Class).OnCurrentLine(Distance);
        constexpr int LEFT = SharesOf(Filter, Class).OnNextLine(-Distance - 1);
        if constexpr (RIGHT != 0) m_Row[Distance] += Share<RIGHT>(error);
        if constexpr (LEFT != 0) m_Row[-Distance - 1] += Share<LEFT>(error);
        if constexpr (Distance < DIFFUSION_REACH) SpreadFar<Filter, Class, Distance + 1>(error);
    }

    uint32_t* m_Row;                    // at the pixel, x
    uint32_t m_Carried;                 // the current line at x
    uint32_t m_CarriedRight;            // and at x + 1
    std::array<uint32_t, 4> m_Below{};  // the next line from x - 3 to x
};

template <DiffusionFilter Filter>
void SpreadNearEnd(PixelClass pixel_class, int32_t error, ErrorWindow& window) {
    using enum PixelClass;
    if (pixel_class == Majority) return window.Spread<Filter, Majority>(error);
    if (pixel_class == MinorityFar) return window.Spread<Filter, MinorityFar>(error);
    if (pixel_class == MinorityNear) return window.Spread<Filter, MinorityNear>(error);
    window.Spread<Filter, MinorityNearest>(error);
}

// Returns the pixel's dot code.
template <DiffusionFilter Filter>
uint32_t DiffusePixel(const DiffusionLevel& entry, uint32_t screen_code, ErrorWindow& window) {
    const int32_t sum = window.SumWith(entry.level);
    const bool dot = sum >= entry.least_sum[screen_code];
    // A mask in place of a branch, which could not be predicted.
    const uint32_t dot_mask = 0u - dot;
    const auto error = static_cast<int32_t>(sum - (dot_mask & FULL_LEVEL));

    // These two classes do not depend on the dot, so the processor need not wait for it to choose its way.
    if (entry.pixel_class[0] == PixelClass::Plain) [[likely]] {
        window.Spread<Filter, PixelClass::Plain>(error);
    } else if (entry.pixel_class[0] == PixelClass::Extreme) {
        window.Spread<Filter, PixelClass::Extreme>(error);
    } else {
        SpreadNearEnd<Filter>(entry.pixel_class[dot], error, window);
    }
    return entry.code[screen_code] & dot_mask;
}

// Replaces the screen's codes in the row by the diffused ones.
template <DiffusionFilter Filter, int Bits>
[[gnu::flatten]] void DiffuseRow(const DiffusionLevels& levels, const HalftoneRow& row, int32_t* errors) {
    constexpr int PER_BYTE = PIXELS_PER_BYTE<Bits>;
    const uint8_t* ink = static_cast<const uint8_t*>(row.ink) + row.first;
    uint8_t* dots = row.dots + row.first / PER_BYTE;
    ErrorWindow window(errors + row.first);

    const auto diffuse_byte = [&](int skipped, int count) {
        uint32_t screen_codes = uint32_t{*dots} << (24 + skipped * Bits);
        uint32_t codes = 0;
#pragma GCC unroll 4
        for (int i = 0; i < count; ++i, screen_codes <<= Bits)
            codes = codes << Bits | DiffusePixel<Filter>(levels[*ink++], screen_codes >> (32 - Bits), window);
        *dots++ = static_cast<uint8_t>(codes << ((PER_BYTE - skipped - count) * Bits));
    };

    const int skipped = row.first % PER_BYTE;
    const int leading = std::min(PER_BYTE - skipped, row.count);
    const int trailing = (row.count - leading) % PER_BYTE;
    diffuse_byte(skipped, leading);
    for (int bytes = (row.count - leading) / PER_BYTE; bytes > 0; --bytes) diffuse_byte(0, PER_BYTE);
    if (trailing > 0) diffuse_byte(0, trailing);
    window.Finish();
}

template <int Bits>
auto SelectRowFunction(DiffusionFilter filter) {
    using enum DiffusionFilter;
    constexpr std::array FUNCTIONS = {&DiffuseRow<Even6, Bits>, &DiffuseRow<Even5, Bits>, &DiffuseRow<H2, Bits>,
                                      &DiffuseRow<H4, Bits>, &DiffuseRow<V2, Bits>};
    return FUNCTIONS[static_cast<size_t>(filter)];
}

}  // namespace

void BuildDiffusionLevels(ErrorDiffusionKernel kernel, LevelTable table, DiffusionLevels& levels) {
    for (size_t value = 0; value < levels.size(); ++value) {
        const bool follows_screen = kernel.bits == 1 || value != 0;
        levels[value] = MakeLevel(kernel, table.levels[value][kernel.level_mode], follows_screen);
    }
}

void RunDiffusionKernel(ErrorDiffusionKernel kernel, const DiffusionLevels& levels, const HalftoneRow& row,
                        int32_t* errors) {
    if (row.count == 0) return;
    // What the screen calls for does not depend on the error, so the screen kernel finds it for the whole run first.
    SelectScreenKernel(sizeof(uint8_t), kernel.bits, /*full_range=*/true)(row);
    const auto diffuse = kernel.bits == 1 ? SelectRowFunction<1>(kernel.filter) : SelectRowFunction<2>(kernel.filter);
    diffuse(levels, row, errors);
}

}  // namespace kova::halftone
