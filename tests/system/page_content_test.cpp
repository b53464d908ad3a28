// Every kind of input arrives on paper as the right dots.
#include "tests/system/printed_dots.h"

namespace kova::test {
namespace {

using namespace samples;

// Neither is a multiple of a byte, a line pair or the printer's band.
constexpr int32_t WIDTH = 131;
constexpr int32_t HEIGHT = 141;
// The 18471 pixels of a full-size image, the whole against which ink coverage is measured.
constexpr int32_t AREA = WIDTH * HEIGHT;

// Both arguments are captured by value, so the scaled function stays usable after they are gone.
// Times(255, Noise(2)) turns the noise's 0 and 1 into 0 and 255.
SampleFunction Times(int factor, SampleFunction sample) {
    return [=](int32_t x, int32_t y, int32_t channel) { return factor * sample(x, y, channel); };
}

// Full ink or none, which every method of halftoning must print as it is.
HostImage SolidPattern(int32_t inks, uint32_t seed = 0) {
    // The seed picks the noise, so a test can build two different patterns and later recompute the
    // dots of either with Noise(2, seed).
    return {InkFormat(inks), WIDTH, HEIGHT, Times(255, Noise(2, seed))};
}

// The image's own 2-bit values, 0 to 3, must come back as dot sizes. The layered mode then does
// the same with 1-bit dots in six inks, looked for in layer 1.
TEST(PageContent, ReadyMadeDotsArePrintedAsTheyAre) {
    HostInMode host(MODE_SCREENED);
    const auto two_bits = PrintOnePage(host, {{{DotFormat(4, 2), WIDTH, HEIGHT, Noise(4)}}}, {33, 8});
    EXPECT_TRUE(ShowsAll(two_bits, FOUR_INKS, WIDTH, HEIGHT, Noise(4)));
    EXPECT_TRUE(two_bits.ejected);

    host.Set(KOVA_PARAM_PRINT_MODE, {MODE_LAYERED});
    const auto one_bit = PrintOnePage(host, {{{DotFormat(6, 1), WIDTH, HEIGHT, Noise(2)}}});
    EXPECT_TRUE(ShowsAll(one_bit, SIX_SOURCE_INKS, WIDTH, HEIGHT, Noise(2), 1));
    EXPECT_EQ(one_bit.planes.size(), 6u) << "the second layer stays blank";
}

// A sample of 255 becomes LARGE_DOT in the modes without layers and a dot of 1 in the layered
// mode, where both layers must carry the same dots although their screens differ.
TEST(PageContent, SolidInksArePrintedDotForDotInEveryModeAndLayer) {
    for (const int32_t mode : {MODE_SCREENED, MODE_DIFFUSED}) {
        HostInMode host(mode);
        const auto page = PrintOnePage(host, {{SolidPattern(4)}});
        EXPECT_TRUE(ShowsAll(page, FOUR_INKS, WIDTH, HEIGHT, Times(LARGE_DOT, Noise(2)))) << mode;
    }
    HostInMode host(MODE_LAYERED);
    const auto page = PrintOnePage(host, {{SolidPattern(6)}});
    for (const int layer : {1, 2}) EXPECT_TRUE(ShowsAll(page, SIX_SOURCE_INKS, WIDTH, HEIGHT, Noise(2), layer));
}

TEST(PageContent, InkLevelsGetTheirShareOfInk) {
    // Four-ink pages use the first four levels; the layered page uses all six, in the order of
    // SIX_SOURCE_INKS.
    const int levels[] = {20, 90, 160, 230, 128, 60};
    const auto flat = [&](int32_t, int32_t, int32_t channel) { return levels[channel]; };
    for (const int32_t mode : {MODE_SCREENED, MODE_DIFFUSED}) {
        HostInMode host(mode);
        const auto page = PrintOnePage(host, {{{InkFormat(4), WIDTH, HEIGHT, flat}}});
        for (size_t i = 0; i < FOUR_INKS.size(); ++i)
            EXPECT_NEAR(Coverage(PlaneOf(page, FOUR_INKS[i]), AREA), levels[i] / 255.0, 0.01) << mode;
    }

    HostInMode host(MODE_LAYERED);
    const auto page = PrintOnePage(host, {{{InkFormat(6), WIDTH, HEIGHT, flat}}});
    // The index is raised at the end of the body, which keeps levels[i] in step with the ink at
    // hand.
    for (size_t i = 0; const int32_t ink : SIX_SOURCE_INKS) {
        for (const int layer : {1, 2}) EXPECT_NEAR(Coverage(PlaneOf(page, ink, layer), AREA), levels[i] / 255.0, 0.01);
        EXPECT_NE(PlaneOf(page, ink, 1), PlaneOf(page, ink, 2)) << "each layer has its own screen";
        ++i;
    }
}

TEST(PageContent, AnInkPercentageScalesThatInkAlone) {
    HostInMode host(MODE_SCREENED);
    // A sample of 204 is 80 percent of 255, so these percentages must leave coverages of 0.8, 0.4,
    // 0.8 and 0.2 in the order of FOUR_INKS. An ink scaled by its neighbour's percentage would
    // miss its value.
    const int32_t percents[] = {100, 50, 100, 25};
    TestPage page = {{{InkFormat(4), WIDTH, HEIGHT, [](int32_t, int32_t, int32_t) { return 204; }}}};
    page.conversions[0].custom_params = {{KOVA_PARAM_INK_PERCENT, 4, percents}};
    const auto printed = PrintOnePage(host, page);
    for (size_t i = 0; i < FOUR_INKS.size(); ++i)
        EXPECT_NEAR(Coverage(PlaneOf(printed, FOUR_INKS[i]), AREA), 0.8 * percents[i] / 100, 0.01);
}

TEST(PageContent, RgbColoursTakeTheirOwnInks) {
    const struct {
        int red, green, blue;
        Values inks;
    } COLOURS[] = {
        {255, 255, 255, {}},
        {0, 255, 255, {INK_CYAN}},
        {255, 0, 255, {INK_MAGENTA}},
        {255, 255, 0, {INK_YELLOW}},
        {255, 0, 0, {INK_MAGENTA, INK_YELLOW}},
    };
    for (const int32_t mode : {MODE_SCREENED, MODE_DIFFUSED}) {
        HostInMode host(mode);
        for (const auto& [red, green, blue, inks] : COLOURS) {
            const auto page = PrintOnePage(host, {{FlatRgb(WIDTH, HEIGHT, red, green, blue)}});
            // No ink is listed twice for a colour, so the count is 0 or 1 and serves directly as
            // the expected coverage. Red expects 1 for magenta and yellow, and 0 for cyan and
            // black.
            for (const int32_t ink : FOUR_INKS)
                EXPECT_NEAR(Coverage(PlaneOf(page, ink), AREA), std::ranges::count(inks, ink), 0.01) << ink;
        }
        // Black stands outside the table because only its black ink has a bound here; how much of
        // the other inks it takes is left open.
        const auto black = PrintOnePage(host, {{FlatRgb(WIDTH, HEIGHT, 0, 0, 0)}});
        EXPECT_GT(Coverage(PlaneOf(black, INK_BLACK), AREA), 0.95);
    }
}

TEST(PageContent, CmykColoursTakeTheirOwnInks) {
    HostInMode host(MODE_SCREENED);
    for (const ImageFormat& format :
         {ImageFormat{KOVA_DATA_CMYK, {KOVA_CH_CMYK}, 4}, ImageFormat{KOVA_DATA_CMYK, {KOVA_CH_CMYK_INTENT}, 5}}) {
        // One stripe of each ink.
        const auto stripes = [](int32_t x, int32_t, int32_t channel) { return x / 20 == channel && channel < 4; };
        // Channel 0 fills columns 0 to 19, channel 1 columns 20 to 39 and so on, and the columns
        // from 80 stay white. Without the test for channel < 4, columns 80 to 99 would set the
        // fifth channel of the format with intent.
        TestPage page = {{{format, WIDTH, HEIGHT, Times(255, stripes)}}};
        page.conversions[0].color_reproduction = REPRODUCTION_CMYK;
        const auto printed = PrintOnePage(host, page);
        for (size_t i = 0; i < FOUR_INKS.size(); ++i) {
            // The coverage is taken against one stripe of 20 x 141 = 2820 pixels. The plane's
            // width must end with that stripe, at 20, 40, 60 or 80, so the two checks together tie
            // each ink to its place.
            EXPECT_NEAR(Coverage(PlaneOf(printed, FOUR_INKS[i]), 20 * HEIGHT), 1, 0.01);
            EXPECT_EQ(PlaneOf(printed, FOUR_INKS[i]).Width(), 20 * (i + 1));
        }
    }
}

TEST(PageContent, AnImageOfHalfTheResolutionIsDoubledBothWays) {
    HostInMode host(MODE_SCREENED);
    const auto inside = [](int32_t x, int32_t y) { return x >= 7 && x < 50 && y >= 31 && y < 66; };
    // Channel 0 is red and channel 3 carries no colour. Red falls to 0 inside the box, which makes
    // it cyan on white.
    const auto cyan_box = [&](int32_t x, int32_t y, int32_t channel) {
        return channel == 3 || (channel == 0 && inside(x, y)) ? 0 : 255;
    };
    const auto page = PrintOnePage(host, {{{{.dpi = 360}, 61, 71, cyan_box}}}, {9});
    EXPECT_TRUE(Shows(PlaneOf(page, INK_CYAN), 122, 142,
                      [&](int32_t x, int32_t y) { return inside(x / 2, y / 2) ? LARGE_DOT : 0; }));
    EXPECT_EQ(page.planes.size(), 1u);
}

TEST(PageContent, GrayPrintingKeepsOnlyTheLightnessOfAColour) {
    HostInMode host(MODE_LAYERED);
    const auto print = [&](int red, int green, int blue) {
        TestPage page = {{FlatRgb(WIDTH, HEIGHT, red, green, blue)}};
        page.conversions[0].color_reproduction = REPRODUCTION_GRAY;
        return PrintOnePage(host, page);
    };
    const auto ink = [](const PrintedPage& page, int32_t code) { return Coverage(PlaneOf(page, code, 1), AREA); };

    EXPECT_TRUE(print(255, 255, 255).planes.empty());
    EXPECT_GT(ink(print(0, 0, 0), INK_BLACK), 0.95);
    const auto green = print(0, 255, 0);
    const auto blue = print(0, 0, 255);
    // Green is much the lighter of the two, so blue has to take more black, by over a fifth of the
    // page.
    EXPECT_GT(ink(blue, INK_BLACK), ink(green, INK_BLACK) + 0.2);
    for (const PrintedPage& page : {green, blue}) {
        // Nearly equal cyan and magenta, in the dark inks and in the light ones, show that the hue
        // is gone.
        EXPECT_NEAR(ink(page, INK_CYAN), ink(page, INK_MAGENTA), 0.02);
        EXPECT_NEAR(ink(page, INK_LIGHT_CYAN), ink(page, INK_LIGHT_MAGENTA), 0.02);
    }
}

TEST(PageContent, AGrayImageCannotBeConverted) {
    HostInMode host(MODE_LAYERED);
    host.StartJob();
    EXPECT_NE(host.StartPage({{{{KOVA_DATA_GRAY, {INK_BLACK}, 1}, WIDTH, HEIGHT, Noise(256)}}}), KOVA_OK);
    // The refused page is not ended: the next one must start straight away in the same job.
    EXPECT_EQ(host.PrintPage({{SolidPattern(6)}}), KOVA_OK);
}

TEST(PageContent, SampleDepthAndLayoutInMemoryMakeNoDifference) {
    HostInMode host(MODE_SCREENED);
    for (const ImageFormat& plain : {ImageFormat{}, InkFormat(4)}) {
        // The fourth channel of an RGB pixel is held at 0, while an ink image has noise in all
        // four.
        const auto sample = [&](int32_t x, int32_t y, int32_t channel) {
            return plain.data_type == KOVA_DATA_RGB && channel == 3 ? 0 : Noise(256)(x, y, channel);
        };
        const auto reference = PrintJob(host, {{{plain, WIDTH, HEIGHT, sample}}});
        for (const bool deep : {false, true}) {
            for (const bool planar : {false, true}) {
                ImageFormat format = plain;
                // The 16-bit form of a data type is its negative. Its samples are 257 times the
                // 8-bit ones, so 255 becomes 65535, the full value of the deeper range.
                format.data_type *= deep ? -1 : 1;
                format.planar = planar;
                // Padding is added in every variant, so a line step worked out from the width
                // alone would fetch the wrong pixels.
                format.line_padding = 300;
                EXPECT_EQ(PrintJob(host, {{{format, WIDTH, HEIGHT, Times(deep ? 257 : 1, sample)}}}), reference)
                    << "type " << format.data_type << (planar ? ", planar" : "");
            }
        }
    }
}

TEST(PageContent, OnlyTheClipOfABandIsPrinted) {
    HostInMode host(MODE_SCREENED);
    const HostImage image = SolidPattern(4);
    host.StartJob();
    ASSERT_EQ(host.StartPage({{image}}), KOVA_OK);
    const area_info area = {{10, 20, 110, 120}, {3, 6, 90, 71}};
    const bandbmp_info bitmap = {image.Line(20)[0] + 10 * 4, image.Stride(), 0};
    ASSERT_EQ(Kova().BandOut(host.handle, 1, &area, 1, &bitmap), KOVA_OK);
    host.EndPage();
    EXPECT_TRUE(ShowsAll(host.Printed().pages.at(0), FOUR_INKS, 100, 91, [](int32_t x, int32_t y, int32_t channel) {
        return x >= 13 && y >= 26 ? LARGE_DOT * Noise(2)(x, y, channel) : 0;
    }));
}

TEST(PageContent, TheConversionsOfAGroupAreMerged) {
    HostInMode host(MODE_SCREENED);
    const auto page = PrintOnePage(
        host, {{SolidPattern(4, 1), SolidPattern(4, 2)}, {{0, {INK_BLACK, INK_CYAN}}, {1, {INK_CYAN, INK_MAGENTA}}}},
        {17});
    EXPECT_TRUE(ShowsAll(page, FOUR_INKS, WIDTH, HEIGHT, [](int32_t x, int32_t y, int32_t channel) {
        // Cyan, channel 0, is fed by both images and has a dot where either has one. Magenta comes
        // from the second image alone, black from the first alone, and yellow stays blank.
        const bool first = (channel == 0 || channel == 3) && Noise(2, 1)(x, y, channel);
        const bool second = channel <= 1 && Noise(2, 2)(x, y, channel);
        return first || second ? LARGE_DOT : 0;
    }));
}

TEST(PageContent, AColourConvertChannelChoosesTheConversionOfEachPixel) {
    HostInMode host(MODE_SCREENED);
    // The choice is 0, 1 or 2, which Times(100, ...) stores as 0, 100 or 200.
    const SampleFunction choice = Noise(3, 9);
    TestPage page = {{SolidPattern(4, 1), SolidPattern(4, 2), {CccFormat(), WIDTH, HEIGHT, Times(100, choice)}},
                     {{0}, {1}}};
    // Image 2 holds the choices: 100 selects conversion 0 and 200 selects conversion 1. The value
    // 0 is not listed, and its pixels must stay blank.
    page.cccs = {{2, {0, 1}, {100, 200}}};
    EXPECT_TRUE(
        ShowsAll(PrintOnePage(host, page, {17}), FOUR_INKS, WIDTH, HEIGHT, [&](int32_t x, int32_t y, int32_t c) {
            // The choice doubles as the noise seed, since the images behind values 100 and 200
            // were built with seeds 1 and 2.
            const auto image = static_cast<uint32_t>(choice(x, y, 0));
            return image == 0 ? 0 : LARGE_DOT * Noise(2, image)(x, y, c);
        }));
}

void SplitHeadInTwo(TestHost& host) {
    host.printer.print_modes.modes[MODE_LAYERED].values[PARAM_HEAD_SPLIT_NUM] = {2};
}

// Group 0 prints cyan and black from image 0, and group 1 yellow and cyan from image 1. Cyan is in
// both, so a plane can only be told apart by group and ink together. Each image's seed equals its
// group number, which GroupDots() relies on.
TestPage TwoGroupPage() {
    return {{SolidPattern(6, 0), SolidPattern(6, 1)},
            {{0}, {1}},
            {{{INK_CYAN, INK_BLACK}, {0}}, {{INK_YELLOW, INK_CYAN}, {1}}}};
}

// The dots that TwoGroupPage() gives an ink in a group.
DotFunction GroupDots(uint32_t group, int32_t ink) {
    // The channel is the ink's position in SIX_SOURCE_INKS. The ink must be in that list, or the
    // search would end at 6, one past the last channel.
    const auto channel = static_cast<int32_t>(std::ranges::find(SIX_SOURCE_INKS, ink) - SIX_SOURCE_INKS.begin());
    return [=](int32_t x, int32_t y) { return Noise(2, group)(x, y, channel); };
}

TEST(PageContent, EachOutGroupPrintsItsInksFromItsConversionInEveryLayer) {
    // The printer meets the last group first, and knows the other by a mark on its ink codes.
    constexpr uint8_t GROUP_MARKS[] = {0x80, 0x00};
    HostInMode host(MODE_LAYERED, KOVA_SPOOL_BYTES, SplitHeadInTwo);
    const TestPage page = TwoGroupPage();
    const auto printed = PrintOnePage(host, page, {17});
    // Two groups of two inks in two layers make eight planes.
    EXPECT_EQ(printed.planes.size(), 8u);
    for (const int layer : {1, 2}) {
        for (const uint32_t group : {0u, 1u}) {
            for (const int32_t ink : page.groups[group].inks)
                EXPECT_TRUE(
                    Shows(PlaneOf(printed, ink, layer, GROUP_MARKS[group]), WIDTH, HEIGHT, GroupDots(group, ink)));
        }
    }
}

TEST(RasterCallback, GetsEachOutGroupsPlanesAndThePrinterNothing) {
    HostInMode host(MODE_LAYERED, KOVA_SPOOL_HALFTONE, SplitHeadInTwo);
    const TestPage page = TwoGroupPage();
    EXPECT_TRUE(PrintJob(host, page, {17}).empty());
    // The callback's planes are keyed by group and ink, with no layer, so the two groups of two
    // inks give four planes here, not eight.
    EXPECT_EQ(host.planes.size(), 4u);
    for (const auto& [key, plane] : host.planes)
        EXPECT_TRUE(Shows(plane, WIDTH, HEIGHT, GroupDots(static_cast<uint32_t>(key.first), key.second)));
}

TEST(RasterCallback, GetsTheDotsThatThePrinterWould) {
    const TestPage page = {{RgbPhotograph(WIDTH, HEIGHT, 360)}};
    // Dots without layers are found under layer 0. For the layered mode, the callback's plane is
    // compared with layer 1.
    for (const auto& [mode, layer] : {std::pair(MODE_SCREENED, 0), std::pair(MODE_LAYERED, 1)}) {
        HostInMode printing(mode);
        const auto printed = PrintOnePage(printing, page);
        HostInMode listening(mode, KOVA_SPOOL_HALFTONE);
        PrintJob(listening, page, {15});
        for (const int32_t ink : printing.Ints(KVIDS32_PRT_INKSET_ALL))
            EXPECT_EQ(listening.planes.at({0, ink}), PlaneOf(printed, ink, layer)) << "ink " << ink;
    }
}

TEST(PrintedPage, IsTheSameForAnyThreadCountAndBandHeight) {
    for (const auto& [mode, dpi] : {std::pair(MODE_SCREENED, 720), {MODE_SCREENED, 360}, {MODE_LAYERED, 720}}) {
        HostInMode host(mode);
        const TestPage page = {{RgbPhotograph(67, HEIGHT, dpi)}};
        const auto print = [&](int32_t threads, const std::vector<Values>& bands_of_each_page) {
            // The output is emptied before each run, so that one job's bytes are compared and not
            // the sum of all runs.
            host.output.clear();
            EXPECT_EQ(host.Set(KOVA_PARAM_THREAD_COUNT, {threads}), KOVA_OK);
            host.StartJob();
            for (const Values& bands : bands_of_each_page) EXPECT_EQ(host.PrintPage(page, bands), KOVA_OK);
            host.EndJob();
            return host.output;
        };
        // Each entry is the banding of one page, so a single job of five pages goes through all of
        // them, from single lines to the whole page at once.
        const std::vector<Values> varied = {{1}, {7}, {17, 16, 16}, {33, 8, 32}, {HEIGHT}};
        const auto reference = print(1, std::vector(varied.size(), Values{64}));
        for (const int32_t threads : {1, 3, 16})
            EXPECT_TRUE(print(threads, varied) == reference) << "mode " << mode << ", " << threads << " threads";
    }
}

TEST(PrintedPage, WithErrorDiffusionIgnoresBandHeightOnOneThreadAndRepeatsOnSeveral) {
    HostInMode host(MODE_DIFFUSED);
    const TestPage page = {{RgbPhotograph(WIDTH, HEIGHT)}};
    EXPECT_EQ(PrintJob(host, page, {7}), PrintJob(host, page, {HEIGHT}));
    // With three threads, two runs are compared with each other only; nothing is required of them
    // against the output of one thread.
    host.Set(KOVA_PARAM_THREAD_COUNT, {3});
    EXPECT_EQ(PrintJob(host, page), PrintJob(host, page));
}

}  // namespace
}  // namespace kova::test
