/*
 * Prints pages through the Core job on made-up weave designs and puts the passes together again to
 * see whether each dot landed where the page has it. A WeaveJob holds the design's resources, the
 * host's side and a model of the head; its calls go from Start over StartPage and Draw to
 * MW_EndPage, and Print covers what is left of that. HasPrinted then compares the collected output
 * with the expected page. The rest checks feeds and positions in printer units, the codes for
 * wrong calls, faulty resources and refused memory, and the answers to queries about the plan.
 */
#include "microweave/tavi/core/core_job.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "samples/microweave_container.h"
#include "tests/microweave/tavi/weave_job.h"

namespace kova::microweave {
namespace {

using samples::InterleavedWeave;
using samples::WeaveDesign;
using test::DotPage;
using test::OnPaper;
using test::SolidDots;
using test::WeaveJob;
using Kind = samples::PrinterCommand::Kind;

// Two bits a dot, three bytes a line, one ink and 61 rasters. Every dot is set, so a raster that
// is left out or printed in the wrong place shows.
const DotPage PAGE = SolidDots({2, 3, 1, 61});

// `rasters` rasters of the page, from `first` on.
DotPage Slice(DotPage page, int32_t first, int32_t rasters) {
    // Drops the rasters above the slice, inks and all: from raster 10 of a page with one ink and
    // three bytes a line, that is 30 bytes. Bytes below the slice stay in the buffer, where the
    // new raster count hides them.
    page.bytes.erase(page.bytes.begin(), page.bytes.begin() + first * page.inks * page.line_bytes);
    page.rasters = rasters;
    return page;
}

TEST(CoreJob, PrintsAPassOnlyOnceItsRastersHaveComeAndPadsAShortPage) {
    WeaveJob job(InterleavedWeave({}));
    ASSERT_EQ(job.Start(PAGE), 0);
    ASSERT_EQ(job.StartPage(), 0);
    // The passes stand at -24, -17, -10 and so on, and reach 24 rasters further.
    ASSERT_EQ(job.Draw(PAGE, 0, 7), 0);
    // The first pass reaches down to raster 0 and the second to raster 7. Seven rasters end at
    // raster 6, so one pass is out; raster 7 then releases the second.
    EXPECT_EQ(job.Blocks().size(), 1u);
    ASSERT_EQ(job.Draw(PAGE, 7, 8), 0);
    EXPECT_EQ(job.Blocks().size(), 2u);
    ASSERT_EQ(MW_EndPage(job.job), 0);
    // The page was started with 61 rasters and ends after 8. The passes still to come take blank
    // rows for what never came, and must not fail for want of data.
    EXPECT_TRUE(job.HasPrinted(Slice(PAGE, 0, 8)));
}

TEST(CoreJob, CrossesAGapInOneFeed) {
    DotPage page{2, 3, 1, 200};
    // Only rasters 0 and 140 have dots, and the host never hands over those between. The passes
    // over the gap print nothing, and their feeds add up to one of 140.
    page.Raster(0, 0)[0] = page.Raster(0, 140)[2] = 0x03;
    WeaveJob job(InterleavedWeave({}));
    ASSERT_EQ(job.Start(page), 0);
    ASSERT_EQ(job.StartPage(), 0);
    ASSERT_EQ(job.Draw(page, 0, 1), 0);
    ASSERT_EQ(job.Draw(page, 140, 141), 0);
    ASSERT_EQ(MW_EndPage(job.job), 0);
    EXPECT_EQ(job.Feeds(), std::vector{140});
    // A line has three bytes, and rows are sent with an even number.
    EXPECT_EQ(job.Blocks().at(1).row_bytes, 4u);
    EXPECT_TRUE(job.HasPrinted(page));
}

TEST(CoreJob, PrintsOnlyBetweenTheMargins) {
    WeaveDesign design = InterleavedWeave({});
    design.Paper().top_margin = 10;
    design.Paper().bottom_margin = 6;
    const DotPage page = test::RandomDots(PAGE);
    for (const int32_t band : {1, 7, 100}) {
        WeaveJob job(design);
        ASSERT_EQ(job.Print(page, 0, band), 0);
        // Of 61 rasters, 10 go to the top margin and 6 to the bottom one, which leaves 45 from
        // raster 10 on. The size of the bands must not change that.
        EXPECT_TRUE(job.HasPrinted(Slice(page, 10, 45)));
    }
    // The margins now take up all 61 rasters, and a page with nothing to print is refused.
    design.Paper().bottom_margin = 51;
    EXPECT_EQ(WeaveJob(OnPaper(design, PAPER_SOURCE_ENDLESS)).Print(page), 1026);
}

TEST(CoreJob, GrowsAPageOfEndlessPaperWithItsData) {
    const DotPage page = test::RandomDots({2, 3, 2, 250});
    for (const bool lower_edge : {false, true}) {
        WeaveJob job(
            OnPaper(InterleavedWeave({.row_offsets = {2, 0}, .lower_edge = lower_edge}), PAPER_SOURCE_ENDLESS));
        // Only the length counts here: the job is planned for 60 rasters and then gets 250. On
        // endless paper the plan has to grow, while the same surplus on cut paper ends in 1016.
        ASSERT_EQ(job.Start(Slice(page, 0, 60)), 0);
        ASSERT_EQ(job.Print(page, 0, 25), 0);
        EXPECT_TRUE(job.HasPrinted(page));
    }
    // Here the last pass of each length is out before the page grows.
    WeaveJob in_bands(OnPaper(InterleavedWeave({.pitch = 1, .row_offsets = {0, 0}}), PAPER_SOURCE_ENDLESS));
    ASSERT_EQ(in_bands.Start(Slice(page, 0, 50)), 0);
    ASSERT_EQ(in_bands.Print(page, 0, 10), 0);
    EXPECT_TRUE(in_bands.HasPrinted(page));

    WeaveJob cut_paper(InterleavedWeave({.row_offsets = {2, 0}}));
    ASSERT_EQ(cut_paper.Start(Slice(page, 0, 60)), 0);
    EXPECT_EQ(cut_paper.Print(page, 0, 10), 1016);
}

TEST(CoreJob, GrowsAPageOfEndlessPaperOnlyBeforeItsLowerEdgeIsOut) {
    // A lower pass that the page's end places stands up to 20 rasters above it, and up to 27 with a pitch of 4.
    // With a ring of 19 it waits at the end, at 43 and at the 86 that the page grows to, to see whether the page goes
    // on. With a pitch of 4 the ring of 25 lets it go before the end of 59, and a band past the end is refused, unless
    // it comes in time.
    struct Case {
        int pitch;
        int ring_size;
        int32_t length;
        TaviErrorCode code;
    };
    const DotPage page = SolidDots({2, 3, 1, 179});
    for (const auto& [pitch, ring_size, length, code] :
         {Case{3, 19, 43, TAVI_OK}, {3, 19, 44, TAVI_OK}, {4, 25, 59, ERR_POSITION_BEHIND_HEAD}}) {
        WeaveDesign design =
            OnPaper(InterleavedWeave({.nozzles = 7, .pitch = pitch, .lower_edge = true}), PAPER_SOURCE_ENDLESS);
        design.Paper().ring_size = ring_size;
        // The first draw stops at the last whole band within the length, and the second goes
        // beyond it. For the length of 59, bands of 3 stop at 57 and then run over the end, which
        // is in time. Bands of 1 and 2 stop at 59 and 58, and what follows is refused.
        for (const int32_t band : {1, 2, 3}) {
            WeaveJob job(design);
            ASSERT_EQ(job.Start(Slice(page, 0, length)), 0);
            ASSERT_EQ(job.StartPage(3), 0);
            const TaviErrorCode expected = band < 3 ? code : TAVI_OK;
            ASSERT_EQ(job.Draw(page, 0, length - length % band, band), 0) << length << ", " << band;
            ASSERT_EQ(job.Draw(page, length - length % band, length + band, band), expected) << length << ", " << band;
            if (expected) continue;
            ASSERT_EQ(job.Draw(page, length + band, page.rasters, band), 0);
            ASSERT_EQ(MW_EndPage(job.job), 0);
            EXPECT_TRUE(job.HasPrinted(page, 3)) << length << ", " << band;
        }
    }
}

TEST(CoreJob, PlansAgainForALengthThatIsSetBeforeTheFirstPass) {
    WeaveDesign design = InterleavedWeave({.row_offsets = {0, 3}, .lower_edge = true});
    design.Paper().minimum_length = 56;
    const DotPage page = SolidDots({2, 3, 2, 200});
    WeaveJob job(design);
    ASSERT_EQ(job.Start(page), 0);
    ASSERT_EQ(job.StartPage(), 0);
    // The shortest length that the design allows is 56. A refused length changes nothing, and of
    // several accepted ones the last holds.
    EXPECT_EQ(job.Set(SetKind::LENGTH, 55), 1026);
    ASSERT_EQ(job.Set(SetKind::LENGTH, 90), 0);
    ASSERT_EQ(job.Set(SetKind::LENGTH, 83), 0);
    // Draw still accepts the 200 rasters that the job was started with; those from 83 on are
    // dropped. Once passes are out the length is fixed, hence the 1064 that follows.
    ASSERT_EQ(job.Draw(page, 0, 200), 0);
    EXPECT_EQ(job.Set(SetKind::LENGTH, 90), 1064);
    ASSERT_EQ(MW_EndPage(job.job), 0);
    EXPECT_TRUE(job.HasPrinted(Slice(page, 0, 83)));
}

TEST(CoreJob, MovesInksByTheHostsAdjustmentAndByTheSkew) {
    WeaveDesign design = InterleavedWeave({.row_offsets = {0, 4}});
    // The designs come with a ring that is just large enough, and one raster less already fails.
    // Inks that move apart need more rasters at once, so room is added.
    design.Paper().ring_size += 20;
    design.row_distances = {200, 100};
    design.Unit().flags = UNIT_SKEW_CORRECTION;

    // 5/1440 inch is two and a half rasters, and rounds to 3.
    WeaveJob adjusted(design);
    const uint8_t codes[] = {1};
    const int16_t values[] = {5}, divisors[] = {1440};
    const DotPage page = test::RandomDots({2, 3, 2, 40});
    ASSERT_EQ(adjusted.Start(page), 0);
    ASSERT_EQ(adjusted.Set(SetKind::INK_POSITION_ADJUST, InkPositionAdjust{1, codes, values, divisors}), 0);
    ASSERT_EQ(adjusted.Print(page), 0);
    // The page stays as it is and the model of the head is moved instead. Row 1 stands 4 rasters
    // off by design and the adjustment adds 3, so its offset is -7. The skew below takes 2 away
    // and leaves -2.
    adjusted.head.rows[1].offset = -7;
    EXPECT_TRUE(adjusted.HasPrinted(page));

    // Half of 120 micrometres is 1.7 rasters.
    WeaveJob skewed(design);
    skewed.correction = 120;
    skewed.head.rows[1].offset = -2;
    EXPECT_TRUE(skewed.PrintsOnce(page));
}

TEST(CoreJob, StatesFeedsAndPositionsInThePrintersOwnUnits) {
    WeaveDesign design = InterleavedWeave({.nozzles = 10, .pitch = 3, .planes = 2});
    design.Paper().start_position -= 5;
    // Feeds count 1080 units an inch, and a table adds 0 and 100 to them in turn. That is why
    // every other feed below is 107, a feed of 7 with 100 on top.
    design.Unit().feed_steps = {1080, {{0, 100}}};
    design.Unit().head_cycle = {2880, {{2, 1}, {10, 11, 20, 21}}};
    design.top_off_area = 8;
    WeaveJob job(design);
    // The second page must give the same numbers as the first, so the steps of both tables begin
    // again with each page.
    for (int page = 0; page < 2; ++page) {
        job.output.clear();
        ASSERT_EQ(job.Print(SolidDots({2, 8, 1, 30}), 32), 0);
        EXPECT_EQ(job.off_area.offarea_top, 6);
        // Five rasters are 7.5 units.
        const auto feeds = job.Feeds();
        EXPECT_EQ(std::vector(feeds.begin(), feeds.begin() + 4), (std::vector{8, 107, 7, 107}));
        std::vector<int32_t> positions;
        for (const auto& command : samples::ParsePrinterCommands(job.output))
            if (command.kind == Kind::Position && positions.size() < 6) positions.push_back(command.amount - 64);
        // The 32 given to Print comes out as 64 in these units and has been taken off, which
        // leaves the entries of the head cycle.
        EXPECT_EQ(positions, (std::vector{10, 11, 20, 11, 10, 21}));
    }
}

TEST(CoreJob, SignalsAMarkedPassWithAMoveOfZero) {
    WeaveDesign design = InterleavedWeave({.upper_edge = true, .lower_edge = true});
    design.Pattern().marks = {{RULE_LOWER, 1}};
    WeaveJob job(design);
    ASSERT_EQ(job.Print(PAGE), 0);
    // The zero stands between the body's feeds of 7 and the feeds of 1 that belong to the lower
    // edge, where the marked pass is.
    EXPECT_EQ(job.Feeds(), (std::vector{1, 1, 1, 1, 7, 7, 7, 7, 7, 0, 1, 1, 1}));
    EXPECT_TRUE(job.HasPrinted(PAGE));

    // Feeding after each pass, the page also ends with a move of zero.
    job.EndJob();
    job.writes_left = SIZE_MAX;
    // Create is called directly here, so the test itself has to put the job's memory in force. The
    // old job has been ended before its pointer is overwritten, and release() hands the new one
    // over to the WeaveJob.
    const EngineMemoryScope memory(job.environment);
    job.job = CoreJob::Create({.data = {PAGE.line_bytes, PAGE.rasters, 1},
                               .option = {.p_shift = job.shifts.data()},
                               .environment = job.environment,
                               .feed_after_pass = true})
                  .release();
    ASSERT_EQ(job.Print(PAGE), 0);
    EXPECT_EQ(job.Feeds(), (std::vector{1, 1, 1, 1, 7, 7, 7, 7, 7, 0, 1, 1, 1, 0}));
    EXPECT_TRUE(job.HasPrinted(PAGE));
}

TEST(CoreJob, MarksTheFirstDataOnce) {
    WeaveDesign design = OnPaper(InterleavedWeave({}), PAPER_SOURCE_ROLL);
    design.Unit().flags = UNIT_MARK_FIRST_DATA;
    // Gathers the letters of the setting commands in the order they were sent. D, m, f and e are
    // the page setup and d marks the first data. A blank page gets no d unless the instruction
    // asks for one at the page's start, and a page with both reasons still gets only one.
    const auto settings = [&](const DotPage& page, int32_t instruction) {
        WeaveJob job(design);
        job.StartJob(page, instruction);
        job.Print(page);
        std::string letters;
        for (const auto& command : samples::ParsePrinterCommands(job.output))
            if (command.kind == Kind::Setting) letters += command.letter;
        return letters;
    };
    EXPECT_EQ(settings(PAGE, 0), "Dmfed");
    EXPECT_EQ(settings({2, 3, 1, 61}, 0), "Dmfe");
    EXPECT_EQ(settings({2, 3, 1, 61}, INSTRUCTION_MARK_PAGE_START), "Dmfed");
    EXPECT_EQ(settings(PAGE, INSTRUCTION_MARK_PAGE_START), "Dmfed");
}

TEST(CoreJob, SendsRawWhatCodingWouldLengthenAndPadsAnOddWidth) {
    DotPage page{1, 9, 1, 1};
    // Nine different bytes have no runs, so coding them would only add to them. With one nozzle
    // that row is the whole block and goes out raw. With three, two blank rows join it and
    // compress well enough for the block to be coded.
    std::iota(page.bytes.begin(), page.bytes.end(), uint8_t{1});
    for (const auto& [nozzles, coded] : {std::pair{1, false}, {3, true}}) {
        WeaveJob job(InterleavedWeave({.nozzles = nozzles, .pitch = 1, .bits_per_dot = 1}));
        ASSERT_EQ(job.Print(page), 0);
        EXPECT_EQ(job.Blocks().at(0).coded, coded);
        EXPECT_EQ(job.Blocks().at(0).row_bytes, 10u);
        EXPECT_TRUE(job.HasPrinted(page));
    }
}

TEST(CoreJob, RefusesCallsOutOfOrderAndKeepsItsState) {
    WeaveJob job(InterleavedWeave({}));
    ASSERT_EQ(job.Start(PAGE), 0);
    // No page is open yet, so drawing and ending are refused. Neither refusal harms the job, as
    // the page can still be started below.
    EXPECT_EQ(job.Draw(PAGE, 0, 1), 1062);
    EXPECT_EQ(MW_EndPage(job.job), 1061);
    EXPECT_EQ(job.Set(SetKind::OFFAREA, AreaSet{}), 1006);
    EXPECT_EQ(job.Set(SetKind::BITLEN, 2), 1006);
    ASSERT_EQ(job.StartPage(), 0);
    EXPECT_EQ(job.StartPage(), 1060);
    EXPECT_EQ(job.Set(SetKind::COMMAND_OPTION, CommandOption{}), 1064);
    ASSERT_EQ(job.Draw(PAGE, 0, 9), 0);
    // Raster 8 has already come, and rasters may not go back. After this error the page takes no
    // more data, so even the correct raster 9 is refused. MW_EndPage still succeeds, but no other
    // page can be started.
    EXPECT_EQ(job.Draw(PAGE, 8, 9), 1016);
    EXPECT_EQ(job.Draw(PAGE, 9, 10), 1062);
    EXPECT_EQ(MW_EndPage(job.job), 0);
    EXPECT_EQ(job.StartPage(), 1060);
}

TEST(CoreJob, RefusesBadArguments) {
    // Each change is made before the job is started, and the code may come from any call that
    // Print makes. The limits lie close by: unit 7 is refused with version 1.3 and accepted with
    // 1.4. The entries that limit the writes show that the code tells which write failed.
    const std::pair<int, std::function<void(WeaveJob&)>> cases[] = {
        {1009, [](auto& job) { job.environment.move = nullptr; }},
        {1011, [](auto& job) { job.correction = 128; }},
        {1011, [](auto& job) { job.identifier.paper_source = 5; }},
        {1012, [](auto& job) { job.shifts[0] = 17; }},
        {1020, [](auto& job) { job.inks[0] = 9; }},
        {2001, [](auto& job) { job.identifier.wide_unit_no = 9; }},
        {2001, [](auto& job) { job.identifier = {.unit_no = 7, .version_major = 1, .version_minor = 3}; }},
        {0, [](auto& job) { job.identifier = {.unit_no = 7, .version_major = 1, .version_minor = 4}; }},
        {2002, [](auto& job) { job.identifier.paper_source = 1; }},
        {2007, [](auto& job) { job.resources.clear(); }},
        {4012, [](auto& job) { job.writes_left = 0; }},
        {4018, [](auto& job) { job.writes_left = 4; }},
        {4019, [](auto& job) { job.writes_left = 5; }},
    };
    for (const auto& [code, change] : cases) {
        WeaveJob job(InterleavedWeave({}));
        change(job);
        EXPECT_EQ(job.Print(PAGE), code);
    }
    EXPECT_EQ(WeaveJob(InterleavedWeave({})).Print(PAGE, -1), 1013);
}

TEST(CoreJob, GivesEachFaultOfTheResourceItsCode) {
    struct Case {
        // What Start returns. Faults that can be seen in the resource alone are found here, before
        // any page.
        int at_job;
        // What Print returns once the job has started. These faults show only when a page is
        // planned. It is 0 when the start already failed, as there is nothing to print with then.
        int at_page;
        std::function<void(WeaveDesign&)> damage;
    };
    const Case cases[] = {
        {2007, 0, [](auto& d) { d.units_per_inch = 0; }},
        {2007, 0, [](auto& d) { d.Unit().bits_per_dot = 0; }},
        {2007, 0, [](auto& d) { d.Pattern().pitch = 0; }},
        {2007, 0, [](auto& d) { d.Paper().ring_size = 0; }},
        {2007, 0, [](auto& d) { d.Unit().commands.nozzle_resolution = 0; }},
        {2007, 0, [](auto& d) { d.Unit().commands.extra_bytes.resize(257); }},
        {2007, 0, [](auto& d) { d.Unit().flags = UNIT_KIND2_ADDENDUM; }},
        {2007, 0,
         [](auto& d) {
             d.Unit().feed_steps = {720, {{}}};
         }},
        {2007, 0,
         [](auto& d) {
             d.Unit().expanded_rows = {0, {{}}};
         }},
        {2007, 0, [](auto& d) { d.Unit().mode_table = {1}; }},
        {2007, 0,
         [](auto& d) {
             d.Unit().modes = {{0x0002, 1, {0}}};
         }},
        {2007, 0,
         [](auto& d) {
             d.Unit().modes = {{MODE_THRESHOLD, 1, {9}, {4, 0, 1}}};
         }},
        {2007, 0,
         [](auto& d) {
             d.nozzle_counts = {4, 4}, d.overlaps = {1};
         }},
        // Nozzles that the head does not have, in a rule or another pattern.
        {2007, 0, [](auto& d) { d.nozzle_counts = {5}; }},
        {2007, 0, [](auto& d) { d.Rule(RULE_TRAILING).steps[0].end_nozzle = 8; }},
        {2007, 0,
         [](auto& d) {
             // The second pattern is a copy with a key of its own, and only the copy is damaged.
             // The first one is sound, so every pattern that the paper lists has to be checked,
             // not just the first.
             d.patterns.push_back(d.Pattern()), d.Paper().pattern_keys = {1, 2}, d.patterns[1].key = 2;
             d.patterns[1].rules[0].steps[0].end_nozzle = 9;
         }},
        // Upper passes that the body's would go back from: to the page's end, or, as the plan finds, further than its
        // first one.
        {2007, 0,
         [](auto& d) {
             d.Pattern().rules.insert(d.Pattern().rules.begin(), {RULE_UPPER, 0, 0, {{1, 0, 7}}});
         }},
        {2007, 0,
         [](auto& d) {
             d.Pattern().rules.insert(d.Pattern().rules.begin(), {RULE_UPPER_TRANSITION, 0, 0, {{1, 0, 7}}});
         }},
        {0, 3030,
         [](auto& d) {
             // The first of these rules again, with a last raster of 10 instead of 0. It gets
             // through the start, and the fault appears when the page is planned.
             d.Pattern().rules.insert(d.Pattern().rules.begin(), {RULE_UPPER, 0, 10, {{1, 0, 7}}});
         }},
        {2007, 0, [](auto& d) { d.Rule(RULE_BODY).steps.clear(); }},
        {2007, 0, [](auto& d) { d.Rule(RULE_BODY).u_labels.clear(); }},
        {2007, 0, [](auto& d) { d.Rule(RULE_BODY).t_labels = {2}; }},
        {2007, 0, [](auto& d) { d.Rule(RULE_LEADING).steps[0].first_nozzle = -1; }},
        {2007, 0, [](auto& d) { d.Rule(RULE_LEADING).steps[0].map_value = 1; }},
        {2007, 0, [](auto& d) { d.Rule(RULE_LEADING).code += RULE_CODE_STEP; }},
        {5006, 0, [](auto& d) { d.Unit().commands.pass_resolution = 0; }},
        {5006, 0, [](auto& d) { d.Unit().page_resolution *= 2; }},
        {1084, 0,
         [](auto& d) {
             d.Unit().modes = {{0x20, 2, {1, 2}}};
         }},
        {2003, 0, [](auto& d) { d.Pattern().key = 2; }},
        {8054, 0,
         [](auto& d) {
             d.row_distances = {1, 2};
         }},
        {0, 3019, [](auto& d) { d.Paper().pattern_keys = {-1}; }},
        {0, 3020, [](auto& d) { d.output_inks = {5}; }},
        {0, 3021,
         [](auto& d) {
             d.Pattern().rules.push_back({RULE_LOWER, -9, -1, {{1, 0, 7}}});
         }},
        {0, 3023, [](auto& d) { d.Rule(RULE_BODY).first_raster = 1000; }},
        {0, 3024, [](auto& d) { d.Rule(RULE_BODY).steps[0].feed = 0; }},
        {0, 3024, [](auto& d) { d.Pattern().lower_steps.clear(); }},
        {0, 2007, [](auto& d) { d.Pattern().lead_in = INT32_MAX; }},
        {0, 2007, [](auto& d) { --d.Paper().ring_size; }},
        // What is never used may be anything.
        {0, 0, [](auto& d) { d.Unit().mode_table = {-1}; }},
        {0, 0, [](auto& d) { d.Rule(RULE_BODY).last_raster = INT32_MAX; }},
        {0, 0, [](auto& d) { d.Pattern().rules.push_back({RULE_SWITCHING_MASKS + 9 * RULE_CODE_STEP}); }},
        {0, 0, [](auto& d) { d.Pattern().rules.push_back({RULE_BODY_OVERLAP + RULE_CODE_STEP}); }},
        {0, 0, [](auto& d) { d.with_carried_parts = true, d.Unit().flags = UNIT_EDGE_SKIPPING; }},
    };
    for (const Case& fault : cases) {
        WeaveDesign design = InterleavedWeave({.overlap = 2});
        // The damage has to be done before the WeaveJob is made, since that builds its resources
        // from the design.
        fault.damage(design);
        WeaveJob job(design);
        EXPECT_EQ(job.Start(PAGE), fault.at_job) << &fault - cases;
        // A failed start leaves no job. Print would then try to start one again, so it is skipped
        // and counts as 0.
        EXPECT_EQ(job.job ? job.Print(PAGE) : 0, fault.at_page) << &fault - cases;
    }
}

TEST(CoreJob, NamesEachBufferThatCannotBeAllocated) {
    // The job itself is the first block that it takes from the caller's memory.
    WeaveJob refused(InterleavedWeave({}));
    refused.LimitAllocations(0);
    EXPECT_EQ(refused.Print(PAGE), 1030);
    EXPECT_EQ(refused.job, nullptr);

    std::set<int> codes;
    // Allows one block more in each round, so that each request of a run is the first to fail
    // once. The loop ends with the run that gets all its blocks and returns 0. Since a set is
    // kept, blocks that share a code count once, and a new buffer with a code of its own has to be
    // added to the list.
    for (int allowed = 0; !codes.contains(0); ++allowed) {
        WeaveJob job(InterleavedWeave({}));
        job.LimitAllocations(allowed);
        codes.insert(job.Print(PAGE));
    }
    EXPECT_EQ(codes, (std::set{0,    1030, 1031, 1037, 1040, 1041, 1043, 1058, 2005, 2011, 2016, 2018, 2019, 2020, 2023,
                               2025, 2027, 2032, 2033, 2035, 2036, 3003, 3005, 3020, 4010, 5002, 5003, 5004, 5005}));
}

// On the Core path, and on the Simple Transform path with a plan.
class PlanQueries : public testing::TestWithParam<int32_t> {
protected:
    // Gives each query something to answer. The tests take these settings away again to see the
    // codes for a missing answer.
    PlanQueries() {
        design.Pattern().options = PATTERN_HAS_ZERO_DATA;
        design.Paper().minimum_length = 56;
        design.Paper().lower_correction = 13;
    }

