// Arguments, chains and pixel formats as a caller meets them.

#include <gtest/gtest.h>

#include "cmm/stages/pixel_format.h"
#include "cmm/transform/cmm_transform.h"
#include "samples/icc_profiles.h"
#include "tests/support/cmm_rig.h"

namespace kova::cmm {
namespace {

using namespace samples;
using enum CmmQuality;
using enum PixelFormatCode;
using test::CmmRig;
using test::Samples;

const IccBytes RGB = StandardRgbProfile().Build();
const IccBytes GRAY = GrayProfile().Build();
const IccBytes PRINTER = PrinterProfile({.input_points = 3, .output_points = 5}).Build();
const IccBytes LINK = CmykLinkProfile(SmoothInkCorrection, 3);

// Repeats the channels backwards for as many outputs as it needs.
IccBytes Shuffle(const char* profile_class, const char* from, const char* to, int points = 2) {
    // The space names are read as four big-endian bytes, so they need their trailing blanks.
    const int inputs = ChannelCountOfSpaceCode(ColourSpaceCode(Signature(LoadBig<uint32_t>(from))));
    const int outputs = ChannelCountOfSpaceCode(ColourSpaceCode(Signature(LoadBig<uint32_t>(to))));
    const auto shuffle = [=](const UnitColour& in) {
        UnitColour out;
        // From RGB to five channels this gives blue, green, red, blue, green. From a single
        // channel all outputs are equal.
        for (int i = 0; i < outputs; ++i) out.push_back(in[inputs - 1 - i % inputs]);
        return out;
    };
    return IccProfileBuilder(profile_class, from, to, 4)
        .Set("A2B0", Lut16Tag({{std::vector(inputs, points), outputs, shuffle}}))
        .Build();
}

TEST(CreateTransform, ChecksChainQualityAndOptions) {
    // A gamut check is refused here with three profiles, from the connection space, unsampled,
    // with the perceptual intent and with a value of 300.
    constexpr uint32_t GAMUT = CMM_OPTION_GAMUT_CHECK, TO = CMM_OPTION_TO_CONNECTION_SPACE,
                       FROM = CMM_OPTION_FROM_CONNECTION_SPACE;
    const IccBytes abstract = Shuffle("abst", "Lab ", "Lab ");
    using enum CmmError;
    // One row per rule. BadArgument stands for calls that contradict themselves, such as an empty
    // chain, six profiles or both connection space options at once. UnsupportedProfile stands for
    // profiles that do not fit the task, such as a CMYK link next to a printer. Five profiles are
    // still accepted.
    const struct {
        std::vector<IccBytes> chain;
        test::CmmChainSettings settings;
        CmmError expected;
    } cases[] = {
        {{}, {}, BadArgument},
        {std::vector(6, RGB), {}, BadArgument},
        {std::vector(5, RGB), {}, None},
        {{RGB}, {static_cast<CmmQuality>(5)}, BadArgument},
        {{RGB}, {High, {}, static_cast<RenderingIntent>(4)}, BadArgument},
        {{RGB, RGB}, {High, {TO}}, BadArgument},
        {{RGB}, {High, {TO | FROM}}, BadArgument},
        {{RGB}, {High, {TO | CMM_OPTION_PRESERVE_BLACK}}, BadArgument},
        {{RGB}, {High, {CMM_OPTION_LAB_CONNECTION}}, BadArgument},
        {{RGB}, {High, {GAMUT | FROM}}, BadArgument},
        {{RGB, RGB, RGB}, {High, {GAMUT}}, BadArgument},
        {{RGB}, {High, {GAMUT}, RenderingIntent::Perceptual}, BadArgument},
        {{RGB}, {High, {.bits = GAMUT, .gamut_check_value = 300}}, BadArgument},
        {{RGB}, {Unsampled, {GAMUT}}, BadArgument},
        {{LINK}, {High, {GAMUT}}, UnsupportedProfile},
        {{abstract}, {High, {GAMUT}}, UnsupportedProfile},
        {{PRINTER, LINK}, {}, UnsupportedProfile},
        {{LINK, PRINTER}, {}, UnsupportedProfile},
        {{Shuffle("link", "RGB ", "Lab "), PRINTER}, {}, None},
        {{LINK}, {High, {TO | CMM_OPTION_LAB_CONNECTION}}, UnsupportedProfile},
        {{RGB, Shuffle("scnr", "RGB ", "Lab ")}, {}, BadProfile},
        {{RGB, RGB}, {High, {CMM_OPTION_PRESERVE_BLACK}}, Other},
        {{RGB, PRINTER}, {High, {CMM_OPTION_PURE_CYAN}}, BadArgument},
    };
    // Must stay a reference: the number printed on failure is the distance of `test` from the
    // start of `cases`, which a copy would not have.
    for (const auto& test : cases) {
        const CmmRig rig(test.chain, test.settings);
        EXPECT_EQ(rig.Error(), test.expected) << &test - cases;
        // An error does not imply a missing transform. When only the preservation of black fails,
        // as between two RGB profiles, the caller gets both the error and a usable pointer, so the
        // pointer alone does not tell whether the call succeeded.
        const bool only_black_preservation_failed = PreservesBlack(test.chain.size(), test.settings.options);
        EXPECT_EQ(rig.Transform() != nullptr, test.expected == None || only_black_preservation_failed) << &test - cases;
    }
}

// The call writes into the caller's own structures. A gamut check drops the tetrahedral option,
// and an absolute intent on the only profile of a chain becomes relative, so neither structure can
// be assumed unchanged afterwards.
TEST(CreateTransform, RewritesTheGamutOptionsAndALoneAbsoluteIntent) {
    CmmProfileHandle profile;
    ASSERT_EQ(CmmOpenProfile(test::InMemory(RGB), &profile), CmmError::None);
    std::array chain = {CmmProfileEntry{profile.get(), RenderingIntent::AbsoluteColorimetric}};
    CmmTransformOptions options = {.bits = CMM_OPTION_GAMUT_CHECK | CMM_OPTION_TETRAHEDRAL, .gamut_check_value = 255};
    CmmTransformHandle transform;
    // Missing options are refused here, and so is a missing place for the result.
    EXPECT_EQ(CmmCreateTransform(chain, Draft, nullptr, &transform), CmmError::BadArgument);
    EXPECT_EQ(CmmCreateTransform(chain, Draft, &options, nullptr), CmmError::BadArgument);
    EXPECT_EQ(CmmCreateTransform(chain, Draft, &options, &transform), CmmError::None);
    EXPECT_EQ(options.bits, CMM_OPTION_GAMUT_CHECK);
    EXPECT_EQ(chain[0].intent, RenderingIntent::RelativeColorimetric);

    // release() gives up ownership, or the handle would delete the transform a second time.
    // Deleting null differs between the two kinds: an error for a transform, success for a
    // converter.
    EXPECT_EQ(CmmDeleteTransform(transform.release()), CmmError::None);
    EXPECT_EQ(CmmDeleteTransform(nullptr), CmmError::BadArgument);
    EXPECT_EQ(CmmDeleteConverter(nullptr), CmmError::None);
}

TEST(CreateTransform, SizesTheGridByQualityAndOptions) {
    // With 40 nodes per axis this link is denser than the grid that High quality builds.
    const IccBytes dense = Shuffle("link", "RGB ", "RGB ", 40);
    const struct {
        std::vector<IccBytes> chain;
        test::CmmChainSettings settings;
        int32_t points;
        // Whether the grid carries node positions of its own. Of these chains only the dense link
        // at High does, where 33 nodes have to stand for 40; at Finest the grid has all 40.
        bool placed = false;
    } cases[] = {
        {{RGB, PRINTER}, {Draft}, 33},
        {{RGB, RGB, PRINTER}, {Draft}, 17},
        {{LINK}, {Normal}, 9},
        {{LINK}, {High}, 17},
        {{PRINTER}, {Normal, {CMM_OPTION_TO_CONNECTION_SPACE}}, 17},
        {{RGB}, {Normal, {CMM_OPTION_GAMUT_CHECK}}, 33},
        {{GRAY, RGB}, {Finest, {CMM_OPTION_GAMUT_CHECK}}, 66},
        {{dense}, {High}, 33, true},
        {{dense}, {Finest}, 40},
    };
    for (const auto& test : cases) {
        const CmmRig rig(test.chain, test.settings);
        ASSERT_EQ(rig.Error(), CmmError::None);
        const auto& stage = std::get<GridStage>(rig.Transform()->stage);
        // Looks at the last axis only.
        EXPECT_EQ(stage.grid.points.back(), test.points) << &test - cases;
        EXPECT_EQ(!stage.placement.positions.empty(), test.placed) << &test - cases;
    }
}

TEST(AbstractProfile, RunsTwiceInMidChain) {
    // Halving is linear, so two nodes per axis represent it exactly.
    const auto darken = [](const UnitColour& lab) { return UnitColour{lab[0] / 2, lab[1], lab[2]}; };
    const IccBytes abstract =
        IccProfileBuilder("abst", "Lab ", "Lab ", 4).Set("A2B0", Lut16Tag({{{2, 2, 2}, 3, darken}})).Build();
    // L* 25 is 59 in the standard RGB.
    EXPECT_EQ(CmmRig({RGB, abstract, RGB}, {Unsampled}).Convert({255, 255, 255}), Samples(3, 59));
    // At the end of the chain the profile runs once: L* 50 is 127.5 of 255, rounded to 128.
    EXPECT_EQ(CmmRig({RGB, abstract}, {High}).Convert({255, 255, 255}).at(0), 128);
}

TEST(CreateConverter, TakesExactlyTheCodesOfEachSpace) {
    const std::pair<const char*, std::vector<int>> spaces[] = {
        {"GRAY", {15, 20, 21}},
        {"RGB ", {0, 1, 2, 3, 4, 5, 6, 7, 8, 17, 18, 19, 22, 23, 24, 25, 26, 27}},
        {"3CLR", {0, 1, 2, 3, 4, 5, 6, 7, 8, 17, 18, 19, 22, 23, 24, 25, 26, 27}},
        {"Lab ", {12, 13, 14}},
        {"XYZ ", {28, 29, 30}},
        {"CMYK", {9, 10, 11}},
        {"4CLR", {9, 10, 11, 31, 32, 33}},
        {"5CLR", {34, 35, 36}},
        {"6CLR", {37, 38, 39}},
        {"7CLR", {}},
    };
    for (const auto& [space, codes] : spaces) {
        // Runs past both ends of the listed codes, so that unknown numbers are refused as well.
        for (int code = -1; code <= 49; ++code) {
            // From gray, each channel gets the same value, so the check needs no knowledge of the
            // channel order.
            CmmRig rig({Shuffle("link", "GRAY", space)}, {Unsampled});
            const Samples result = rig.Convert({100}, Gray8, static_cast<PixelFormatCode>(code));
            const bool accepted = std::ranges::count(codes, code) > 0;
            EXPECT_EQ(rig.Error(), accepted ? CmmError::None : CmmError::FormatMismatch) << space << code;
            // The middle sample is a colour in all layouts: of four samples it is the third, while
            // alpha comes first or last. In 16 bits 100 may appear as 25600. `!accepted` comes
            // first so that the result of a refused format is not read.
            EXPECT_TRUE(!accepted || result.at(result.size() / 2) == 100 || result.at(result.size() / 2) == 100 << 8)
                << space << code;
        }
    }
    // Three channels to five works as a transform but is refused when pixels are converted with
    // the rig's default settings. The loop above reaches five channels unsampled.
    CmmRig no_kernel({Shuffle("link", "RGB ", "5CLR")});
    no_kernel.Convert({1, 2, 3});
    EXPECT_EQ(no_kernel.Error(), CmmError::BadArgument);
}

// Where red, green, blue and alpha are in each layout, with its three codes.
const struct RgbLayout {
    // Index 0 is 8 bits, 1 is 16 bits big-endian and 2 is 16 bits little-endian. The tests below
    // use these indices as `from` and `to`.
    std::array<PixelFormatCode, 3> codes;
    // Abgr8 has {3, 2, 1, 0}: red is the last sample and alpha the first. Three entries mean that
    // there is no alpha.
    std::vector<size_t> positions;
} RGB_LAYOUTS[] = {
    {{Rgb8, Rgb16Big, Rgb16Little}, {0, 1, 2}},       {{Bgr8, Bgr16Big, Bgr16Little}, {2, 1, 0}},
    {{Argb8, Argb16Big, Argb16Little}, {1, 2, 3, 0}}, {{Abgr8, Abgr16Big, Abgr16Little}, {3, 2, 1, 0}},
    {{Rgba8, Rgba16Big, Rgba16Little}, {0, 1, 2, 3}}, {{Bgra8, Bgra16Big, Bgra16Little}, {2, 1, 0, 3}},
};

Samples Arranged(const Samples& rgb, int32_t alpha, const RgbLayout& layout) {
    const size_t size = layout.positions.size();
    // Fills everything with alpha first; the colours then overwrite all but the alpha samples. For
    // Argb8, sample 4 (green of the second pixel) goes to 1 * 4 + 2 = 6.
    Samples arranged(rgb.size() / 3 * size, alpha);
    for (size_t i = 0; i < rgb.size(); ++i) arranged[i / 3 * size + layout.positions[i % 3]] = rgb[i];
    return arranged;
}

// Converts once between plain RGB layouts and expects each other pair of layouts to give the same
// numbers, only moved. It returns nothing because ASSERT_EQ needs a void function.
void ExpectEveryLayoutToGiveThePlainResult(CmmRig& rig, size_t from, size_t to) {
    const Samples source = test::TestPixels(12, 3, from == 0 ? 8 : 16);
    const Samples plain = rig.Convert(source, from == 0 ? Rgb8 : Rgb16Little, to == 0 ? Rgb8 : Rgb16Little);
    ASSERT_EQ(plain.size(), source.size());
    const int32_t alpha_in = from == 0 ? 0x41 : 0x40C0;
    // Alpha is carried over and only changes its depth. 0x41 widens to 0x4141 by repeating the
    // byte, and 0x40C0 narrows to 0x41 by rounding, where cutting off the low byte would give
    // 0x40.
    const int32_t alpha_out = to == 0 ? 0x41 : from == 0 ? 0x4141 : alpha_in;
    for (size_t i = 0; i < std::size(RGB_LAYOUTS); ++i) {
        const RgbLayout& in = RGB_LAYOUTS[i];
        // The shift is 1 to 5 for the depths in use, so among six layouts none is paired with
        // itself, and other depths bring other pairs.
        const RgbLayout& out = RGB_LAYOUTS[(i + 1 + from + to) % std::size(RGB_LAYOUTS)];
        // When the source has no alpha, a destination that has one receives 0.
        EXPECT_EQ(rig.Convert(Arranged(source, alpha_in, in), in.codes[from], out.codes[to]),
                  Arranged(plain, in.positions.size() == 4 ? alpha_out : 0, out))
            << static_cast<int>(in.codes[from]) << " to " << static_cast<int>(out.codes[to]);
    }
}

TEST(PixelFormats, GiveThePlainResultPermutedAndSwapped) {
    const IccBytes link = Shuffle("link", "RGB ", "RGB ");
    for (const CmmQuality quality : {High, Unsampled}) {
        CmmRig rig({link}, {quality});
        for (size_t from = 0; from < 3; ++from)
            for (size_t to = 0; to < 3; ++to) ExpectEveryLayoutToGiveThePlainResult(rig, from, to);
    }
    // Two matrix profiles need no table between them; this pair is tested in 8 bits only.
    CmmRig matrices({RGB, WideRgbProfile().Build()});
    ExpectEveryLayoutToGiveThePlainResult(matrices, 0, 0);
}

TEST(CreateConverter, RefusesLayoutsWithoutRoomForTheirSamples) {
    const CmmRig rgb({RGB, PRINTER}, {Normal}), to_lab({PRINTER}, {Normal}),
        gamut({RGB}, {Draft, {CMM_OPTION_GAMUT_CHECK}});
    constexpr uint32_t FIXED = CMM_CONVERT_FIXED_CMYK_TO_LAB;
    using enum CmmError;
    const struct {
        const CmmRig& rig;
        // Pixels per line, lines, bytes per line of source and destination, then code and samples
        // per pixel of each. Ten Rgb16Big pixels take 60 bytes, so 59 are refused.
        CmmPixelFormat format;
        // The two named flags are accepted together, while the bit 0x4 is an error and not
        // ignored.
        uint32_t flags;
        CmmError expected;
    } cases[] = {
        {rgb, {10, 1, 30, 40, Rgb8, 3, Cmyk8, 4}, CMM_CONVERT_DITHER | CMM_CONVERT_RESERVED, None},
        {rgb, {10, 1, 30, 40, Rgb8, 3, Cmyk8, 4}, 0x4, BadArgument},
        {rgb, {10, 0, 30, 40, Rgb8, 3, Cmyk8, 4}, 0, BadArgument},
        {rgb, {10, 1, 40, 40, Argb8, 3, Cmyk8, 4}, 0, BadPixelLayout},
        {rgb, {10, 1, 59, 40, Rgb16Big, 3, Cmyk8, 4}, 0, BadPixelLayout},
        {rgb, {10, 1, 30, 170, Rgb8, 3, Cmyk8, 17}, 0, BadPixelLayout},
        {rgb, {1 << 30, 1, 1 << 30, 1 << 30, Rgb8, 4, Cmyk8, 4}, 0, BadPixelLayout},
        {rgb, {1 << 20, 1 << 20, 1 << 22, 1 << 22, Rgb8, 3, Cmyk8, 4}, 0, BadPixelLayout},
        {rgb, {10, 1, 40, 40, Lab8, 4, Cmyk8, 4}, FIXED, FormatMismatch},
        {to_lab, {10, 1, 40, 40, Lab8, 4, Cmyk8, 4}, FIXED, None},
        {to_lab, {10, 1, 40, 40, Lab8, 3, Cmyk8, 4}, FIXED, BadPixelLayout},
        {gamut, {10, 1, 30, 20, Lab8, 3, Gray16Big, 1}, 0, FormatMismatch},
    };
    // Sizes are checked before any pixel exists. A line of 2^30 pixels with four samples needs
    // 2^32 bytes, and 2^20 lines of 2^22 bytes make 2^42; both exceed 32 bits and must not wrap
    // around to something that seems to fit.
    for (const auto& test : cases) {
        CmmConverterHandle converter;
        EXPECT_EQ(CmmCreateConverter(test.rig.Transform(), &test.format, test.flags, &converter), test.expected)
            << &test - cases;
    }
}

TEST(Convert, WidensAnImageInPlaceAndLeavesPaddingAlone) {
    // Each pixel grows from 3 bytes to 6 and each line from 15 to 33. In one buffer the second
    // result pixel lands on the third source pixel, so a plain forward pass would destroy samples
    // before reading them.
    constexpr int32_t WIDTH = 5, LINES = 3, SAMPLES = 6, STRIDE = WIDTH * SAMPLES + 3;
    constexpr uint8_t UNTOUCHED = 0xEE;
    const Samples source = test::TestPixels(WIDTH * LINES, 3);
    for (const CmmQuality quality : {Normal, Unsampled}) {
        CmmRig rig({RGB, PRINTER}, {quality});
        const Samples expected = rig.Convert(source);
        const CmmPixelFormat format = {WIDTH, LINES, WIDTH * 3, STRIDE, Rgb8, 3, Cmyk8, SAMPLES};
        CmmConverterHandle converter;
        ASSERT_EQ(CmmCreateConverter(rig.Transform(), &format, 0, &converter), CmmError::None);

        // The source lies packed in the first 45 of 99 bytes; the rest is marked.
        std::vector<uint8_t> image(source.begin(), source.end());
        image.resize(LINES * STRIDE, UNTOUCHED);
        // Zero lines are an error. The buffer must survive this call, as the next one converts the
        // same pixels.
        EXPECT_EQ(CmmConvert(converter.get(), 0, image.data(), image.data()), CmmError::BadArgument);
        ASSERT_EQ(CmmConvert(converter.get(), LINES, image.data(), image.data()), CmmError::None);
        // `expected` is packed with four inks per pixel, the image is not. Entry 21 is ink 1 of
        // pixel 5, the first pixel of the second line, so it is found at 33 + 1 = 34.
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(image[i / 4 / WIDTH * STRIDE + i / 4 % WIDTH * SAMPLES + i % 4], expected[i]) << i;
        // The last pixel's two spare samples and the three bytes of line padding. Earlier gaps
        // partly held source bytes and would not show the mark.
        EXPECT_EQ(std::vector(image.end() - 5, image.end()), std::vector(5, UNTOUCHED));
    }
}

TEST(InkLimit, ScalesToTheTotalAndThenCutsEachInk) {
    const IccBytes identity = CmykLinkProfile([](const UnitColour& inks) { return inks; }, 2);
    const auto limited = [&](InkLimits limits, int bits) {
        const int32_t full = (1 << bits) - 1;
        return CmmRig({identity}, {Normal, {CMM_OPTION_INK_LIMIT, limits}}).Convert({full, full, full, 0}, bits);
    };
    // Three full inks are 300 %, so each becomes 255 * 250 / 300 = 212.5, cut down to 212.
    EXPECT_EQ(limited({{100, 100, 100, 100}, 250}, 8), (Samples{212, 212, 212, 0}));
    // The total of 300 % is just met, so nothing is scaled. Magenta is halved, and a limit of -1
    // leaves yellow alone.
    EXPECT_EQ(limited({{100, 50, -1, 100}, 300}, 8), (Samples{255, 127, 255, 0}));
    // Shows the order. Scaling gives 54612 each, then magenta is cut to 32767. Cutting magenta
    // first would bring the total to 250 % and leave cyan and yellow at 65535. A limit of 500 does
    // not cut at all.
    EXPECT_EQ(limited({{100, 50, 500, 100}, 250}, 16), (Samples{54612, 32767, 54612, 0}));
}

TEST(InkLimit, HoldsAlsoWhereTheConverterEvaluatesTheProfiles) {
    const IccBytes identity = CmykLinkProfile([](const UnitColour& inks) { return inks; }, 2);
    const CmmTransformOptions options = {CMM_OPTION_INK_LIMIT, {{70, 100, 100, 100}, 220}};
    // Total 180000 scaled to 220% of 65535 = 144177, then cyan cut to 70% = 45874.
    const Samples expected = {45874, 40049, 32039, 24029};
    // The link is an identity, so a sampled grid adds no error and both ways must agree to the
    // last digit.
    for (const CmmQuality quality : {Normal, Unsampled})
        EXPECT_EQ(CmmRig({identity}, {quality, options}).Convert({60000, 50000, 40000, 30000}, 16), expected)
            << static_cast<int>(quality);
}

TEST(GamutCheck, GivesTheDistanceFromWhatTheLastProfileCanShow) {
    const IccBytes printer = PrinterProfile({.input_points = 9}).Build();
    for (const CmmQuality quality : {Draft, Normal}) {
        // Gray, a muted orange, and a green far beyond both devices.
        const Samples lab = {150, 128, 128, 170, 140, 150, 220, 10, 230};
        // A single profile is checked against Lab pixels, and each pixel gives one distance.
        for (const IccBytes& profile : {RGB, printer}) {
            const Samples distances = CmmRig({profile}, {quality, {CMM_OPTION_GAMUT_CHECK}}).Convert(lab);
            EXPECT_LE(std::max(distances.at(0), distances.at(1)), 4);
            EXPECT_GE(distances.at(2), 30);
        }
        // With two profiles the pixels are in the space of the first: a muted colour that the
        // second can show, and the pure green of the wide space, which it cannot.
        const Samples distances = CmmRig({WideRgbProfile().Build(), RGB}, {quality, {CMM_OPTION_GAMUT_CHECK}})
                                      .Convert({90, 120, 150, 0, 255, 0});
        EXPECT_LE(distances.at(0), 1);
        EXPECT_GE(distances.at(1), 30);
    }
}

}  // namespace
}  // namespace kova::cmm
