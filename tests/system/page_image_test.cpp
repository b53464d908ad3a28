// Page-image printing through the public interface.
#include <gtest/gtest.h>

#include <numeric>

#include "base/util/byte_reader.h"
#include "tests/support/page_image_stream.h"
#include "tests/support/test_host.h"

namespace kova::test {
namespace {

using namespace samples;
using Bytes = std::vector<uint8_t>;

constexpr int32_t WIDTH = 61;
constexpr int32_t HEIGHT = 150;
constexpr int32_t CHANNELS = 4;

// Stretches of noise between flat ones, so that rows are both coded and stored.
int Picture(int32_t x, int32_t y, int32_t channel) {
    // Built once and shared by all calls, since this function runs for every sample.
    static const SampleFunction NOISE = Noise(256);
    // Every third row is noise throughout. In the others, the first 5 of each 16 columns are noise
    // and the remaining 11 repeat one value per channel: at x = 21 to 31 that is NOISE(1, 0,
    // channel), whatever the row.
    return y % 3 == 0 || x % 16 < 5 ? NOISE(x, y, channel) : NOISE(x / 16, 0, channel);
}

// The lines from top up to, but not including, bottom, as 8-bit samples with the channels of a
// pixel side by side. This is the form in which received images are compared, whatever the layout
// of the source.
Bytes PicturePixels(int32_t top, int32_t bottom) {
    Bytes pixels;
    for (int32_t index = top * WIDTH * CHANNELS; index < bottom * WIDTH * CHANNELS; ++index) {
        pixels.push_back(
            static_cast<uint8_t>(Picture(index / CHANNELS % WIDTH, index / CHANNELS / WIDTH, index % CHANNELS)));
    }
    return pixels;
}

// 16-bit samples are 257 times the picture's, which reduce to it exactly.
TestPage PicturePage(const ImageFormat& format = {}) {
    const auto sample = [&](int32_t x, int32_t y, int32_t channel) {
        return Picture(x, y, channel) * (format.data_type < 0 ? 257 : 1);
    };
    // The sign only tells the sample depth, so it is dropped to recognise both forms of CMYK,
    // which need a colour reproduction of their own.
    const bool cmyk = std::abs(format.data_type) == KOVA_DATA_CMYK;
    return {{HostImage(format, WIDTH, HEIGHT, sample)},
            {{.color_reproduction = cmyk ? REPRODUCTION_CMYK : REPRODUCTION_COLOR}}};
}

// Puts the images of a page end to end in the order received. Their positions are not looked at,
// so a gap between images does not show here; tests that care compare the top lines as well.
Bytes Joined(const std::vector<ReceivedImage>& images) {
    Bytes pixels;
    for (const ReceivedImage& image : images) pixels.insert(pixels.end(), image.pixels.begin(), image.pixels.end());
    return pixels;
}

// The counts are read as little-endian 64-bit numbers until the data ends, so the caller sees how
// many there are as well as their values.
std::vector<uint64_t> DotCounts(const TestHost& host) {
    const Bytes bytes = host.Bytes(IDU08_J_DOT_COUNT_VALUE);
    std::vector<uint64_t> counts;
    for (ByteReader in(bytes, ByteOrder::Little); in.Remaining() > 0;) counts.push_back(in.U64());
    return counts;
}

// Sets a single value through PrvSetValue, which takes the PARAM_ ids, where TestHost::Set() is
// used with the KOVA_PARAM_ ids.
KovaErrorCode SetInternal(const TestHost& host, ParamID id, int32_t value) {
    return Kova().PrvSetValue(host.handle, id, &value, 1);
}

TEST(PageImage, ArrivesExactlyInEveryPixelLayout) {
    ImageFormat planar_inks = InkFormat(CHANNELS);
    planar_inks.planar = true;
    // The number beside each format is the image mode expected in the stream: 1 for RGB, 0 for
    // CMYK and 2 for ink images, regardless of depth and planes.
    const std::pair<ImageFormat, int> cases[] = {
        {{}, 1},
        {{.dpi = 360, .line_padding = 7}, 1},
        {{.planar = true, .line_padding = 3}, 1},
        {{.data_type = KOVA_DATA_RGB_16, .line_padding = 2}, 1},
        {{.data_type = KOVA_DATA_CMYK, .channel_codes = {KOVA_CH_CMYK}}, 0},
        {{.data_type = KOVA_DATA_CMYK_16, .channel_codes = {KOVA_CH_CMYK}, .planar = true}, 0},
        {InkFormat(CHANNELS), 2},
        {planar_inks, 2},
    };
    for (const auto& [format, image_mode] : cases) {
        SCOPED_TRACE(testing::Message() << "type " << format.data_type << ", planar " << format.planar);
        TestHost host;
        ASSERT_EQ(host.Begin(MODE_SCREENED, KOVA_SPOOL_PAGE_IMAGE), KOVA_OK);
        ASSERT_EQ(host.PrintPage(PicturePage(format), {20}), KOVA_OK);
        ASSERT_EQ(host.EndJob(), KOVA_OK);

        const PageImageJob job = ReadPageImageStream(host.output);
        ASSERT_EQ(job.pages.size(), 1U);
        // Planes, padding and 16-bit samples must all have been resolved by now, so every format
        // is held against the same bytes.
        EXPECT_EQ(Joined(job.pages[0]), PicturePixels(0, HEIGHT));
        const ReceivedImage& last = job.pages[0].back();
        EXPECT_EQ((Values{last.left, last.top, last.width, last.resolution, last.image_mode}),
                  (Values{0, 128, WIDTH, format.dpi, image_mode}));
        // The page is handed over in bands of 20 lines, yet the chunks are of 8 lines with a rest
        // of 6. The caller's bands leave no trace in the stream.
        EXPECT_EQ(last.chunk_lines, (std::vector{8, 8, 6}));
    }
}

// How a printer gets 16-bit samples: each rounded with the same random number for all channels of a pixel, from a
// sequence that runs through the page's pixels in order.
Bytes ReducedPixels(const SampleFunction& sample) {
    constexpr uint32_t FIRST_RANDOM = 111;
    constexpr uint32_t RANDOM_MULTIPLIER = 48828125;
    Bytes pixels;
    uint32_t random = FIRST_RANDOM;
    for (int32_t y = 0; y < HEIGHT; ++y) {
        // The random number moves on after each pixel and is not reset at the end of a line. Its
        // unsigned arithmetic wraps at 32 bits, which is part of the sequence.
        for (int32_t x = 0; x < WIDTH; ++x, random = random * RANDOM_MULTIPLIER + 1) {
            for (int32_t channel = 0; channel < CHANNELS; ++channel) {
                const auto value = static_cast<uint32_t>(sample(x, y, channel));
                // Taking off the high byte turns 257 * v into 256 * v, so adding a random byte of
                // 0 to 255 and dropping the low byte gives v exactly: 65535 becomes 65280 and then
                // 255, without overflow. Other values round up in proportion to their remainder:
                // 128 becomes 1 when the random byte is 128 or more, otherwise 0.
                pixels.push_back(static_cast<uint8_t>((value - (value >> 8) + (random >> 24)) >> 8));
            }
        }
    }
    return pixels;
}

TEST(PageImage, IsTheSameForAnyThreadCountBandHeightAndSpoolBuffer) {
    // Samples over the whole 16-bit range, unlike the multiples of 257 elsewhere, make the result
    // depend on the random number of each pixel. A sequence restarted by a band or a thread would
    // show at once.
    const SampleFunction noise = Noise(65536);
    const TestPage page = {{HostImage({.data_type = KOVA_DATA_RGB_16}, WIDTH, HEIGHT, noise)}};
    const auto print = [&](const char* threads, const char* megabytes, const Values& bands) {
        TestHost host;
        host.printer.ini["HT_ThreadNum"] = threads;
        host.printer.ini["MW_SpoolBufferSize"] = megabytes;
        EXPECT_EQ(host.Begin(MODE_SCREENED, KOVA_SPOOL_DEFAULT), KOVA_OK);
        EXPECT_EQ(host.PrintPage(page, bands), KOVA_OK);
        EXPECT_EQ(host.EndJob(), KOVA_OK);
        return host.output;
    };
    // One thread and one band give the reference, which is first checked against the rounding
    // worked out above. The other runs then need only equal it byte for byte.
    const Bytes reference = print("1", "0", {HEIGHT});
    EXPECT_EQ(Joined(ReadPageImageStream(reference).pages.at(0)), ReducedPixels(noise));
    EXPECT_EQ(print("8", "0", {1}), reference);
    EXPECT_EQ(print("3", "1", {17, 100, 16}), reference);
}

TEST(PageImage, KeepsGapsAndTakesChannelsInAnyOrder) {
    TestHost host;
    const TestPage page = PicturePage();
    ASSERT_EQ(host.Begin(MODE_SCREENED, KOVA_SPOOL_PAGE_IMAGE), KOVA_OK);
    ASSERT_EQ(host.StartPage(page), KOVA_OK);
    ASSERT_EQ(host.Band(page, 10, 30), KOVA_OK);

    // Blue first in memory, in a band whose clip does not count.
    Bytes swapped = PicturePixels(100, 105);
    // Exchanges the first and third samples of each pixel, so red now lies in the third byte.
    for (size_t pixel = 0; pixel < swapped.size(); pixel += CHANNELS) std::swap(swapped[pixel], swapped[pixel + 2]);
    // The pointers stay in the order red, green, blue, and each points at its channel's first byte
    // in memory. The swap is thus undone by the addresses alone.
    const uint8_t* const channels[] = {&swapped[2], &swapped[1], &swapped[0], &swapped[3]};
    // If the clip counted, a single pixel would be left; all five lines are expected.
    const area_info area = {{0, 100, WIDTH, 105}, {1, 1, 2, 2}};
    const bandbmp_info2 record = {channels, WIDTH * CHANNELS, 0};
    ASSERT_EQ(Kova().BandOut2(host.handle, 1, &area, 1, &record, 0), KOVA_OK);
    ASSERT_EQ(host.EndPage(), KOVA_OK);

    const auto images = ReadPageImageStream(host.output).pages.at(0);
    ASSERT_EQ(images.size(), 2U);
    EXPECT_EQ(std::tie(images[0].top, images[0].pixels), std::tuple(10, PicturePixels(10, 30)));
    EXPECT_EQ(std::tie(images[1].top, images[1].pixels), std::tuple(100, PicturePixels(100, 105)));
}

// A page that could only print blank is refused before it sends a byte, in every kind of job; the job goes on. A job
// that only counts dots or ink refuses only what it could not count, and counts the rest.
TEST(PageImage, RefusesAtItsStartAPageThatThePrinterCannotTake) {
    const ImageFormat two_inks = {.data_type = KOVA_DATA_INK, .channel_codes = {INK_CYAN, INK_BLACK}, .channels = 2};
    // Image 1 holds the choice of conversion for image 0. The page is refused because of it, so
    // the message names IMAGE_INFO[1].
    const TestPage with_ccc = {
        {HostImage(InkFormat(CHANNELS), WIDTH, HEIGHT, Picture), HostImage(CccFormat(), WIDTH, HEIGHT, Noise(2))},
        {{.image = 0}},
        {},
        {{1, {0}, {100}}}};
    struct Case {
        int32_t mode;
        TestPage page;
        std::string message;
        bool counted;  // in a job that sends nothing to the printer
    };
    const Case cases[] = {
        {MODE_SCREENED,
         PicturePage({.data_type = KOVA_DATA_CMYK, .channel_codes = {KOVA_CH_CMYK_INTENT}, .channels = 5}),
         "IMAGE_INFO[0]: a page image cannot carry CMYK with intent\n", true},
        {MODE_SCREENED, PicturePage({.channels = 5}),
         "IMAGE_INFO[0]: a page image cannot carry RGB in pixels of 5 bytes\n", true},
        {MODE_SCREENED, PicturePage(two_inks), "IMAGE_INFO[0]: a page image cannot carry an image of 2 inks\n", true},
        {MODE_LAYERED, PicturePage(InkFormat(6)), "IMAGE_INFO[0]: a page image cannot carry an image of 6 inks\n",
         true},
        {MODE_SCREENED, PicturePage(DotFormat(CHANNELS, 2)),
         "IMAGE_INFO[0]: a page image cannot carry 2-bit ready-made dots\n", false},
        {MODE_LAYERED, PicturePage(DotFormat(6, 1)), "IMAGE_INFO[0]: a page image cannot carry 1-bit ready-made dots\n",
         false},
        {MODE_SCREENED, with_ccc, "IMAGE_INFO[1]: a page image cannot carry a CCC image\n", false},
        {MODE_SCREENED, PicturePage({.data_type = KOVA_DATA_GRAY, .channel_codes = {INK_BLACK}, .channels = 1}),
         "IMAGE_INFO[0]: a page image cannot carry a gray image\n", false},
    };
    struct Job {
        std::vector<std::pair<int32_t, int32_t>> settings;
        bool prints;
    };
    // The second job both counts and prints, because dot counting is switched on beside the
    // estimate. The last two send no printer data: one only counts dots, the other only estimates
    // ink.
    const Job jobs[] = {
        {{}, true},
        {{{KOVA_PARAM_INK_AMOUNT_MODE, KOVA_INK_AMOUNT_ESTIMATE},
          {KOVA_PARAM_INK_AMOUNT_SKIP_PIXEL, 2},
          {KOVA_PARAM_DOT_COUNT_MODE, KOVA_DOT_COUNT_ON}},
         true},
        {{{KOVA_PARAM_DOT_COUNT_MODE, KOVA_DOT_COUNT_ONLY}}, false},
        {{{KOVA_PARAM_INK_AMOUNT_MODE, KOVA_INK_AMOUNT_ESTIMATE}, {KOVA_PARAM_INK_AMOUNT_SKIP_PIXEL, 2}}, false},
    };
    for (const auto& [mode, page, message, counted] : cases) {
        for (const auto& [settings, prints] : jobs) {
            for (const bool logs : {false, true}) {
                SCOPED_TRACE(testing::Message() << message << settings.size() << " settings, logs " << logs);
                TestHost host;
                // Refusal must not depend on logging, so each case runs with and without it, and
                // the message is checked only when logs are on.
                if (logs) host.EnableLogs();
                ASSERT_EQ(host.Begin(mode, KOVA_SPOOL_PAGE_IMAGE), KOVA_OK);
                for (const auto& [id, value] : settings) ASSERT_EQ(host.Set(id, {value}), KOVA_OK);
                // Taken after Begin() and the settings, so that only bytes caused by the page
                // itself count as a difference.
                const Bytes before = host.output;
                if (counted && !prints) {
                    EXPECT_EQ(host.PrintPage(page), KOVA_OK);
                } else {
                    // A page that fails to start is not ended. PrintPage() below therefore begins
                    // a fresh page in the same job.
                    EXPECT_EQ(host.StartPage(page), KOVA_ERR_PARAM);
                    if (logs) {
                        EXPECT_EQ(host.Message(), message);
                    }
                }
                EXPECT_EQ(host.output, before);
                EXPECT_EQ(host.PrintPage(PicturePage()), KOVA_OK);
                EXPECT_EQ(host.EndJob(), KOVA_OK);
            }
        }
    }
}

// A job that sends nothing to the printer counts the pixels of any kind as the raster job of the same print mode does.
TEST(PageImage, CountsWithoutPrinterDataThePixelsThatItCannotSend) {
    // None of these can travel in a page image, as the test above shows, but their pixels can
    // still be counted.
    const ImageFormat kinds[] = {
        {.channels = 5},
        {.data_type = KOVA_DATA_CMYK, .channel_codes = {KOVA_CH_CMYK_INTENT}, .channels = 5},
        InkFormat(6),
        {.data_type = KOVA_DATA_INK, .channel_codes = {INK_CYAN, INK_BLACK}, .channels = 2},
    };
    const std::vector<std::pair<int32_t, int32_t>> jobs[] = {
        {{KOVA_PARAM_DOT_COUNT_MODE, KOVA_DOT_COUNT_ONLY}},
        {{KOVA_PARAM_INK_AMOUNT_MODE, KOVA_INK_AMOUNT_ESTIMATE}, {KOVA_PARAM_INK_AMOUNT_SKIP_PIXEL, 2}},
    };
    for (const ImageFormat& kind : kinds) {
        for (const auto& settings : jobs) {
            SCOPED_TRACE(testing::Message() << "type " << kind.data_type << ", " << kind.channels << " channels, "
                                            << settings.size() << " settings");
            const TestPage page = PicturePage(kind);
            // Runs one page with the given spool type and returns its counts, checking on the way
            // that the page added nothing to the output.
            const auto count = [&](int32_t spool_type) {
                TestHost host;
                EXPECT_EQ(host.Begin(MODE_LAYERED, spool_type), KOVA_OK);
                for (const auto& [id, value] : settings) EXPECT_EQ(host.Set(id, {value}), KOVA_OK);
                const Bytes before = host.output;
                EXPECT_EQ(host.PrintPage(page, {20}), KOVA_OK);
                EXPECT_EQ(host.output, before);
                return DotCounts(host);
            };
            const std::vector<uint64_t> rasters = count(KOVA_SPOOL_BYTES);
            // Without a minimum, two sets of zeros would pass as equal.
            EXPECT_GT(std::accumulate(rasters.begin(), rasters.end(), uint64_t{0}), 1000U);
            EXPECT_EQ(count(KOVA_SPOOL_PAGE_IMAGE), rasters);
        }
    }
}

TEST(PageImage, CommandsCarryThePrintableAreaAndTheMedia) {
    TestHost host;
    PrintModeSet& modes = host.printer.print_modes;
    // The left margin may be missing, unlike the right one, whose absence stops the page in the
    // next test. A margin of 71 then takes its place, as the paper width below shows.
    modes.Undefine(PARAM_LEFT_MARGIN);
    modes.Parameter(PARAM_MEDIA_WIDTH).default_value = {0x01020304};
    modes.Parameter(PARAM_MEDIA_LENGTH).default_value = {0x0506};
    modes.Parameter(PARAM_MEDIA_TEMPLATE).default_value = Values(15, 9);
    modes.Parameter(PARAM_MEDIA_TRAILER_TEMPLATE).default_value = {7, 8};
    ASSERT_EQ(host.Begin(MODE_SCREENED, KOVA_SPOOL_PAGE_IMAGE), KOVA_OK);
    const TestPage page = PicturePage({.dpi = 360});
    PageRecords records(page);
    // Taking off the margins leaves an area of 256 x 513 dots. As little-endian 32-bit numbers
    // these are 0, 1, 0, 0 and 1, 2, 0, 0, the eight bytes expected for 'A'.
    records.base.paper_size_x = 71 + 256 + SAMPLE_MARGIN;
    records.base.paper_size_y = SAMPLE_MARGIN + 513 + SAMPLE_MARGIN;
    ASSERT_EQ(host.StartPage(records), KOVA_OK);

    auto settings = ReadPageImageStream(host.output).settings;
    EXPECT_EQ(settings['A'], (Bytes{0, 1, 0, 0, 1, 2, 0, 0}));
    // The resolution of 360 is 0x168, sent once for each direction with the low byte first.
    EXPECT_EQ(settings['R'], (Bytes{0x68, 1, 0, 0, 0x68, 1, 0, 0}));
    // The template's 9s survive except where values are filled in, here with the high byte first:
    // the resolution at bytes 1 and 2, the width at 5 to 8 and the length at 11 to 14. The trailer
    // is passed on as it stands.
    EXPECT_EQ(host.Bytes(PARAM_CMD_MEDIA), (Bytes{9, 1, 0x68, 9, 9, 1, 2, 3, 4, 9, 9, 0, 0, 5, 6}));
    EXPECT_EQ(host.Bytes(PARAM_CMD_MEDIA_TRAILER), (Bytes{7, 8}));
    EXPECT_EQ(host.Ints(PARAM_CMD_MODE_SWITCH_OFF).at(0), 1);
}

TEST(PageImage, DoesNotStartWithMissingOrDamagedPrinterData) {
    using Change = std::function<void(SamplePrinter&)>;
    const auto undefine = [](ParamID id) {
        return [=](SamplePrinter& printer) {
            printer.print_modes.Undefine(id);
            printer.ini["HT_ThreadNum"] = "";
        };
    };
    // The other media parameters are given values, so that the template's length alone is at
    // fault: 13 entries cannot hold the media length, which reaches up to byte 14.
    const Change short_template = [](SamplePrinter& printer) {
        for (const ParamID id : {PARAM_MEDIA_WIDTH, PARAM_MEDIA_LENGTH, PARAM_MEDIA_TRAILER_TEMPLATE}) {
            printer.print_modes.Parameter(id).default_value = {1};
        }
        printer.print_modes.Parameter(PARAM_MEDIA_TEMPLATE).default_value = Values(13);
    };
    const Change cut_screen = [](SamplePrinter& printer) {
        HalftoneResources resources = SampleHalftoneResources();
        // One screen resource is cut to 20 bytes and the container is built again around it, so
        // the damage lies in the resource and not in the container.
        resources.resources[SAMPLE_SCREEN + 1].resize(20);
        printer.files["HR"] = resources.BuildContainer();
    };
    const std::pair<Change, KovaErrorCode> cases[] = {
        {undefine(PARAM_RIGHT_MARGIN), KOVA_ERR_INTERNAL},
        {undefine(PARAM_PRINTABLE_LENGTH), KOVA_ERR_INTERNAL},
        {undefine(PARAM_THREAD_COUNT), KOVA_ERR_PARAM_OUTRANGE},
        {short_template, KOVA_ERR_INTERNAL},
        {cut_screen, KOVA_ERR_INTERNAL},
    };
    for (const auto& [change, code] : cases) {
        TestHost host;
        change(host.printer);
        // The job itself still begins. The error appears when the page starts, and before any byte
        // of it is sent.
        ASSERT_EQ(host.Begin(MODE_LAYERED, KOVA_SPOOL_PAGE_IMAGE), KOVA_OK);
        const Bytes before = host.output;
        EXPECT_EQ(host.StartPage(PicturePage()), code);
        EXPECT_EQ(host.output, before);
    }
}

TEST(PageImage, FailsWhereverTheHostRefusesAWrite) {
    const TestPage page = PicturePage();
    for (const char* megabytes : {"0", "1"}) {
        TestHost host;
        host.printer.ini["MW_SpoolBufferSize"] = megabytes;
        ASSERT_EQ(host.Begin(MODE_SCREENED, KOVA_SPOOL_PAGE_IMAGE), KOVA_OK);
        ASSERT_EQ(host.PrintPage(page), KOVA_OK);
        // The second page is the one measured, so the count does not include anything that only a
        // job's first page sends.
        host.callbacks_made = 0;
        ASSERT_EQ(host.PrintPage(page), KOVA_OK);

        // With N callbacks to a page, allowing N - 1 down to 0 puts the refusal at each of them in
        // turn. Every one must surface as an output error of PrintPage(), with a spool buffer or
        // without.
        for (int64_t accepted = host.callbacks_made - 1; accepted >= 0; --accepted) {
            host.callbacks_left = accepted;
            EXPECT_EQ(host.PrintPage(page), KOVA_ERR_OUTPUT) << accepted;
            host.callbacks_left = INT64_MAX;
            // The first try may still meet the refusal; after a refused page start there is no page to end.
            if (host.EndPage() == KOVA_ERR_OUTPUT) host.EndPage();
        }
        // After all these refusals the job must still end normally.
        EXPECT_EQ(host.EndJob(), KOVA_OK);
    }
}

TEST(PageImage, WithLayersCountsTheDotsOfTheRasterJob) {
    // An odd height leaves a line for the end of the page.
    const TestPage page = {{HostImage({.planar = true}, WIDTH, 51, [](int32_t x, int32_t y, int32_t channel) {
        return channel == 3 ? 0 : Picture(x, y, channel);
    })}};
    const auto count = [&](int32_t mode, int32_t spool_type) {
        TestHost host;
        EXPECT_EQ(host.Begin(mode, spool_type), KOVA_OK);
        EXPECT_EQ(host.PrintPage(page), KOVA_OK);  // without counting, which a page image does with other engines
        // Counting is switched on between two pages of one job, so the second page has to take up
        // the change.
        EXPECT_EQ(host.Set(KOVA_PARAM_DOT_COUNT_MODE, {KOVA_DOT_COUNT_ON}), KOVA_OK);
        EXPECT_EQ(host.PrintPage(page, {17}), KOVA_OK);
        return DotCounts(host);
    };
    const auto rasters = count(MODE_LAYERED, KOVA_SPOOL_BYTES);
    EXPECT_GT(std::accumulate(rasters.begin(), rasters.end(), uint64_t{0}), 1000U);
    EXPECT_EQ(count(MODE_LAYERED, KOVA_SPOOL_PAGE_IMAGE), rasters);
    // Without layers a page image leaves the counts at zero, but all twelve of them are still
    // there, three for each channel.
    EXPECT_EQ(count(MODE_SCREENED, KOVA_SPOOL_PAGE_IMAGE), std::vector<uint64_t>(3 * CHANNELS));
}

TEST(PageImage, SendsEveryPixelWhileInkIsEstimatedFromASample) {
    TestHost host;
    ASSERT_EQ(host.Begin(MODE_LAYERED, KOVA_SPOOL_PAGE_IMAGE), KOVA_OK);
    ASSERT_EQ(host.Set(KOVA_PARAM_INK_AMOUNT_MODE, {KOVA_INK_AMOUNT_ESTIMATE}), KOVA_OK);
    ASSERT_EQ(host.Set(KOVA_PARAM_INK_AMOUNT_SKIP_PIXEL, {2}), KOVA_OK);
    // The estimate on its own would keep the job from sending anything; with dot counting on, it
    // prints as well. The estimate may skip pixels, but the stream must hold them all.
    ASSERT_EQ(SetInternal(host, PARAM_DOT_COUNT_MODE, KOVA_DOT_COUNT_ON), KOVA_OK);
    ASSERT_EQ(host.PrintPage(PicturePage({.data_type = KOVA_DATA_RGB_16}), {20, 1, 7}), KOVA_OK);
    EXPECT_EQ(Joined(ReadPageImageStream(host.output).pages.at(0)), PicturePixels(0, HEIGHT));
    EXPECT_GT(DotCounts(host).at(0), 0U);
}

TEST(PageImage, WithLayersPublishesOneSetupProductWithEveryLayersScreen) {
    // Tags of chunks in the setup product. The matrices of the layers follow one another from
    // FIRST_MATRIX on.
    constexpr uint32_t SCREEN_HEADER = 0x40000, FIRST_MATRIX = 0x40010;
    TestHost host;
    ASSERT_EQ(host.Begin(MODE_SCREENED, KOVA_SPOOL_PAGE_IMAGE), KOVA_OK);
    ASSERT_EQ(host.PrintPage(PicturePage()), KOVA_OK);
    // A print mode without layers publishes no product, so what is read further down stems from
    // the layered page.
    EXPECT_TRUE(host.Bytes(PARAM_SETUP_PRODUCT).empty());

    ASSERT_EQ(host.Set(KOVA_PARAM_PRINT_MODE, {MODE_LAYERED}), KOVA_OK);
    ASSERT_EQ(host.PrintPage(PicturePage()), KOVA_OK);
    const Bytes product = host.Bytes(PARAM_SETUP_PRODUCT);
    std::map<uint32_t, Bytes> chunks;
    ByteReader in(product, ByteOrder::Little);
    // Each chunk is a 32-bit tag, a 32-bit length and its data. The tag starts at 1 just to enter
    // the loop, which ends after the chunk with tag 0 or when the data runs short. A repeated tag
    // would replace the earlier chunk.
    for (uint32_t tag = 1; tag != 0 && in.Ok();) {
        tag = in.U32();
        const auto data = in.Take(in.U32());
        chunks[tag].assign(data.begin(), data.end());
    }
    ASSERT_TRUE(in.Ok() && in.Remaining() == 0);
    // Byte 4 of the screen header holds the number of layers.
    EXPECT_EQ(chunks.at(SCREEN_HEADER).at(4), 2);
    EXPECT_NE(chunks.at(FIRST_MATRIX), chunks.at(FIRST_MATRIX + 1));
}

TEST(PageImage, CountsDotsOnlyWhileThePrintModeHasLayers) {
    TestHost host;
    ASSERT_EQ(host.Begin(MODE_LAYERED, KOVA_SPOOL_PAGE_IMAGE), KOVA_OK);
    ASSERT_EQ(host.Set(KOVA_PARAM_DOT_COUNT_MODE, {KOVA_DOT_COUNT_ON}), KOVA_OK);
    ASSERT_EQ(host.PrintPage(PicturePage()), KOVA_OK);
    EXPECT_GT(DotCounts(host).at(0), 0U);

    ASSERT_EQ(host.Set(KOVA_PARAM_PRINT_MODE, {MODE_SCREENED}), KOVA_OK);
    ASSERT_EQ(host.PrintPage(PicturePage()), KOVA_OK);
    // The counts must read zero again, not keep those of the layered page before.
    EXPECT_EQ(DotCounts(host), std::vector<uint64_t>(3 * CHANNELS));
    // The stream now holds two pages; the second must be complete although nothing was counted for
    // it.
    EXPECT_EQ(Joined(ReadPageImageStream(host.output).pages.at(1)), PicturePixels(0, HEIGHT));
}

}  // namespace
}  // namespace kova::test