    // Makes a new job from the design as it stands and opens a page. A test that changes the
    // design has to call it again, which ends the life of the job before it and of references to
    // it.
    WeaveJob& InPage() {
        job.emplace(design);
        job->resources[SIMPLE_TRANSFORM_TABLE_KEY] = samples::BuildSimpleTransformTable({});
        EXPECT_EQ(job->StartJob(PAGE, GetParam()), 0);
        // The result is left unchecked on purpose: the Core path refuses this kind with 1006, and
        // only the other path makes use of it.
        job->Set(SetKind::BITLEN, PAGE.bits);
        EXPECT_EQ(job->StartPage(), 0);
        return *job;
    }

    // T has to be the type that the kind writes, because MW_GetValue gets no more than its
    // address. With a code other than 0 the value returned means nothing, and callers drop it.
    template <typename T>
    T Get(GetKind kind, int code = 0) {
        T value{};
        EXPECT_EQ(MW_GetValue(job->job, kind, &value), code);
        return value;
    }

    // Copies the positions out of the array that the answer points to, so a test does not hold on
    // to memory that is not its own.
    std::vector<int32_t> Switching() {
        const auto answer = Get<SwitchingPosition>(GetKind::SWITCHING_POSITION);
        return {answer.p_switching_position, answer.p_switching_position + answer.num};
    }

