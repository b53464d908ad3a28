// Pages, gaps, banners and repeats: where the paper goes, and what the printer is told.
#include <functional>

#include "samples/command_resource_builder.h"
#include "tests/system/printed_dots.h"

namespace kova::test {
namespace {

using namespace samples;

constexpr int32_t WIDTH = 50;

// Solid inks, which go through the halftoning engine, or the same dots ready-made.
TestPage Pattern(int32_t height, uint32_t seed = 0, bool ready_made = false, int32_t inks = 4) {
    // Noise(2, seed) gives 0 or 1, so a sample is either nothing or the full value: 255 for ink,
    // LARGE_DOT for ready-made dots. Both are expected to print as the dots that PatternDots gives
    // for the same seed.
    const auto sample = [=](int32_t x, int32_t y, int32_t channel) {
        return Noise(2, seed)(x, y, channel) * (ready_made ? LARGE_DOT : 255);
    };
    return {{{ready_made ? DotFormat(inks, 2) : InkFormat(inks), WIDTH, height, sample}}};
}

SampleFunction PatternDots(uint32_t seed = 0) {
    return [=](int32_t x, int32_t y, int32_t channel) { return LARGE_DOT * Noise(2, seed)(x, y, channel); };
}

// The letters of the sample printer's job and page commands.
std::string Settings(const PrintedJob& job) {
    std::string letters;
    for (const PrinterCommand& command : job.settings) letters += command.letter;
    return letters;
}

TEST(JobFlow, FeedsThePaperAcrossGaps) {
    // The printer's band is 64 rasters: these gaps cross none, one and several of its boundaries.
    const std::pair<int32_t, int32_t> BANDS[] = {{70, 81}, {85, 102}, {131, 150}, {150, 192}, {256, 257}, {451, 500}};
    // A band includes its top raster but not its bottom one. With boundaries at multiples of 64,
    // the gap from 81 to 85 crosses none, 102 to 131 crosses 128, and 257 to 451 crosses 320, 384
    // and 448. The bands that meet at 150 leave no gap.
    for (const bool ready_made : {false, true}) {
        HostInMode host(MODE_SCREENED);
        host.Set(KOVA_PARAM_THREAD_COUNT, {3});
        const TestPage page = Pattern(600, 0, ready_made);
        host.StartJob();
        ASSERT_EQ(host.StartPage(page), KOVA_OK);
        for (const auto& [top, bottom] : BANDS) ASSERT_EQ(host.Band(page, top, bottom), KOVA_OK);
        ASSERT_EQ(host.EndPage(), KOVA_OK);

        // Dots are expected at their raster on the page, not within their band, so a wrong feed
        // over a gap shifts them and fails. The page is 600 rasters high, but its last band ends
        // at 500.
        EXPECT_TRUE(ShowsAll(host.Printed().pages.at(0), FOUR_INKS, WIDTH, 500, [&](int32_t x, int32_t y, int32_t c) {
            const auto covers = [y](const auto& band) { return band.first <= y && y < band.second; };
            return std::ranges::any_of(BANDS, covers) ? PatternDots()(x, y, c) : 0;
        })) << ready_made;
    }
}

TEST(JobFlow, EachPageStartsAtTheTopAndSettingsAreSentAgainOnlyAfterAChange) {
    HostInMode host(MODE_SCREENED);
    host.StartJob();
    ASSERT_EQ(host.PrintPage(Pattern(75, 0)), KOVA_OK);
    ASSERT_EQ(host.PrintPage(Pattern(130, 1)), KOVA_OK);
    ASSERT_EQ(host.Set(KOVA_PARAM_PRINT_MODE, {MODE_LAYERED}), KOVA_OK);
    ASSERT_EQ(host.PrintPage({{{DotFormat(6, 1), 30, 20, Noise(2)}}}), KOVA_OK);
    ASSERT_EQ(host.EndJob(), KOVA_OK);

    const PrintedJob job = host.Printed();
    ASSERT_EQ(job.pages.size(), 3u);
    EXPECT_TRUE(ShowsAll(job.pages[0], FOUR_INKS, WIDTH, 75, PatternDots(0)));
    EXPECT_TRUE(ShowsAll(job.pages[1], FOUR_INKS, WIDTH, 130, PatternDots(1)));
    EXPECT_TRUE(ShowsAll(job.pages[2], SIX_SOURCE_INKS, 30, 20, Noise(2), 1));
    // @G opens the job. UDSCc stands before the first page and again after the change of mode,
    // while the second page has nothing but its B and E. The last @ closes the job.
    EXPECT_EQ(Settings(job), "@GUDSCcBEBEUDSCcBE@");
}

TEST(JobFlow, APageDoesNotDependOnThePagesBeforeIt) {
    const TestPage page = {{RgbPhotograph(90, 77)}};
    for (const int32_t mode : {MODE_SCREENED, MODE_DIFFUSED}) {
        HostInMode host(mode);
        const PrintedPage alone = PrintOnePage(host, page);
        // Drops the first job's bytes, so that index 1 below is the second page of the new job.
        host.output.clear();
        host.StartJob();
        ASSERT_EQ(host.PrintPage({{RgbPhotograph(40, 33, 360)}}), KOVA_OK);
        ASSERT_EQ(host.PrintPage(page), KOVA_OK);
        EXPECT_EQ(host.Printed().pages.at(1).planes, alone.planes) << mode;
    }
}

TEST(JobFlow, ThePrinterIsToldTheSizeOfAKnownPaper) {
    HostInMode host(MODE_SCREENED);
    const TestPage page = Pattern(8);
    PageRecords records(page);
    // Names the paper without giving its size; StartPage writes the size back into this record.
    records.base = {PAPER_LETTER};
    host.StartJob();
    ASSERT_EQ(host.StartPage(records), KOVA_OK);
    EXPECT_EQ(records.base.paper_size_x, 3060);

    // Held in a variable because the iterator found next points into it.
    const auto settings = host.Printed().settings;
    const auto size = std::ranges::find(settings, 'S', &PrinterCommand::letter);
    ASSERT_NE(size, settings.end());
    // Two little-endian 32-bit numbers: F4 0B is 0x0BF4 = 3060 and 78 0F is 0x0F78 = 3960, which
    // is 8.5 by 11 inches at 360 to the inch.
    EXPECT_EQ(size->parameters, std::vector<uint8_t>({0xF4, 0x0B, 0, 0, 0x78, 0x0F, 0, 0}));  // 3060 x 3960
}

TEST(JobFlow, BannerPagesFollowEachOtherOnOneSheet) {
    constexpr int32_t HEIGHT = 75;
    // Ready-made dots of two layers go into the first.
    const struct {
        int32_t mode;
        int32_t inks;
        int dot;
        std::vector<int> layers;
    } MODES[] = {{MODE_SCREENED, 4, LARGE_DOT, {0}}, {MODE_LAYERED, 6, 1, {1, 2}}};
    for (const auto& [mode, inks, dot, layers] : MODES) {
        for (const bool ready_made : {false, true}) {
            HostInMode host(mode);
            host.Set(KOVA_PARAM_PAGE_KIND, {KOVA_PAGE_BANNER});
            host.Set(KOVA_PARAM_THREAD_COUNT, {2});
            host.StartJob();
            for (const uint32_t seed : {0u, 1u, 2u}) {
                const auto sample = [=](int32_t x, int32_t y, int32_t channel) {
                    return Noise(2, seed)(x, y, channel) * (ready_made ? dot : 255);
                };
                const TestPage page = {
                    {{ready_made ? DotFormat(inks, dot == 1 ? 1 : 2) : InkFormat(inks), WIDTH, HEIGHT, sample}}};
                ASSERT_EQ(host.PrintPage(page, {20}), KOVA_OK);
            }
            ASSERT_EQ(host.EndJob(), KOVA_OK);

            const PrintedJob job = host.Printed();
            ASSERT_EQ(job.pages.size(), 1u);
            EXPECT_TRUE(job.pages[0].ejected);
            const auto dots = [&](int32_t x, int32_t y, int32_t channel) {
                // Division picks the banner page and the remainder its raster: y = 160 is raster
                // 10 of the page with seed 2.
                return dot * Noise(2, static_cast<uint32_t>(y / HEIGHT))(x, y % HEIGHT, channel);
            };
            for (const int layer : ready_made ? std::vector{layers.front()} : layers) {
                EXPECT_TRUE(
                    ShowsAll(job.pages[0], inks == 4 ? FOUR_INKS : SIX_SOURCE_INKS, WIDTH, 3 * HEIGHT, dots, layer))
                    << "mode " << mode << ", layer " << layer << (ready_made ? ", ready-made" : "");
            }
        }
    }
}

TEST(JobFlow, RepeatedPagesStandBetweenTheRepeatCommands) {
    HostInMode host(MODE_SCREENED);
    host.Set(KOVA_PARAM_PAGE_KIND, {KOVA_PAGE_BANNER});  // which a repeat sets aside
    host.StartJob();
    ASSERT_EQ(Kova().StartRepeatMode(host.handle), KOVA_OK);
    ASSERT_EQ(host.PrintPage(Pattern(75, 0)), KOVA_OK);
    ASSERT_EQ(Kova().DoRepeat(host.handle), KOVA_OK);
    ASSERT_EQ(host.PrintPage(Pattern(75, 1)), KOVA_OK);
    ASSERT_EQ(Kova().EndRepeatMode(host.handle), KOVA_OK);
    ASSERT_EQ(host.EndJob(), KOVA_OK);

    const PrintedJob job = host.Printed();
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_TRUE(ShowsAll(job.pages[0], FOUR_INKS, WIDTH, 75, PatternDots(0)));
    EXPECT_TRUE(ShowsAll(job.pages[1], FOUR_INKS, WIDTH, 75, PatternDots(1)));
    // One r stands before the first page, one between the pages and one after the second. Both
    // pages have their own B and E in spite of the banner setting, and UDSCc is not sent again
    // after the second r.
    EXPECT_EQ(Settings(job), "@GrUDSCcBErBEr@");
}

// A job with every kind of output. It stops at the first call that fails.
KovaErrorCode RunEventfulJob(TestHost& host, int32_t inks = 4) {
    // Of 260 rasters, the bands send 0 to 65 and 200 to 257: the first fills a printer band of 64
    // and starts another, the gap needs a feed, and the last three rasters are never sent.
    const TestPage page = Pattern(260, 0, false, inks);
    const std::function<KovaErrorCode()> calls[] = {
        [&] { return host.StartJob(); },
        [&] { return host.StartPage(page); },
        [&] { return host.Band(page, 0, 65); },
        [&] { return host.Band(page, 200, 257); },
        [&] { return host.EndPage(); },
        [&] { return Kova().StartRepeatMode(host.handle); },
        [&] { return host.PrintPage(Pattern(1, 0, false, inks)); },
        [&] { return Kova().EndRepeatMode(host.handle); },
        [&] { return host.EndJob(); },
    };
    for (const auto& call : calls) {
        // Relies on KOVA_OK being zero, the one value that lets the loop go on.
        if (const KovaErrorCode code = call()) return code;
    }
    return KOVA_OK;
}

void UseSpoolBuffer(TestHost& host) {
    host.printer.ini["MW_SpoolBufferSize"] = "1";
}

TEST(Spooling, TagsEveryByteAlikeWithAndWithoutABuffer) {
    HostInMode direct(MODE_SCREENED, KOVA_SPOOL_TAGGED);
    HostInMode buffered(MODE_SCREENED, KOVA_SPOOL_TAGGED, UseSpoolBuffer);
    HostInMode untagged(MODE_SCREENED, KOVA_SPOOL_BYTES, UseSpoolBuffer);
    for (TestHost* host : {&direct, &buffered, &untagged}) ASSERT_EQ(RunEventfulJob(*host), KOVA_OK);
    EXPECT_EQ(buffered.tagged, direct.tagged);
    EXPECT_EQ(untagged.output, direct.output);

    Values tags;
    for (const auto& [tag, bytes] : direct.tagged) {
        tags.push_back(tag);
        // Each tagged piece is parsed on its own, so a tag must not change in the middle of a
        // command.
        for (const PrinterCommand& command : ParsePrinterCommands(bytes)) {
            using enum PrinterCommand::Kind;
            // The equality works both ways: a band piece holds no setting or form feed, and a
            // piece with another tag holds nothing else.
            EXPECT_EQ(tag == KOVA_TAG_BAND, command.kind != Setting && command.kind != FormFeed);
        }
    }
    EXPECT_EQ(tags,
              Values({KOVA_TAG_JOB, KOVA_TAG_FIRST_PAGE, KOVA_TAG_PAGE, KOVA_TAG_BAND, KOVA_TAG_PAGE, KOVA_TAG_REPEAT,
                      KOVA_TAG_PAGE, KOVA_TAG_BAND, KOVA_TAG_PAGE, KOVA_TAG_REPEAT, KOVA_TAG_JOB}));
}

TEST(Spooling, APageLargerThanTheBufferArrivesWhole) {
    const TestPage page = {{{DotFormat(4, 2), 2000, 700, Noise(4)}}};
    HostInMode direct(MODE_SCREENED);
    HostInMode buffered(MODE_SCREENED, KOVA_SPOOL_BYTES, UseSpoolBuffer);
    EXPECT_TRUE(PrintJob(buffered, page) == PrintJob(direct, page));
    // Makes sure that the page is a real test of the buffer. Four inks of two-bit dots on 2000 x
    // 700 pixels are 1,400,000 bytes unpacked, and the output has to exceed 1,048,576.
    EXPECT_GT(direct.output.size(), 1u << 20);
}

TEST(Spooling, ARefusalAtAnyPointFailsACallAndTheInstanceCanStillBeDeleted) {
    // In the second mode each of two layers has its own microweave job, which writes at page end and at a feed. The
    // ring does not depend on the mode.
    const struct {
        int32_t mode;
        int32_t inks;
        std::vector<bool> with_ring;
    } MODES[] = {{MODE_SCREENED, 4, {false, true}}, {MODE_LAYERED, 6, {false}}};
    for (const auto& [mode, inks, with_ring] : MODES) {
        for (const bool buffered : with_ring) {
            // Refuses the first callback, then the second and so on, with a new host for each
            // attempt. If the whole job makes 12 callbacks, it runs 13 times: with 0 to 11
            // accepted it has to fail, and with 12 it succeeds and ends the loop.
            for (int64_t accepted = 0;; ++accepted) {
                HostInMode host(mode, KOVA_SPOOL_TAGGED, buffered ? UseSpoolBuffer : nullptr);
                host.callbacks_left = accepted;
                const KovaErrorCode code = RunEventfulJob(host, inks);
                if (host.callbacks_made <= accepted) {
                    EXPECT_EQ(code, KOVA_OK);
                    break;
                }
                // The second is the microweave library's own report of a write that it made.
                const bool from_microweave = (host.OriginAndDetail() & KOVA_ORIGIN_MASK) == KOVA_ORIGIN_OUTPUT;
                EXPECT_TRUE(code == KOVA_ERR_OUTPUT || (code == KOVA_ERR_INTERNAL && from_microweave))
                    << std::hex << code << " after " << std::dec << accepted << " in mode " << mode;
                // Deletion can have output of its own, so the host accepts everything again; the
                // deletion must then succeed wherever the job stopped.
                host.callbacks_left = INT32_MAX;
                EXPECT_EQ(host.Delete(), KOVA_OK) << accepted;
            }
        }
    }
}

TEST(Spooling, ARepeatCommandRefusedFromTheRingStillStartsRepeatMode) {
    HostInMode host(MODE_SCREENED, KOVA_SPOOL_BYTES, UseSpoolBuffer);
    host.Set(KOVA_PARAM_PAGE_KIND, {KOVA_PAGE_BANNER});  // which repeat mode sets aside
    host.StartJob();
    // Any value but zero would do: the zero read back below shows that repeat mode began although
    // its command was refused.
    const int32_t planes_used = 5;
    ASSERT_EQ(Kova().PrvSetValue(host.handle, PARAM_PLANE_COUNTER, &planes_used, 1), KOVA_OK);
    host.callbacks_left = 0;
    EXPECT_EQ(Kova().StartRepeatMode(host.handle), KOVA_ERR_OUTPUT);
    host.callbacks_left = INT64_MAX;
    EXPECT_EQ(host.Ints(PARAM_PLANE_COUNTER), Values({0}));

    // Banner pages would share one page start and one end; repeated pages are cut paper.
    for (const uint32_t seed : {0u, 1u}) ASSERT_EQ(host.PrintPage(Pattern(8, seed)), KOVA_OK);
    ASSERT_EQ(host.EndJob(), KOVA_OK);
    // There is no r, since that command was refused. The two pairs of B and E show that the banner
    // setting is set aside all the same.
    EXPECT_EQ(Settings(host.Printed()), "@GUDSCcBEBE@");
}

TEST(Spooling, RefusedClosingCommandsLeaveAHandleThatOnlyAnswers) {
    constexpr int32_t CLOSING_GROUP = 10;
    HostInMode host(MODE_SCREENED, KOVA_SPOOL_BYTES, [](TestHost& self) {
        // Gives the printer a closing command, so that deleting the instance has something to
        // write that the host can refuse.
        self.printer.files["CR"] = BuildCommandResource({{CLOSING_GROUP, {{ConstElement("\x1B@")}}}});
        self.EnableLogs();
    });
    const TestPage page = Pattern(8);
    host.StartJob();
    host.StartPage(page);
    host.callbacks_left = 0;
    // The refusal comes out of Delete and leaves the handle without its job controller: the calls
    // below that need it fail with a message, while a parameter can still be read.
    EXPECT_EQ(host.Delete(), KOVA_ERR_OUTPUT);

    // It can never be freed; this keeps the leak checker from reporting it.
    [[maybe_unused]] static volatile KovaHandle kept = host.handle;
    host.callbacks_left = INT32_MAX;
    EXPECT_EQ(host.Band(page, 0, 8), KOVA_ERR_INTERNAL);
    EXPECT_EQ(host.Delete(), KOVA_ERR_INTERNAL);
    EXPECT_EQ(host.Message(), "JobCtrl is KV_NULL (Job Controler)\n");
    EXPECT_EQ(host.Ints(PARAM_PRINT_MODE), Values({MODE_SCREENED}));
}

TEST(Spooling, AfterRefusedClosingCommandsNoCallReachesTheMissingController) {
    constexpr int32_t CLOSING_GROUP = 10;
    HostInMode host(MODE_SCREENED, KOVA_SPOOL_BYTES, [](TestHost& self) {
        self.printer.files["CR"] = BuildCommandResource({{CLOSING_GROUP, {{ConstElement("\x1B@")}}}});
        self.EnableLogs();
    });
    host.StartJob();
    host.callbacks_left = 0;
    ASSERT_EQ(host.Delete(), KOVA_ERR_OUTPUT);
    // Static storage keeps the handle reachable for the leak checker after the test returns, and
    // volatile keeps the otherwise unused store.
    [[maybe_unused]] static volatile KovaHandle kept = host.handle;
    host.callbacks_left = INT32_MAX;

    const std::function<KovaErrorCode()> CALLS[] = {
        [&] { return host.StartPage(Pattern(8)); },
        [&] { return host.Set(KOVA_PARAM_THREAD_COUNT, {2}); },
        [&] { return Kova().StartRepeatMode(host.handle); },
        [&] { return host.EndJob(); },
    };
    for (const auto& call : CALLS) {
        EXPECT_EQ(call(), KOVA_ERR_INTERNAL);
        EXPECT_EQ(host.Message(), "JobCtrl is KV_NULL (Job Controler)\n");
    }
    EXPECT_EQ(host.Ints(KVIDS32_PRT_INKSET_ALL), FOUR_INKS);
}

TEST(RasterCallback, ThatRefusesFailsTheBand) {
    HostInMode host(MODE_SCREENED, KOVA_SPOOL_HALFTONE);
    // The first raster callback is accepted and the second refused, so the failure comes in the
    // middle of the output and PrintPage has to hand it on.
    host.callbacks_left = 1;
    host.StartJob();
    EXPECT_EQ(host.PrintPage(Pattern(100)), KOVA_ERR_OUTPUT);
}

}  // namespace
}  // namespace kova::test
