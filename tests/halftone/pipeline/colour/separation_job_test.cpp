// The options of colour separation, as a caller of the engine sets them.
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "samples/halftone/colour_set_builder.h"
#include "tests/support/nqm_rig.h"

namespace kova::halftone {
namespace {

using namespace samples;
using test::NqmRig;
using test::Planes;
using test::TestImage;
using Values = std::vector<int>;

constexpr int32_t WITH_EXTRA_INK = 34;  // cyan, magenta, yellow, black, extra
constexpr int32_t WITH_CLEAR_INK = 35;  // the same, then clear

// A colour set whose table is `corner(high channels, ink)` at its corners and linear between them.
template <typename Corner>
Resource CornerColourSet(int32_t ink_set_id, int dimension, Corner corner, int double_gamma = 100) {
    const InkSetList ink_set = *CreateInkSetList(ink_set_id, 2);
    samples::InkTable<uint8_t> table{.dimension = dimension, .levels = {0, 255}};
    table.ink_codes.assign(ink_set.lut_order.Codes().begin(), ink_set.lut_order.Codes().end());
    // The bits of `node` say which channels are at 255; node 0 has every channel at 0. Values are
    // appended node by node with the inks innermost.
    for (int node = 0; node < 1 << dimension; ++node) {
        for (int ink = 0; ink < ink_set.GetInkCount(); ++ink) table.values.push_back(corner(node, ink));
    }
    // A double gamma of 100 keeps ink values proportional to amounts; other values bend the curve.
    return ColourSetBuilder().Grid(table).DoubleGamma(double_gamma).Gamma().Build();
}

Resource UniformColourSet(int32_t ink_set_id, int dimension, const Values& inks) {
    return CornerColourSet(ink_set_id, dimension, [&](int, int ink) { return inks[ink]; });
}

// Starts from the sample resources, leaves a single default mode, and puts the given colour set
// where that mode looks it up, even when the set is for CMYK. The dot description is rewritten as
// well, since it has to cover every ink of the chosen ink set. The ink set id must exist, because
// the list is used unchecked.
HalftoneResources PrinterWith(int32_t ink_set_id, Resource colour_set) {
    HalftoneResources printer = SampleHalftoneResources();
    printer.modes = {{}};
    printer.resources[SAMPLE_RGB_COLOUR_SET] = std::move(colour_set);
    const InkSetList ink_set = *CreateInkSetList(ink_set_id, 2);
    std::vector<InkDots> dots;
    for (const int ink : ink_set.inks.Codes()) dots.push_back({ink, MakeDotModel(2)});
    printer.resources[printer.modes[0].dots] = WriteDotDescription(dots);
    return printer;
}

// Lines of stripes, each two pixels wide.
TestImage Stripes(const std::vector<Values>& colours, const Values& attributes = {}) {
    // The first colour decides the channel count, so all stripes need the same number of channels.
    // Attributes are either left out or given once per stripe.
    TestImage image{2 * static_cast<int>(colours.size()), 2, static_cast<int>(colours[0].size())};
    for (int pixel = 0; pixel < image.width * image.height; ++pixel) {
        // With three stripes a line is six pixels wide, so pixel 5 belongs to stripe 2 and pixel
        // 7, on the second line, to stripe 0.
        const size_t stripe = pixel % image.width / 2;
        image.samples.insert(image.samples.end(), colours[stripe].begin(), colours[stripe].end());
        if (!attributes.empty()) image.attributes.push_back(attributes[stripe]);
    }
    return image;
}

Values InksAt(const Planes& planes, int pixel) {
    Values inks;
    for (const Values& plane : planes) inks.push_back(plane[pixel]);
    return inks;
}

Values InksOfStripe(const Planes& planes, int stripe) {
    return InksAt(planes, 2 * stripe);
}

size_t DistinctValues(const Values& plane) {
    return std::set(plane.begin(), plane.end()).size();
}

TEST(SeparationJob, ThresholdRemovesTheDitherOfALightInkAndOfNoOther) {
    for (const auto& job : {std::pair{3, 0}, {4, 0}, {4, 1}}) {
        const int channels = job.first;
        const int32_t blank = job.second;
        // Runs one flat image through a fresh rig. Options passed with Set need the instance from
        // Create and are given before Start. The threshold fills the first ink's slot and leaves
        // the other slots zero.
        const auto convert = [&](int darkness, int32_t threshold) {
            const TestImage image =
                TestImage::Flat(200, 8, Values(channels, channels == 3 ? 255 - darkness : darkness));
            const HalftoneMode mode{.intent_type = channels == 3 ? SAMPLE_INTENT_RGB : SAMPLE_INTENT_CMYK};
            NqmRig rig(SampleHalftoneResources(), image.Describe(channels), test::HalftoneOf(mode));
            EXPECT_EQ(rig.Create(), 0);
            EXPECT_EQ(rig.Set(NQM_THRESHOLD_LEVELS, std::array<int32_t, NQM_INK_SLOTS>{threshold}), 0);
            EXPECT_EQ(rig.Set(NQM_BLANK_OPTION, blank), 0);
            EXPECT_EQ(rig.Start(), 0);
            return rig.Convert(image);
        };
        Planes expected = convert(59, 0);
        const Planes corrected = convert(59, 60);
        // A darkness of 59 lies just below the threshold of 60, while 150 further down lies above
        // it and must come out unchanged.
        ASSERT_GT(DistinctValues(expected[0]), 1u);
        EXPECT_EQ(DistinctValues(corrected[0]), 1u);
        EXPECT_NEAR(corrected[0][0], expected[0][0], 3);
        // With the first plane replaced, the comparison proves that the other inks kept their
        // dither exactly.
        expected[0] = corrected[0];
        EXPECT_EQ(corrected, expected);

        EXPECT_EQ(convert(150, 60), convert(150, 0));
    }
}

TEST(SeparationJob, BlankOptionKeepsTheClearInkOffUnprintedPixels) {
    // The uniform table prints these inks even for an empty pixel, so a zero for the clear ink can
    // come from the blank option alone.
    const Values inks{1, 2, 3, 4, 5, 6}, cleared{1, 2, 3, 4, 5, 0};
    const HalftoneResources printer = PrinterWith(WITH_CLEAR_INK, UniformColourSet(WITH_CLEAR_INK, 4, inks));
    // The first stripe is empty, the second has the slightest black, and the third is empty but
    // carries attribute 0x10, which keeps its clear ink.
    const TestImage image = Stripes({{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}}, {0, 0, 0x10});

    for (const auto& [blank, threshold] : {std::pair{0, 0}, {1, 0}, {1, 40}}) {
        NqmRig rig(printer, image.Describe(INPUT_TYPE_CMYK), test::HalftoneOf({}, WITH_CLEAR_INK));
        ASSERT_EQ(rig.Create(), 0);
        ASSERT_EQ(rig.Set(NQM_BLANK_OPTION, int32_t{blank}), 0);
        ASSERT_EQ(rig.Set(NQM_THRESHOLD_LEVELS, std::array<int32_t, NQM_INK_SLOTS>{threshold}), 0);
        ASSERT_EQ(rig.Start(), 0);
        const Planes planes = rig.Convert(image);
        EXPECT_EQ(InksOfStripe(planes, 0), blank ? cleared : inks);
        EXPECT_EQ(InksOfStripe(planes, 1), inks);
        EXPECT_EQ(InksOfStripe(planes, 2), inks);
    }
}

TEST(SeparationJob, ExtraInkFillsWhatTheOthersLeaveAndRatiosScaleDarkColours) {
    // Rates and ink levels are fixed-point numbers in which 4096 is 1.
    constexpr int32_t ONE = 4096;
    // The table's own 77 for the extra ink shows up in none of the results: the ink is calculated
    // or left out.
    const HalftoneResources printer =
        PrinterWith(WITH_EXTRA_INK, UniformColourSet(WITH_EXTRA_INK, 3, {40, 20, 0, 100, 77}));
    const TestImage image = Stripes({{255, 0, 0}, {0, 90, 0}});

    // 200 less all the cyan and magenta, and 30 of the black.
    ExtraInkCalcValue calc{.w_max = 200 * ONE, .rate = 1};
    calc.reduction_rate.fill(ONE);
    calc.reduction_w_min.fill(255 * ONE);
    // Each ink counts up to its own maximum: 40 and 20 count in full, black counts 30 of its 100,
    // and 200 - 40 - 20 - 30 = 110.
    calc.reduction_w_min[3] = 30 * ONE;

    // Up to a brightness of 100: half of each colour, and one and a half of the extra ink.
    ByteWriter ratios(ByteOrder::Little);
    ratios.U8(2).U16(256).U8(2).U8(12);
    for (int entry = 0; entry < 2 * 256; ++entry) ratios.U16(entry < 256 ? ONE / 2 : ONE * 3 / 2);
    // The value points into the buffer of `ratios`, which therefore has to stay alive and
    // unchanged while the rigs use it.
    const InkReductionValue reduction{3, {}, {100, 0, 0, 0}, 0, 1, ratios.View().data()};

    const struct {
        int32_t type;
        Values bright, dark;
    } cases[] = {
        {0, {0, 0, 0, 0, 110}, {0, 0, 0, 0, 165}},
        {1, {40, 20, 0, 100, 0}, {20, 10, 0, 50, 0}},
        {2, {40, 20, 0, 100, 110}, {20, 10, 0, 50, 165}},
    };
    for (const auto& [type, bright, dark] : cases) {
        NqmRig rig(printer, image.Describe(INPUT_TYPE_RGB), test::HalftoneOf({}, WITH_EXTRA_INK));
        ASSERT_EQ(rig.Create(), 0);
        ASSERT_EQ(rig.Set(NQM_LUT_ADJUST_W_PRINT_OUTPUT, ExtraInkOutputValue{type}), 0);
        ASSERT_EQ(rig.Set(NQM_LUT_ADJUST_W_PRINT_CALC_W, calc), 0);
        ASSERT_EQ(rig.Set(NQM_LUT_ADJUST_W_PRINT_REDUCTION_INK, reduction), 0);
        ASSERT_EQ(rig.Start(), 0);
        const Planes planes = rig.Convert(image);
        EXPECT_EQ(InksOfStripe(planes, 0), bright);
        EXPECT_EQ(InksOfStripe(planes, 1), dark);
    }
}

TEST(SeparationJob, AttributesChooseTheSecondGroupsTableOrDirectInks) {
    // The record holds two entries of four inks, 11 to 14 and 21 to 24, behind a header of four
    // bytes.
    constexpr uint8_t DIRECT_INKS[] = {4, 0, 2, 0, 11, 12, 13, 14, 21, 22, 23, 24};
    const Values first{1, 2, 3, 4}, second{5, 6, 7, 8};
    for (const int channels : {3, 4}) {
        HalftoneResources printer =
            PrinterWith(SAMPLE_INK_SET_FOUR, UniformColourSet(SAMPLE_INK_SET_FOUR, channels, first));
        // The second mode shares the default settings except for its intent type and colour set.
        // The rig's intchg_intent_type below names that type and so ties the second group to this
        // mode.
        printer.modes.push_back({.intent_type = 1, .colour_set = 90});
        printer.resources[90] = UniformColourSet(SAMPLE_INK_SET_FOUR, channels, second);
        Values colour(channels, 200);
        colour.back() = 1;
        // Every stripe has the same colour, so differences between them come from the attributes.
        // 1 and 5 select the second group, 0 and 2 the first, and 5 turns to the direct inks once
        // a record is given.
        const TestImage image = Stripes(std::vector(4, colour), {0, 1, 2, 5});

        for (const uint8_t* direct_inks : std::initializer_list<const uint8_t*>{nullptr, DIRECT_INKS}) {
            NqmRig rig(printer, image.Describe(channels), test::HalftoneOf({}));
            rig.option.intchg_intent_type = 1;
            rig.option.user_spec_color = direct_inks;
            // Options in the option structure are in place before Start, and no separate Create is
            // needed as it is for Set.
            ASSERT_EQ(rig.Start(), 0);
            const Planes planes = rig.Convert(image);
            EXPECT_EQ(InksOfStripe(planes, 0), first);
            EXPECT_EQ(InksOfStripe(planes, 1), second);
            EXPECT_EQ(InksOfStripe(planes, 2), first);
            EXPECT_EQ(InksOfStripe(planes, 3), (direct_inks ? Values{21, 22, 23, 24} : second));
        }
    }
}

TEST(SeparationJob, HalfScaleAveragesAnEdgeInValuesOrAmountsOrPrintsItAsOneBlackDot) {
    // Full ink for black and none for the other corners, which makes the edge a step between 255
    // and 0 in each ink.
    const auto black_takes_all = [](int high_channels, int) { return high_channels == 0 ? 255 : 0; };
    const HalftoneResources printer =
        PrinterWith(SAMPLE_INK_SET_FOUR, CornerColourSet(SAMPLE_INK_SET_FOUR, 3, black_takes_all, 250));
    const TestImage edge{2, 1, 3, 1, {0, 0, 0, 255, 255, 255}};
    // The two pixels become one. The member pointer chooses the stage to look at: Convert yields
    // ink values and Halftone yields dots.
    const auto run = [&](int32_t kind, int32_t value, Planes (NqmRig::*process)(const TestImage&)) {
        NqmRig rig(printer, edge.Describe(INPUT_TYPE_RGB), test::HalftoneOf({}, SAMPLE_INK_SET_FOUR, HALF_SCALE));
        EXPECT_EQ(rig.Create(), 0);
        EXPECT_EQ(rig.Set(kind, value), 0);
        EXPECT_EQ(rig.Start(), 0);
        return InksAt((rig.*process)(edge), 0);
    };
    // The plain mean of 255 and 0, cut down to 127.
    EXPECT_EQ(run(NQM_HALF_SCALE_OPTION, 0, &NqmRig::Convert), Values(4, 127));
    // Half the amount is where x / (1 + 1.5 (1 - x)^2) = 1/2: at x = 0.6126.
    EXPECT_EQ(run(NQM_HALF_SCALE_OPTION, 1, &NqmRig::Convert), Values(4, 156));
    // The black and white fix puts the whole edge into the black ink, where a mean would have
    // spread it over all four.
    EXPECT_EQ(run(NQM_BLACK_WHITE_FIX, 3, &NqmRig::Halftone), (Values{0, 0, 0, 2}));
}

TEST(SeparationJob, DitherScattersAroundTheInterpolatedColourWhichAdjustmentsMove) {
    const uint8_t colour[] = {180, 101, 62};
    const TestImage image = TestImage::Flat(256, 32, Values(colour, colour + 3));
    // Returns the cyan value of a single converted colour, after checking that the dithered image
    // averages to the same value in each ink. The colour query needs the started instance.
    const auto cyan = [&](const NqmColorAdj& adjust) {
        NqmRig rig(SampleHalftoneResources(), image.Describe(INPUT_TYPE_RGB), test::HalftoneOf({}));
        rig.option.color_adj = adjust;
        EXPECT_EQ(rig.Start(), 0);
        std::array<uint8_t, 4> inks{};
        EXPECT_EQ(NQM_GetColorConvertData(rig.instance, colour, inks.data(), &rig.image), 0);
        const Planes planes = rig.Convert(image);
        for (size_t ink = 0; ink < inks.size(); ++ink) {
            // Averaging 256 * 32 = 8192 pixels evens out the dither, so a lasting offset of a
            // whole level would exceed the tolerance.
            EXPECT_NEAR(std::accumulate(planes[ink].begin(), planes[ink].end(), 0.0) / planes[ink].size(), inks[ink],
                        0.75);
        }
        return inks[0];
    };
    const int neutral = cyan({});
    for (const NqmColorAdj& lighter : std::initializer_list<NqmColorAdj>{
             {.gamma = 150}, {.brightness = 20}, {.contrast = 30}, {.saturation = 30}, {.r_strength = 25}}) {
        // Each adjustment alone has to lower cyan by more than 10 levels, well beyond what
        // rounding could cause.
        EXPECT_LT(cyan(lighter), neutral - 10);
    }
}

template <typename Value>
void ExpectPlausible(const samples::InkTable<Value>& table, bool paper_is_first, int full_ink) {
    const size_t inks = table.ink_codes.size();
    const std::span values(table.values);
    const auto sum = [](auto node) { return std::accumulate(node.begin(), node.end(), 0); };
    for (size_t at = 0; at < values.size(); at += inks) {
        // The limit is given for inks that go up to 255; with a full ink of 0xFF00 it grows by a
        // factor of 256.
        ASSERT_LE(sum(values.subspan(at, inks)), SAMPLE_INK_LIMIT * full_ink / 255);
    }
    EXPECT_EQ(sum(paper_is_first ? values.first(inks) : values.last(inks)), 0);
    // Reads black as the last ink of the node, so the tables must list it last.
    EXPECT_EQ((paper_is_first ? values.last(inks) : values.first(inks)).back(), full_ink) << "black";
}

TEST(SampleSeparation, LeavesPaperBlankPrintsFullBlackAndKeepsTheInkLimit) {
    for (const SampleInks inks : {SampleInks::Four, SampleInks::Six}) {
        ExpectPlausible(RgbSeparationTable(inks), false, 255);
        ExpectPlausible(CmykSeparationTable(inks), true, 255);
        ExpectPlausible(GrayAxisTable(inks), false, 255);
        ExpectPlausible(GrayInkTable(inks), false, 0xFF00);
    }
    ExpectPlausible(MonochromeTable(), false, 255);
}

}  // namespace
}  // namespace kova::halftone