    // The body's last pass stands at 32, the first lower pass at 39.
    WeaveDesign design = InterleavedWeave({.upper_edge = true, .lower_edge = true});
    std::optional<WeaveJob> job;
};

TEST_P(PlanQueries, DescribeTheEdgesAndTheHead) {
    InPage();
    const auto zero = Get<ZeroPosition>(GetKind::ZERO_STARTJOB);
    EXPECT_EQ((std::vector<int>{zero.Upper, zero.Lower, zero.AutoLower}), (std::vector{1, 1, 0}));
    EXPECT_EQ(Get<int32_t>(GetKind::MINIMUM_LENGTH), 56);
    EXPECT_EQ(Get<const HeadUse*>(GetKind::USE_HEAD)->num, 1);
    // The first position is the design's lower_correction. The second has no value until a lower
    // mode that gives one is set.
    EXPECT_EQ(Switching(), (std::vector{13, NO_POSITION}));

    design.Pattern().options = 0;
    design.Paper().minimum_length = 0;
    design.Paper().lower_correction = -1;
    InPage();
    Get<ZeroPosition>(GetKind::ZERO_STARTJOB, 1068);
    Get<int32_t>(GetKind::MINIMUM_LENGTH, 3034);
    Get<SwitchingPosition>(GetKind::SWITCHING_POSITION, 3035);
}

TEST_P(PlanQueries, GiveWhereTheLowerEdgeBeginsInTheHostsUnit) {
    design.Paper().lower_mode = 0;
    design.Paper().lower_limit_offset = 2;
    InPage();
    EXPECT_EQ(Switching(), (std::vector{13, 42}));
    job->Set(SetKind::UNITRASTER, 8);
    // With a unit of 8 rasters the positions move to whole units, towards each other: 13 goes up
    // to 16 and 42 down to 40.
    EXPECT_EQ(Switching(), (std::vector{16, 40}));
    EXPECT_EQ(job->Set(SetKind::LENGTH, 55), 1026);
    ASSERT_EQ(job->Set(SetKind::LENGTH, 56), 0);
    EXPECT_EQ(Get<ZeroPosition>(GetKind::ZERO_STARTPAGE).CorrectLowerPosition, 32);

    design.Paper().lower_mode = 1;
    InPage();
    EXPECT_EQ(Get<ZeroPosition>(GetKind::ZERO_STARTPAGE).CorrectLowerPosition, 32);

    design.Pattern().flags = PATTERN_FIXED_LOWER;
    design.Pattern().lower_steps[0].offset = -4;
    InPage();
    const auto zero = Get<ZeroPosition>(GetKind::ZERO_STARTPAGE);
    EXPECT_EQ(std::pair(zero.CorrectLowerPosition, zero.PositioningGap), std::pair(34, 4));
}

TEST_P(PlanQueries, LeaveThePageUndisturbed) {
    design.Paper().lower_mode = 0;
    InPage();
    ASSERT_EQ(job->Draw(PAGE, 0, 30), 0);
    // Asked between two draws for its effect alone: working out the answer must not disturb the
    // plan or the rasters that are waiting.
    Switching();
    ASSERT_EQ(job->Draw(PAGE, 30, PAGE.rasters), 0);
    ASSERT_EQ(MW_EndPage(job->job), 0);
    // The Simple Transform path prints its rasters next to each other, so the model of the head
    // must not spread the rows by the design's pitch.
    if (GetParam() != test::CORE_PATH) job->head.pitch = 1;
    EXPECT_TRUE(job->HasPrinted(PAGE));
}

INSTANTIATE_TEST_SUITE_P(BothPaths, PlanQueries,
                         testing::Values(test::CORE_PATH, INSTRUCTION_SIMPLE_TRANSFORM | INSTRUCTION_WITH_PLAN));

}  // namespace
}  // namespace kova::microweave
