// Whole chains against the double-precision reference. Errors are in 8-bit codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "cmm/transform/cmm_transform.h"
#include "samples/icc_profiles.h"
#include "tests/support/cmm_rig.h"
#include "tests/support/icc_reference.h"

namespace kova::cmm {
namespace {

using namespace samples;
using enum CmmQuality;
using test::CmmRig;
using test::ReferenceProfile;
using test::Samples;

constexpr int PIXELS = 1500;

// Measure fills these from every output sample of all pixels together, not channel by channel.
struct Errors {
    double mean = 0;
    double percentile_99 = 0;
    double max = 0;
    double max_above_shadows = 0;  // for results from code 16 on
};

// Compares a converted row with the reference, which takes and returns channels from 0 to 1.
// Errors are scaled by 255 at either depth, so a 16-bit result that is off by 257 counts as 1
// code.
Errors Measure(CmmRig& rig, const ColourFunction& reference, int bits = 8, uint32_t flags = 0) {
    const int inputs = rig.SourceChannels();
    const Samples source = test::TestPixels(PIXELS, inputs, bits);
    const Samples result = rig.Convert(source, bits, flags);
    EXPECT_EQ(rig.Error(), CmmError::None);
    // The failure is already recorded above. Returning early keeps the statistics from reading an
    // empty list.
    if (result.empty()) return {};

    const double top = (1 << bits) - 1;
    std::vector<double> distances;
    Errors errors;
    for (auto pixel = source.begin(); pixel != source.end(); pixel += inputs) {
        UnitColour colour(pixel, pixel + inputs);
        for (double& value : colour) value /= top;
        for (const double expected : reference(colour)) {
            // The number of distances so far is also the index of the next result sample, so the
            // reference must return exactly as many channels as the destination has. Expected
            // values outside 0 to 1 are limited, as no stored sample can hold them.
            distances.push_back(255 * std::abs(result.at(distances.size()) / top - std::clamp(expected, 0.0, 1.0)));
            if (255 * expected >= 16) errors.max_above_shadows = std::max(errors.max_above_shadows, distances.back());
        }
    }
    std::ranges::sort(distances);
    errors.mean = std::reduce(distances.begin(), distances.end()) / distances.size();
    // With 1500 pixels of 3 channels this is entry 4455 of 4500.
    errors.percentile_99 = distances[distances.size() * 99 / 100];
    errors.max = distances.back();
    std::printf("quality %d, %2d bits: mean / 99th percentile / maximum %.2f / %.2f / %.2f\n",
                static_cast<int>(rig.Transform()->quality), bits, errors.mean, errors.percentile_99, errors.max);
    return errors;
}

// Takes a colour from each profile to the next through XYZ, so a profile in the middle is first
// entered and then left again. The profiles are captured by value and parsed once, which lets the
// function outlive the chain it was made from.
ColourFunction Through(const std::vector<IccBytes>& chain, bool absolute = false) {
    return [absolute, profiles = std::vector<ReferenceProfile>(chain.begin(), chain.end())](UnitColour colour) {
        for (size_t i = 0; i + 1 < profiles.size(); ++i) {
            colour = profiles[i].ToXyz(colour);
            // Absolute colorimetry keeps the paper colour: a source white with Y 0.85 stays at
            // 0.85 if the destination white has Y 1.
            for (size_t k = 0; absolute && k < 3; ++k)
                colour[k] *= profiles[i].MediaWhite()[k] / profiles[i + 1].MediaWhite()[k];
            colour = profiles[i + 1].FromXyz(colour);
        }
        return colour;
    };
}

ColourFunction AsLink(const IccBytes& link) {
    return [profile = ReferenceProfile(link)](const UnitColour& colour) { return profile.Link(colour); };
}

const IccBytes STANDARD_RGB = StandardRgbProfile().Build();
const IccBytes WIDE_RGB = WideRgbProfile().Build();

TEST(CalibrationLink, IdentityIsExactBelowTheLastCell) {
    CmmRig rig({CmykLinkProfile([](const UnitColour& inks) { return inks; })}, {High, {CMM_OPTION_PRESERVE_BLACK}});
    // 7 and 31 are odd, so each of the four channels runs through all 256 levels, in a different
    // order.
    Samples source;
    for (int level = 0; level <= 255; ++level)
        source.insert(source.end(), {level, 255 - level, level * 7 % 256, level * 31 % 256});
    const Samples result = rig.Convert(source);
    ASSERT_EQ(result.size(), source.size());
    // In the last cell, levels 248 to 254 come out one higher, so 250 becomes 251, while 247 and
    // 255 return unchanged.
    for (size_t i = 0; i < source.size(); ++i)
        EXPECT_EQ(result[i], source[i] + (source[i] >= 248 && source[i] < 255)) << i;
}

TEST(CalibrationLink, SmoothLinkIsWithinTwoCodes) {
    const IccBytes link = CmykLinkProfile(SmoothInkCorrection);
    for (const CmmQuality quality : {Normal, High, Unsampled, Finest}) {
        CmmRig rig({link}, {quality});
        EXPECT_LE(Measure(rig, AsLink(link)).max, 2);
    }
    // Draft is held to a much looser bound than the other four qualities.
    CmmRig draft({link}, {Draft});
    EXPECT_LE(Measure(draft, AsLink(link)).max, 12);
}

TEST(MatrixChain, IsWithinTwoCodesAndFourInTheShadows) {
    // The slope at 0 is only 0.1, so going back through this curve magnifies an error in the
    // darkest codes tenfold. This is where the wider limit for the shadows matters.
    const IccBytes sampled_curve = SampledCurveTag([](double x) { return 0.1 * x + 0.9 * x * x; }, 1024);
    // Only red and green get the sampled curve. Blue keeps its own, so the channels of one profile
    // need different tables.
    const IccBytes tabulated = WideRgbProfile().Set("rTRC", sampled_curve).Set("gTRC", sampled_curve).Build();
    for (const std::vector<IccBytes>& chain : {std::vector{STANDARD_RGB, WIDE_RGB},
                                               {WIDE_RGB, STANDARD_RGB},
                                               {tabulated, STANDARD_RGB},
                                               {STANDARD_RGB, tabulated}}) {
        for (const auto& [quality, bits] : {std::pair{High, 8}, {Draft, 16}, {Unsampled, 16}}) {
            CmmRig rig(chain, {quality});
            const Errors errors = Measure(rig, Through(chain), bits);
            EXPECT_LE(errors.max_above_shadows, 2);
            EXPECT_LE(errors.max, 4);
        }
    }
}

// Holds a function instead of the profiles themselves, so that starting the program builds only
// the recipes and each test makes its own chain.
struct GridChain {
    const char* name;
    std::function<std::vector<IccBytes>()> profiles;
    RenderingIntent intent = RenderingIntent::RelativeColorimetric;
};

IccBytes Printer(int version = 2) {
    return PrinterProfile({.major_version = version}).Build();
}

// Differs from Printer in black, dot gain and black start, so that CMYK to CMYK is a real
// conversion and not a round trip.
IccBytes OtherPrinter() {
    return PrinterProfile({.major_version = 4, .black_lightness = 10, .dot_gain = 2.0, .black_start = 0.5}).Build();
}

// The names become part of the test names, so they must be unique and made of letters and digits.
// FollowsTheReferenceAtEveryQuality also looks for CmykToRgb by name.
const GridChain GRID_CHAINS[] = {
    {"RgbToCmyk",
     [] {
         return std::vector{STANDARD_RGB, Printer()};
     }},
    {"WideRgbToCmykVersion4",
     [] {
         return std::vector{WIDE_RGB, Printer(4)};
     }},
    {"CmykToRgb",
     [] {
         return std::vector{Printer(), STANDARD_RGB};
     }},
    {"CmykToCmyk",
     [] {
         return std::vector{Printer(), OtherPrinter()};
     }},
    {"XyzPrinterToLabPrinter",
     [] {
         return std::vector{PrinterProfile({.connection_space = "XYZ "}).Build(), OtherPrinter()};
     }},
    {"GrayToCmyk",
     [] {
         return std::vector{GrayProfile().Build(), Printer()};
     }},
    {"LabGrayToRgb",
     [] {
         return std::vector{GrayProfile("Lab ").Build(), STANDARD_RGB};
     }},
    {"RgbToGray",
     [] {
         return std::vector{STANDARD_RGB, GrayProfile().Build()};
     }},
    {"GrayOverCmykToRgb",
     [] {
         // The printer is entered and left again here, so the gray passes through its inks on the
         // way to RGB.
         return std::vector{GrayProfile().Build(), Printer(), WIDE_RGB};
     }},
    {"SoftProof",
     [] {
         return std::vector{STANDARD_RGB, Printer(), STANDARD_RGB};
     }},
    {"FiveProfiles",
     [] {
         return std::vector{STANDARD_RGB, WIDE_RGB, Printer(), WIDE_RGB, OtherPrinter()};
     },
     RenderingIntent::Saturation},
    {"AbsoluteProof",
     [] {
         return std::vector{Printer(), WIDE_RGB};
     },
     RenderingIntent::AbsoluteColorimetric},
    {"AbsoluteMatrices",
     [] {
         // The changed media white makes the absolute result differ from the relative one between
         // two matrix profiles.
         return std::vector{StandardRgbProfile().Set("wtpt", XyzTag(0.8, 0.85, 0.75)).Build(), WIDE_RGB};
     },
     RenderingIntent::AbsoluteColorimetric},
};

class GridAccuracy : public testing::TestWithParam<GridChain> {};

TEST_P(GridAccuracy, FollowsTheReferenceAtEveryQuality) {
    // Limits in 8-bit codes for the mean and the 99th percentile; the maximum is only printed.
    // Rounding to 8 bits alone costs up to 0.5 and about 0.25 on average, so the tight last pair
    // can only be asked of 16-bit results.
    const struct {
        CmmQuality quality;
        int bits;
        double mean;
        double percentile_99;
    } bounds[] = {{Draft, 8, 3, 18},    {Normal, 8, 1.2, 8},    {High, 8, 1, 4},
                  {Finest, 16, 0.5, 4}, {Unsampled, 8, 1, 2.5}, {Unsampled, 16, 0.15, 0.5}};
    const std::vector<IccBytes> chain = GetParam().profiles();
    const ColourFunction reference = Through(chain, GetParam().intent == RenderingIntent::AbsoluteColorimetric);
    for (const auto& bound : bounds) {
        // A CMYK source takes over a million nodes at these two qualities; one chain is enough for that.
        const bool cmyk_source = chain.front()[16] == 'C';
        // Renaming that chain would silently drop the CMYK sources from Draft and Finest.
        if (cmyk_source && (bound.quality == Draft || bound.quality == Finest) &&
            GetParam().name != std::string("CmykToRgb"))
            continue;
        CmmRig rig(chain, {bound.quality, {}, GetParam().intent});
        const Errors errors = Measure(rig, reference, bound.bits);
        EXPECT_LE(errors.mean, bound.mean) << static_cast<int>(bound.quality);
        EXPECT_LE(errors.percentile_99, bound.percentile_99) << static_cast<int>(bound.quality);
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, GridAccuracy, testing::ValuesIn(GRID_CHAINS),
                         [](const auto& test) { return test.param.name; });

// Unsampled is the only quality used here, so the tables and curves of each profile are set
// against the reference directly. The limit of 0.2 codes is finer than 8-bit results could meet,
// hence the 16 bits.
TEST(UnsampledChain, FollowsEveryKindOfTableAndCurve) {
    const CurveFunction bow = [](double x) { return x + 0.3 * x * (1 - x); };
    const auto first_inks = [](int count) {
        return [count](UnitColour inks) {
            inks = SmoothInkCorrection(inks);
            // A larger count is filled up with half of the first corrected ink, and a smaller one
            // keeps the first inks. One gray input thus becomes four channels, the last three
            // equal.
            inks.resize(count, 0.5 * inks[0]);
            return inks;
        };
    };
    // Each input gets another kind of curve: an empty list, which ICC defines as the identity,
    // then a sampled table, a formula, and a line falling from full scale to 0.
    const std::vector mixed_curves = {CurveEntriesTag({}), SampledCurveTag(bow, 33),
                                      CurveFormulaTag(2, {1.5, 0.9, 0.02, 0.05}), CurveEntriesTag({65535, 0})};
    // The first formula is (1.1x - 0.1)^2 and stays at 0 below x = 0.09. The last one switches at
    // x = 0.2 from a straight line to a curve.
    const std::vector formulas = {CurveFormulaTag(1, {2, 1.1, -0.1}), CurveEntriesTag({}),
                                  CurveFormulaTag(4, {2, 0.9, 0, 0.1, 0.2, 0.01, 0.02})};
    const struct {
        const char* name;
        const char* from;
        const char* to;
        IccBytes table;
    } cases[] = {
        {"8-bit table", "CMYK", "CMYK", Lut8Tag({{{5, 5, 5, 5}, 4, SmoothInkCorrection}, bow, bow})},
        {"16-bit table", "3CLR", "6CLR", Lut16Tag({{{7, 7, 7}, 6, first_inks(6)}, bow, bow, 19})},
        {"gray table", "GRAY", "CMYK", Lut16Tag({{{9}, 4, first_inks(4)}})},
        {"table to gray", "CMYK", "GRAY", Lut16Tag({{{5, 5, 5, 5}, 1, first_inks(1)}})},
        {"unequal axes", "CMYK", "Lab ",
         LutAToBTag({4, 3, mixed_curves, {{{3, 5, 4, 6}, 3, first_inks(3)}}, 2, formulas})},
        {"matrix with offsets", "4CLR", "XYZ ",
         LutAToBTag({4,
                     3,
                     {},
                     {{{4, 3, 2, 5}, 3, first_inks(3)}},
                     1,
                     formulas,
                     {0.5, 0.1, 0, 0.2, 0.6, 0, 0, 0.1, 0.7, 0.05, 0, 0.1},
                     formulas})},
        {"identities alone", "RGB ", "RGB ",
         LutAToBTag({.inputs = 3, .outputs = 3, .b_curves = std::vector(3, CurveEntriesTag({}))})},
    };
    // The cases cover growing and shrinking channel counts, axes of unequal length, a matrix with
    // its three offsets, and a table that consists of curves alone with no grid at all.
    for (const auto& [name, from, to, table] : cases) {
        const IccBytes link = IccProfileBuilder("link", from, to, 4).Set("A2B0", table).Build();
        CmmRig rig({link}, {Unsampled});
        EXPECT_LE(Measure(rig, AsLink(link), 16).max, 0.2) << name;
    }
}

TEST(GrayTableProfile, IsInterpolatedBetweenItsFewNodes) {
    const auto ramp = [](const UnitColour& gray) { return UnitColour{gray[0], 1 - gray[0], gray[0] * gray[0]}; };
    // The reference is built from these bytes, so it knows the 17 stored nodes and not the ramp
    // that filled them.
    const IccBytes link = IccProfileBuilder("link", "GRAY", "RGB ").Set("A2B0", Lut16Tag({{{17}, 3, ramp}})).Build();
    for (const auto& [quality, bits] : {std::pair{Draft, 8}, {High, 8}, {High, 16}}) {
        CmmRig rig({link}, {quality});
        EXPECT_LE(Measure(rig, AsLink(link), bits).max, 2);
    }
}

// The curves have to be requested twice, by option when the transform is built and by flag at each
// conversion.
TEST(EndCurves, AreAppliedOutsideTheGridOnlyWithTheConverterFlags) {
    const ClutContent clut = {{9, 9, 9, 9}, 4, SmoothInkCorrection};
    const CurveFunction square = [](double x) { return x * x; };
    const CurveFunction flip = [](double x) { return 1 - x; };
    const auto link = [](const LutContent& table) {
        return IccProfileBuilder("link", "CMYK", "CMYK").Set("A2B0", Lut16Tag(table)).Build();
    };
    const IccBytes curved = link({clut, square, flip, 256});

    // The input tables of an 8-bit source hold bytes, which costs one more code.
    CmmRig rig({curved}, {Normal, {CMM_OPTION_INPUT_CURVES | CMM_OPTION_OUTPUT_CURVES}});
    for (const int bits : {8, 16})
        EXPECT_LE(Measure(rig, AsLink(curved), bits, CMM_CONVERT_INPUT_CURVES | CMM_CONVERT_OUTPUT_CURVES).max, 3);
    // The transform still comes from the profile with both curves, but the reference lacks the
    // output one. Passing only the input flag must therefore leave out the flip.
    EXPECT_LE(Measure(rig, AsLink(link({clut, square, {}, 256})), 8, CMM_CONVERT_INPUT_CURVES).max, 3);
    // Without flags the same transform must match the bare grid, which fails if the curves were
    // folded into the nodes.
    EXPECT_LE(Measure(rig, AsLink(link({clut}))).max, 2);
}

// One profile alone, into and out of the connection space, at 16 bits.
TEST(ConnectionSpace, IsReachedInTheEncodingThatWasAskedFor) {
    // With its red curve missing, the profile is expected to behave as if all three curves were
    // linear, which is what linear_reference spells out.
    const IccBytes linear_rgb = StandardRgbProfile().Remove("rTRC").Build();
    const IccBytes linear_reference = StandardRgbProfile()
                                          .Set("rTRC", CurveEntriesTag({}))
                                          .Set("gTRC", CurveEntriesTag({}))
                                          .Set("bTRC", CurveEntriesTag({}))
                                          .Build();
    const IccBytes gray = GrayProfile().Build();
    const IccBytes printer = PrinterProfile({.input_points = 9}).Build();
    constexpr uint32_t TO = CMM_OPTION_TO_CONNECTION_SPACE, LAB = CMM_OPTION_LAB_CONNECTION;
    // The lab field says which encoding to expect. The printer gives Lab without being asked,
    // whereas the RGB and gray profiles give XYZ unless the Lab option is set.
    const struct {
        const IccBytes& profile;
        const IccBytes& reference;
        uint32_t options;
        bool lab;
    } cases[] = {{STANDARD_RGB, STANDARD_RGB, 0, false},
                 {STANDARD_RGB, STANDARD_RGB, TO, false},
                 {STANDARD_RGB, STANDARD_RGB, TO | LAB, true},
                 {linear_rgb, linear_reference, TO, false},
                 {gray, gray, TO, false},
                 {gray, gray, TO | LAB, true},
                 {printer, printer, TO, true}};
    for (const auto& test : cases) {
        const ReferenceProfile reference(test.reference);
        // Byte 8 of an ICC header is the major version. In version 2, 16-bit Lab puts L 100 at
        // 65280 instead of 65535, so a neutral a of 0 is stored as 128 / 255 * 65280 = 32768.
        const double lab_scale = test.profile[8] == 2 ? 65280.0 / 65535 : 1;
        const ColourFunction encoded = [&](const UnitColour& device) -> UnitColour {
            const UnitColour xyz = reference.ToXyz(device), lab = test::ReferenceLab(xyz);
            // 16-bit XYZ reaches almost 2 at full scale, so a Y of 1 lands in the middle of the
            // range.
            if (!test.lab) return {xyz[0] / 2, xyz[1] / 2, xyz[2] / 2};
            return {lab[0] / 100 * lab_scale, (lab[1] + 128) / 255 * lab_scale, (lab[2] + 128) / 255 * lab_scale};
        };
        for (const CmmQuality quality : {High, Unsampled}) {
            SCOPED_TRACE(testing::Message() << "case " << &test - cases << ", quality " << static_cast<int>(quality));
            CmmRig forth({test.profile}, {quality, {test.options}});
            EXPECT_LE(Measure(forth, encoded, 16).max, 0.7);

            // What comes back prints the same colour, although a printer may choose other inks for it.
            CmmRig back({test.profile}, {quality, {CMM_OPTION_FROM_CONNECTION_SPACE | (test.options & LAB)}});
            // Starting from device values guarantees a colour that the device can reach, which an
            // arbitrary connection colour might not be.
            const Samples colour = forth.Convert(Samples(forth.SourceChannels(), 30000), 16);
            const Samples again = forth.Convert(back.Convert(colour, 16), 16);
            ASSERT_EQ(again.size(), colour.size());
            // The tolerance of 400 out of 65535 is about 1.6 codes, as the colour has been through
            // two more conversions by then.
            for (size_t i = 0; i < colour.size(); ++i) EXPECT_NEAR(again[i], colour[i], 400);
        }
    }
}

}  // namespace
}  // namespace kova::cmm
