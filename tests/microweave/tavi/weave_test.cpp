// Whole pages through the pass plan, judged by the virtual head.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <stdexcept>

#include "microweave/tavi/resource/microweave_resource.h"
#include "tests/microweave/tavi/weave_job.h"

namespace kova::microweave {
namespace {

using samples::Interleave;
using samples::InterleavedWeave;
using samples::RuleDesign;
using samples::WeaveDesign;
using test::WeaveJob;

// The length stays 0, since PrintsOnceAtAnyLength() puts in its own.
const test::DotPage ONE_INK{2, 5, 1, 0};
const test::DotPage TWO_INKS{2, 5, 2, 0};
// The default head has seven nozzles at a pitch of 4. Twice 28 rasters are 56, so both edges find
// room on a page this long.
constexpr int32_t TWO_HEADS_LONG = 64;

// With one plane and a pitch of 1, a lower rule from the lead-in's top to the page's end: its first passes stand above
// the body's last.
WeaveDesign LowerEdgeFromTheTop(const Interleave& head) {
    WeaveDesign design = InterleavedWeave(head);
    // Read before the loop, which overwrites the body's own end. The rules that end together with
    // the body are moved to the page's last raster along with it.
    const int body_end = design.Rule(RULE_BODY).last_raster;
    for (RuleDesign& rule : design.Pattern().rules) {
        if (rule.code == RULE_LOWER) rule.first_raster = rule.last_raster = 0;
        if (rule.last_raster == body_end) rule.last_raster = -1;
    }
    return design;
}

TEST(Weave, PrintsEveryDotOnceWithAndWithoutEdges) {
    const Interleave heads[] = {
        {.nozzles = 7, .pitch = 4},
        {.nozzles = 7, .pitch = 3},
        {.nozzles = 10, .pitch = 3, .planes = 2},
        {.nozzles = 7, .pitch = 4, .overlap = 2},
        {.nozzles = 16, .pitch = 3, .planes = 2, .overlap = 2},
        // With one plane and a pitch of 1 the lower edge is a single pass, whatever the overlap.
        {.nozzles = 5, .pitch = 1},
        {.nozzles = 5, .pitch = 1, .overlap = 1},
        {.nozzles = 5, .pitch = 1, .overlap = 2},
        {.nozzles = 7, .pitch = 1, .overlap = 3},
        {.nozzles = 6, .pitch = 1, .overlap = 3},
    };
    int trial = 0;
    for (Interleave head : heads) {
        for (const int edges : {0, 1, 2, 3}) {
            head.upper_edge = edges & 1;
            head.lower_edge = edges & 2;
            ++trial;
            // The edges repeat every four trials, so trial % 2 alone would tie each choice of
            // edges to one bit length. Adding trial / 4 swaps them from head to head: without
            // edges, trial 1 has two bits and trial 5 has one.
            head.bits_per_dot = 1 + (trial + trial / 4) % 2;
            // The row with the smallest offset is not the first, so taking row 0 for the reference
            // would shift the inks.
            head.row_offsets = {3, 0, 5};
            WeaveDesign design = InterleavedWeave(head);
            design.Unit().commands.compression = std::array{0, 1, -2}[trial % 3];
            design.Unit().commands.options = trial % 5 < 2 ? COMMAND_LONG_HEADERS : 0;
            // A page with an edge has to be two heads long; without edges, one raster is enough.
            const int32_t shortest = edges == 0 ? 1 : 2 * head.nozzles * head.pitch;
            EXPECT_TRUE(WeaveJob(design).PrintsOnceAtAnyLength({head.bits_per_dot, 5, 3, 0}, shortest)) << trial;
            EXPECT_TRUE(WeaveJob(test::OnPaper(design, PAPER_SOURCE_ENDLESS))
                            .PrintsOnceAsThePageGrows({head.bits_per_dot, 5, 3, 0}, shortest))
                << trial;
        }
    }
    // Five nozzles with an overlap of three would feed by 2, and some rasters would meet three
    // passes. Six with three, in the list above, feed by 3 and meet two.
    EXPECT_THROW(InterleavedWeave({.nozzles = 5, .pitch = 1, .overlap = 3}), std::invalid_argument);
}

TEST(Weave, BuildsTheNumbersOfPlanesThatTheRasterBufferPacks) {
    // A design has as many phases as planes.
    const std::set<int> packed = {1, 2, 4, 8, 16};
    for (int planes = 1; planes <= 17; ++planes) {
        // Two nozzles for each plane, whatever the number of planes.
        const Interleave head{.nozzles = 2 * planes, .pitch = 3, .planes = planes};
        if (packed.contains(planes))
            EXPECT_TRUE(WeaveJob(InterleavedWeave(head)).PrintsOnce({2, 9, 1, 30}, 5)) << planes;
        else
            EXPECT_THROW(InterleavedWeave(head), std::invalid_argument) << planes;
    }
    EXPECT_EQ(std::set(samples::PLANE_COUNTS.begin(), samples::PLANE_COUNTS.end()), packed);

    WeaveDesign design = InterleavedWeave({.nozzles = 4, .pitch = 3, .planes = 2});
    // Set after the design is built, which gets three planes past the builder's own check and
    // leaves the refusal to the engine. The page resolution goes along, so that phases and planes
    // still agree.
    design.Unit().planes = 3;
    design.Unit().page_resolution = 3 * design.Unit().commands.pass_resolution;
    EXPECT_EQ(WeaveJob(design).Print({2, 1, 1, 9}), ERR_PLANE_LAYOUT);
}

TEST(Weave, PrintsAnUpperEdgeOfOnePass) {
    // With one plane and a pitch of 1, the upper pass prints raster 0 and the body takes over at raster 1.
    for (const samples::Numbers& offsets : {samples::Numbers{0}, {4, 0, 7}}) {
        WeaveJob job(InterleavedWeave({.nozzles = 5, .pitch = 1, .row_offsets = offsets, .upper_edge = true}));
        // This edge needs no minimum length, so the pages start at a single raster.
        EXPECT_TRUE(job.PrintsOnceAtAnyLength({2, 3, static_cast<int32_t>(offsets.size()), 0}));
    }
}

TEST(Weave, SendsNoMoveToPassesThatPrintNothingAndRefusesAPageWhosePlanGoesBack) {
    // Without an overlap, or with one, the first lower passes find their rasters printed by the body, and are sent no
    // move. One page length in each feed leaves the lower edge no pass of its own; the lengths here avoid it.
    struct Case {
        Interleave head;
        std::vector<int32_t> lengths;
    };
    const Case cases[] = {
        {{.nozzles = 7, .pitch = 1, .lower_edge = true}, {14, 17, 20}},
        {{.nozzles = 7, .pitch = 1, .row_offsets = {4, 0, 7}, .lower_edge = true}, {14, 15, 22}},
        {{.nozzles = 7, .pitch = 1, .overlap = 1, .lower_edge = true}, {20, 21, 23}},
        {{.nozzles = 5, .pitch = 1, .lower_edge = true}, {12, 13, 15}},
    };
    for (const auto& [head, lengths] : cases) {
        WeaveJob job(LowerEdgeFromTheTop(head));
        for (const int32_t length : lengths)
            EXPECT_TRUE(job.PrintsOnce({2, 3, static_cast<int32_t>(head.row_offsets.size()), length}, 5))
                << head.nozzles << ", " << head.row_offsets.size() << ", " << head.overlap;
    }

    // The reader of the stream refuses a move backwards.
    WeaveJob job(LowerEdgeFromTheTop(cases[0].head));
    ASSERT_EQ(job.Print(test::SolidDots({2, 1, 1, 14})), 0);
    // The moves add up to 13, the way from the first of the 14 rasters to the last.
    EXPECT_EQ(job.Feeds(), (std::vector{7, 1, 1, 1, 1, 1, 1}));

    // With a wider overlap some of them print, and the paper would have to go back to them. The page is refused
    // before any of it is sent, or, where the lower edge has no pass of its own, for that.
    EXPECT_EQ(WeaveJob(LowerEdgeFromTheTop({.nozzles = 5, .pitch = 1, .overlap = 2, .lower_edge = true}))
                  .Print(test::SolidDots({2, 1, 1, 10})),
              ERR_PLAN_GOES_BACK);
    for (const auto& [nozzles, overlap] : {std::pair{5, 2}, {7, 2}, {7, 3}}) {
        const WeaveDesign design =
            LowerEdgeFromTheTop({.nozzles = nozzles, .pitch = 1, .overlap = overlap, .lower_edge = true});
        for (int32_t length = 2 * nozzles; length < 4 * nozzles; ++length) {
            WeaveJob refused(design);
            const TaviErrorCode code = refused.Print(test::SolidDots({2, 1, 1, length}));
            EXPECT_TRUE(code == ERR_PLAN_GOES_BACK || code == ERR_NO_PASS_SLOTS)
                << nozzles << ", " << overlap << ", " << length << ": " << code;
            // Either code has to come before the first byte, or part of a page would be on the
            // paper already.
            EXPECT_TRUE(refused.output.empty()) << nozzles << ", " << overlap << ", " << length;
        }
    }
}

TEST(Weave, TakesARuleStepThatNamesNoNozzle) {
    // The empty ranges lie beyond the head's seven nozzles or before its first, and change no pass.
    for (const auto& [first, end] : {std::pair{9, 9}, {-1, -1}, {-3, -5}}) {
        for (const bool edges : {false, true}) {
            WeaveDesign design = InterleavedWeave({.upper_edge = edges, .lower_edge = edges});
            // The step has the body's feed of 7 and a range that ends before its second number, so
            // {9, 9} is empty, and {-3, -5} is too.
            design.Pattern().rules.push_back({RULE_LEADING, 0, 0, {{7, first, end, 0}}});
            EXPECT_TRUE(WeaveJob(design).PrintsOnceAtAnyLength(ONE_INK, TWO_HEADS_LONG)) << first << ", " << edges;
        }
    }
}

TEST(Weave, KeepsTheHeadOnThePaperAtBothEdges) {
    WeaveJob job(InterleavedWeave({.upper_edge = true, .lower_edge = true}));
    ASSERT_EQ(job.Print(test::SolidDots({2, 1, 1, 61})), 0);
    // Four passes at the top, the body from 4 to 32, and four passes from where its next one would stand.
    EXPECT_EQ(job.Feeds(), (std::vector{1, 1, 1, 1, 7, 7, 7, 7, 7, 1, 1, 1}));
}

TEST(Weave, FollowsAFeedCycleOfSeveralSteps) {
    // Eight nozzles at a pitch of 4 cannot feed by 8 each time, as the passes would meet the same
    // rasters again and leave the others blank. Feeds of 5, 9, 9 and 9 also come to 32 in four
    // passes, but start them at 0, 5, 14 and 23, which leave the remainders 0, 1, 2 and 3 when
    // divided by 4.
    WeaveDesign design = InterleavedWeave({.nozzles = 8, .pitch = 4, .upper_edge = true, .lower_edge = true});
    for (const int code : {RULE_BODY, RULE_UNPRINTED_BODY})
        design.Rule(code).steps = {{5, 0, 8}, {9, 0, 8}, {9, 0, 8}, {9, 0, 8}};
    design.Pattern().lower_steps = {{5}, {9}, {9}, {9}};
    // The lower rule takes over at the very next raster, and its range of four rasters is as long
    // as the pitch.
    design.Rule(RULE_BODY).last_raster = -24;
    design.Rule(RULE_LOWER).first_raster = -23;
    design.Rule(RULE_LOWER).last_raster = -20;
    EXPECT_TRUE(WeaveJob(design).PrintsOnceAtAnyLength(ONE_INK, TWO_HEADS_LONG));
}

TEST(Weave, PrintsPlanesThatAreFinerThanThePassNeeds) {
    for (const auto& [phases, planes] : {std::pair{1, 2}, {1, 4}, {2, 4}, {2, 8}, {4, 4}, {8, 8}, {16, 16}}) {
        for (const int bits : {1, 2}) {
            WeaveDesign design =
                InterleavedWeave({.nozzles = 2 * planes, .pitch = 3, .planes = planes, .bits_per_dot = bits});
            // The builder makes as many phases as planes; this leaves fewer, so several planes go
            // into one phase. It must come before the job is made, because WeaveJob takes its
            // head's phases from the page resolution.
            design.Unit().page_resolution = phases * design.Unit().commands.pass_resolution;
            WeaveJob job(design);
            // Every shift within a byte, and every byte within a group, comes by.
            for (int32_t left_offset = 0; left_offset < 20 * phases; left_offset += phases < 4 ? 1 : 5)
                ASSERT_TRUE(job.PrintsOnce({bits, 1 + left_offset % 23, 1, 3}, left_offset))
                    << phases << ", " << planes;
        }
    }
}

TEST(Weave, SharesRastersUnderEveryKindOfMask) {
    for (const auto& mode : test::GeneratedModes()) {
        WeaveDesign design = test::SharingWeave();
        design.Unit().modes = {mode};
        WeaveJob job(design);
        // A wide page of 600 dots and a narrow one of 36 at other offsets. PrintsOnce() ends the
        // job, so the second call starts it anew.
        EXPECT_TRUE(job.PrintsOnce({2, 150, 2, 61}, 70)) << mode.flags;
        EXPECT_TRUE(job.PrintsOnce({2, 9, 2, 64}, 3)) << mode.flags;
    }
}

TEST(Weave, TurnsMasksWithThePassesThatShareARaster) {
    // With a pitch of 1, each pass completes the one before it.
    for (const samples::ModeDesign& mode :
         {samples::ModeDesign{MODE_FIXED_BY_PARITY, 1, {0x33}}, samples::ModeDesign{0x0008 | MODE_PHASE_BY_PASS, 2}}) {
        WeaveDesign design = InterleavedWeave({.pitch = 1, .overlap = 2});
        design.masks.period_pattern_2bit = {0xF0C3330F, 0xCC0F3CC0};
        design.Unit().modes = {mode};
        WeaveJob job(design);
        EXPECT_TRUE(job.PrintsOnceAtAnyLength(ONE_INK)) << mode.flags;
        ASSERT_EQ(job.Print(test::SolidDots({2, 8, 1, 40})), 0);
        // On a solid page two neighbouring passes differ only by their masks, so equal bytes would
        // mean that the mask had not turned.
        EXPECT_NE(job.Blocks().at(3).bytes, job.Blocks().at(4).bytes);
    }
}

TEST(Weave, ChoosesModesInkByInk) {
    WeaveDesign design = InterleavedWeave({.overlap = 2, .row_offsets = {0, 0}});
    design.masks.plane_records = {{1, 4, {0xC0, 0xC0, 0x3F, 0x3F}}};
    design.Unit().modes.push_back({.flags = MODE_TABLE, .mask_count = 2, .table = {2, 0}});
    design.Unit().mode_ink_map = {0, 1, 0, 1};
    design.Unit().map_value_count = 1;
    design.Unit().mode_table = {1, 0};
    WeaveJob job(design);
    EXPECT_TRUE(job.PrintsOnceAtAnyLength(TWO_INKS));

    // With the codes swapped, the page's first ink is code 1. Blocks 12 and 13 are the two inks of
    // one pass: code 1 shows the mask 0x33 and code 0 another, so the mode follows the code and
    // not the ink's place on the page.
    job.inks = {1, 0};
    ASSERT_EQ(job.Print(test::SolidDots({2, 2, 2, 40})), 0);
    const auto blocks = job.Blocks();
    EXPECT_EQ(blocks.at(12).ink, 1);
    EXPECT_EQ(blocks.at(12).bytes.front(), 0x33);
    EXPECT_EQ(blocks.at(13).bytes.front(), 0xF0);
}

TEST(Weave, DividesTheOverlapBetweenTwoHeads) {
    // The heads overlap at nozzles 6 to 8. They share none of them, the middle one, or all.
    for (const auto& [first, end] : {std::pair{0, 0}, {7, 8}, {6, 9}}) {
        WeaveDesign design = InterleavedWeave({.nozzles = 15, .overlap = 2, .upper_edge = true, .lower_edge = true});
        // Two heads of 9 with 3 nozzles in common make the 15 of the weave.
        design.nozzle_counts = {9, 9};
        design.overlaps = {3};
        design.masks.period_pattern_2bit = {0xF0C3330F, 0xCC0F3CC0};
        design.Unit().modes.push_back({0x0008, 3});
        design.Unit().mode_table = {0, 1};
        design.Unit().mode_ink_map = {0x00, 0x40};
        // The search for the second head's blocks below goes by the layer, which the long headers
        // carry.
        design.Unit().commands.options = COMMAND_LONG_HEADERS;
        // The same range is given for the upper edge, the body and the lower edge, so the heads
        // divide the nozzles alike all the way down the page.
        for (const int type : {RULE_UPPER_OVERLAP, RULE_BODY_OVERLAP, RULE_LOWER_OVERLAP})
            design.Pattern().rules.push_back({type + RULE_CODE_STEP, 0, 0, {{0, first, end, 1}}});

        WeaveJob job(design);
        // The second head sends under code 0x40, and its first nozzle is the weave's nozzle 6, six
        // times the pitch of 4 further down.
        job.head.rows[0x40] = {0, 6 * 4};
        EXPECT_TRUE(job.PrintsOnceAtAnyLength(ONE_INK, 120)) << first;

        ASSERT_EQ(job.Print(test::SolidDots({2, 16, 1, 150})), 0);
        const auto blocks = job.Blocks();
        // Starts at block 12 to get a pass inside the page, where nozzles are not blank merely
        // because they hang over its edge.
        const auto& second = *std::ranges::find(blocks.begin() + 12, blocks.end(), 2, &samples::RasterRows::layer);
        for (int nozzle = 6; nozzle < 9; ++nozzle) {
            // The second head's first row is nozzle 6, so nozzle 7 is row 1. A row that the head
            // does not share is sent but stays blank.
            const auto row = std::span(second.bytes).subspan((nozzle - 6) * second.row_bytes, second.row_bytes);
            EXPECT_EQ(std::ranges::max(row) != 0, nozzle >= first && nozzle < end) << nozzle;
        }
    }
}

TEST(Weave, GoesThroughAnUpperTransition) {
    WeaveDesign design = InterleavedWeave({.upper_edge = true});
    design.Rule(RULE_BODY).first_raster = 16;
    // Passes at 4, 7, 10 and 13; the next step of 3 lands on 16, where the body now begins.
    // Another feed, or another start of the body, would leave a gap or print rasters twice.
    design.Pattern().rules.insert(design.Pattern().rules.begin() + 1, {RULE_UPPER_TRANSITION, 4, 13, {{3, 0, 7}}});
    WeaveJob job(design);
    EXPECT_TRUE(job.PrintsOnceAtAnyLength(ONE_INK, TWO_HEADS_LONG));
    ASSERT_EQ(job.Print(test::SolidDots({2, 1, 1, 31})), 0);
    // Four moves of 1 from raster 0 to 4, four of 3 to 16, then 23 and 30, the last raster of the
    // page.
    EXPECT_EQ(job.Feeds(), (std::vector{1, 1, 1, 1, 3, 3, 3, 3, 7, 7}));
}

TEST(Weave, LengthensTheOverlapOfTheBodysFirstPasses) {
    // The first four body passes share three nozzles with the upper passes, not two.
    WeaveDesign design = InterleavedWeave({.overlap = 2, .upper_edge = true});
    // The upper passes have to print the added nozzle's share as well, or its rasters would get
    // half their dots. The step cannot go beyond the head's seven nozzles.
    for (RuleDesign::Step& step : design.Rule(RULE_UPPER).steps) step.end_nozzle = std::min(step.end_nozzle + 1, 7);
    design.Pattern().rules.push_back({RULE_LEADING_EXTENSION, 4, 14, {{5, 0, 3, 0}}});
    WeaveJob job(design);
    EXPECT_TRUE(job.PrintsOnceAtAnyLength(ONE_INK, TWO_HEADS_LONG));
    ASSERT_EQ(job.Print(test::SolidDots({2, 2, 1, 60})), 0);
    // Rows are two bytes long, so byte 4 begins the third nozzle's row. In the first body pass it
    // carries the mask of a shared nozzle, and in block 7 it prints all of its dots.
    EXPECT_EQ(job.Blocks().at(4).bytes.at(2 * 2), 0x33);
    EXPECT_EQ(job.Blocks().at(7).bytes.at(2 * 2), 0xFF);
}

TEST(Weave, SlowsDownThroughATransitionThatMayShareTheBodysLastRasters) {
    WeaveDesign design = InterleavedWeave({});
    design.Rule(RULE_BODY).last_raster = -21;
    design.Pattern().flags = PATTERN_SWITCH_ON_BODY_PASS;
    design.Pattern().transition_steps = {{7}};
    design.masks.period_pattern_2bit = {0xF0C3330F, 0xCC0F3CC0};
    design.Unit().modes = {{0x0008, 3}, {0x20, 1, {0x33}}};
    design.Unit().mode_table = {0, 1};
    design.Unit().mode_ink_map = {0, 0};

    // It starts with its second step. Four passes reach back into the body; then three nozzles are enough.
    RuleDesign transition{RULE_TRANSITION, -20, 0, std::vector<RuleDesign::Step>(12, {3, 3, 6})};
    RuleDesign leading{RULE_TRANSITION_LEADING, -20, 0, std::vector<RuleDesign::Step>(12, {3, 3, 3}), {1}, {2}};
    for (int pass = 0; pass < 4; ++pass) {
        // These four passes also use nozzles 0 to 2, for the rasters between the body's last
        // passes.
        transition.steps[pass + 1] = {3, 0, 6};
        // The passes share 0, 1, 2 and then 3 of their first nozzles with the body. In the other
        // steps the range {3, 3} is empty.
        leading.steps[pass + 1] = {3, 0, pass, 0};
    }
    design.Pattern().rules.push_back(transition);

    // Holds the design by reference, so each call below prints with the rules as they stand by
    // then.
    const auto masked_bytes = [&] {
        WeaveJob job(design);
        EXPECT_TRUE(job.PrintsOnceAtAnyLength(ONE_INK, TWO_HEADS_LONG));
        job.Print(test::SolidDots({2, 2, 1, 70}));
        std::set<uint8_t> bytes;
        for (const samples::RasterRows& block : job.Blocks()) bytes.insert(block.bytes.begin(), block.bytes.end());
        return bytes;
    };
    // Without a label the transition shares nothing, and a solid page gives only blank and full
    // bytes.
    EXPECT_EQ(masked_bytes(), (std::set<uint8_t>{0x00, 0xFF}));
    design.Rule(RULE_TRANSITION).u_labels = {2};
    // 0x33 and 0xCC have no dot in common and make 0xFF together: two passes complete each shared
    // raster.
    EXPECT_EQ(masked_bytes(), (std::set<uint8_t>{0x00, 0x33, 0xCC, 0xFF}));
    design.Pattern().rules.push_back(leading);
    // The added rule puts its nozzles under the other mode, whose patterns bring further byte
    // values.
    EXPECT_GT(masked_bytes().size(), 4u);
}

TEST(Weave, PrintsALowerEdgeFromOneSide) {
    WeaveDesign design = InterleavedWeave({.overlap = 2, .lower_edge = true});
    design.Unit().edge_direction = 2;
    EXPECT_TRUE(WeaveJob(design).PrintsOnceAtAnyLength(ONE_INK, TWO_HEADS_LONG));
}

TEST(Weave, SwitchesToTheLowerEdgeUnderMasksOfItsOwn) {
    for (const bool masked : {false, true}) {
        WeaveDesign design = InterleavedWeave({.nozzles = 11, .overlap = 2, .lower_edge = true});
        samples::PatternDesign& pattern = design.Pattern();
        // The rule for the masks is in the design both times, and the flag alone decides whether
        // it counts. The page has to come out whole either way.
        pattern.flags = PATTERN_SWITCH_ON_BODY_PASS | (masked ? PATTERN_SWITCHING_MASKS : 0);
        pattern.switching_steps = {{9}};
        pattern.lower_steps = {{1}};
        // The body's rules all end together at -46, one raster before the switching rule begins.
        // One left behind would go on sharing rasters inside the other's range.
        for (const int code : {RULE_BODY, RULE_LEADING, RULE_TRAILING}) design.Rule(code).last_raster = -46;
        pattern.rules.insert(pattern.rules.begin() + 3, {RULE_SWITCHING, -45, -28, {{5, 0, 11}}});
        pattern.rules.push_back({RULE_SWITCHING_MASKS, -45, -28, {{5, 0, 0, 1}}});
        design.masks.period_pattern_2bit = {0xF0C3330F, 0xCC0F3CC0};
        design.Unit().modes.push_back({0x0008, 0});
        design.Unit().mode_table = {0, 1};
        design.Unit().mode_ink_map = {0, 0};
        EXPECT_TRUE(WeaveJob(design).PrintsOnceAtAnyLength(ONE_INK, 60)) << masked;
    }
}

TEST(Weave, TakesTheLowerFeedsAsDifferencesFromTheBodys) {
    WeaveDesign design = InterleavedWeave({.lower_edge = true});
    design.Pattern().flags = PATTERN_RELATIVE_LOWER_FEEDS;
    design.Pattern().lower_feed_base = 10;
    // The body feeds by 7, so the lower edge feeds by 7 + 4 - 10 = 1, the step that an ordinary
    // lower edge has.
    design.Rule(RULE_LOWER).steps[0].feed = 4;
    EXPECT_TRUE(WeaveJob(design).PrintsOnceAtAnyLength(ONE_INK, TWO_HEADS_LONG));

    // Now 7 + 4 - 12 is -1, a move backwards, which is refused.
    design.Pattern().lower_feed_base = 12;
    EXPECT_EQ(WeaveJob(design).Print({2, 1, 1, 60}), 3025);
}

TEST(Weave, FoldsTheEdgesOntoTheBody) {
    // At both ends the paper moves by 3 where the body's would move by 7, and the nozzles make up the difference.
    WeaveDesign design = InterleavedWeave({});
    design.Pattern().flags = PATTERN_FOLDED;
    design.Pattern().lower_steps = {{7}};
    // Upper passes stand at 12, 15 and 18 and the body begins at 21. Each of them moves 4 less
    // than the body would, exactly one pitch, so the nozzles in use shift by one from pass to
    // pass. Three such passes use up the three nozzles that a head of 10 has beyond the weave's 7.
    design.Pattern().rules = {
        {RULE_UPPER, 12, 18, {{3, 0, 7}}}, {RULE_BODY, 21, -22, {{7, 0, 7}}}, {RULE_LOWER, -21, -1, {{3, 0, 7}}}};
    design.nozzle_counts = {10};
    design.Paper().ring_size = 37;
    WeaveJob job(design);
    EXPECT_TRUE(job.PrintsOnceAtAnyLength(ONE_INK, TWO_HEADS_LONG));

    // From 13, steps of 3 no longer arrive at 18 or at the body's 21.
    design.Rule(RULE_UPPER).first_raster = 13;
    EXPECT_EQ(WeaveJob(design).Print({2, 1, 1, 60}), 3015);
}

TEST(Weave, ServesEachRangeOfRastersByItsOwnRules) {
    // Every raster is printed twice under a mask. The upper and the lower rules repeat the body's with other masks.
    WeaveDesign design = InterleavedWeave({.nozzles = 10, .overlap = 5});
    // Two halves without a common dot, so the leading and the trailing nozzles complete each other
    // here too.
    design.masks.plane_records = {{1, 2, {0xF0, 0x0F}}};
    design.Unit().modes.push_back({.flags = MODE_TABLE, .mask_count = 1, .table = {2, 0}});
    design.Unit().mode_table = {0, 1};
    design.Unit().mode_ink_map = {0, 0};
    design.Pattern().flags = PATTERN_RANGED;
    design.Pattern().lower_steps = {{5}};
    // The first three rules only feed, since their nozzle ranges are empty. Nozzles come from the
    // leading rules, 0 to 4, and the trailing ones, 5 to 9: with a feed of 5, each raster meets
    // one of either half.
    design.Pattern().rules = {
        {RULE_UPPER, 0, 35, {{5, 0, 0}}},
        {RULE_BODY, 40, -41, {{5, 0, 0}}},
        {RULE_LOWER, -40, -1, {{5, 0, 0}}},
        {RULE_UPPER_LEADING, 0, 0, {{5, 0, 5, 1}}},
        {RULE_UPPER_TRAILING, 0, 0, {{5, 5, 10, 1}}},
        {.code = RULE_LEADING, .first_raster = 40, .steps = {{5, 0, 5, 0}}, .end = {2, -4}},
        {.code = RULE_TRAILING, .first_raster = 40, .steps = {{5, 5, 10, 0}}, .end = {2, -4}},
        {.code = RULE_LOWER_LEADING, .first_raster = -40, .steps = {{5, 0, 5, 1}}, .start = {2, -4}},
        {.code = RULE_LOWER_TRAILING, .first_raster = -40, .steps = {{5, 5, 10, 1}}, .start = {2, -4}},
    };
    WeaveJob job(design);
    EXPECT_TRUE(job.PrintsOnceAtAnyLength(ONE_INK, 60));

    // On 60 rasters the upper rules serve 0 to 3 and the lower ones 56 to 59, so 4 and 55 are the
    // first and the last with the body's mask. Only one raster holds dots at a time, so any 0x33
    // in the block comes from it.
    for (const auto& [raster, masks] : {std::pair{3, 0x00}, {4, 0x33}, {55, 0x33}, {56, 0x00}}) {
        test::DotPage page{2, 2, 1, 60};
        std::ranges::fill(page.Raster(0, raster), 0xFF);
        ASSERT_EQ(job.Print(page), 0);
        EXPECT_EQ(std::ranges::count(job.Blocks().at(1).bytes, 0x33) > 0, masks == 0x33) << raster;
        // Print() goes on with the running job and adds to the output, so block 1 would otherwise
        // stay that of the first page.
        job.output.clear();
    }
}

TEST(Weave, StacksGroupedInksOnOneRow) {
    WeaveDesign design = InterleavedWeave({.row_offsets = {0}});
    design.nozzle_counts = {21};
    design.input_inks = design.output_inks = {0, 1, 2};
    // Ink 0 has the third place on the row and starts at nozzle 14, ink 1 the first at 0, and ink
    // 2 the second at 7.
    design.Unit().grouping = {3, {{0, 0, 0}, {2, 0, 1}, {14, 0, 7}}};
    // From the first of 21 nozzles to the last it is 20 times the pitch of 4, which is 80 rasters.
    // The ring holds one more, 81, to take in both ends.
    design.Pattern().lead_in = 80;
    design.Paper().start_position = -80;
    design.Paper().ring_size = 81;
    WeaveJob job(design);
    job.head.rows[0].nozzles_per_ink = 7;
    EXPECT_TRUE(job.PrintsOnceAtAnyLength({2, 5, 3, 0}));

    // Ink 0 needs nozzles 14 to 20, one more than a row of 20 has.
    design.nozzle_counts = {20};
    EXPECT_EQ(WeaveJob(design).Print({2, 1, 3, 9}), 2007);
    design.nozzle_counts = {21};
    // There is no place 9 among three inks.
    design.Unit().grouping.lists[1][0] = 9;
    EXPECT_EQ(WeaveJob(design).Print({2, 1, 3, 9}), 1021);
}

TEST(Weave, SendsInterleavedSubColumnsUnderTheirOwnCodes) {
    WeaveDesign design = InterleavedWeave({.nozzles = 8, .pitch = 3});
    // Eight nozzles of the weave are two sub-columns of four, which send under codes 0x10 and
    // 0x11.
    design.nozzle_counts = {4};
    design.Unit().expanded_rows = {2, {{0x10, 0x11}}};
    for (const int options : {0, int{COMMAND_LONG_HEADERS}}) {
        design.Unit().commands.options = options;
        WeaveJob job(design);
        // Within a sub-column the nozzles are two pitches of 3 apart, and the second sub-column
        // stands 3 rasters lower.
        job.head.pitch = 6;
        job.head.rows = {{0x10, {0, 0}}, {0x11, {0, 3}}};
        EXPECT_TRUE(job.PrintsOnceAtAnyLength(ONE_INK));
    }

    // The first sub-column has no ink now, so blocks may come only from the second, four rows
    // each.
    design.Unit().expanded_rows.lists[0][0] = ExpandedRows::NO_INK;
    WeaveJob job(design);
    ASSERT_EQ(job.Print(test::SolidDots({2, 1, 1, 20})), 0);
    for (const samples::RasterRows& block : job.Blocks())
        EXPECT_EQ(std::pair(block.ink, block.rows), std::pair(uint8_t{0x11}, size_t{4}));
}

TEST(Weave, DividesAnInkBetweenTwoRowsOfTheGrid) {
    WeaveDesign design = InterleavedWeave({.row_offsets = {0, 0}});
    design.input_inks = {0, 0};
    // Both rows divide at nozzle 3. The first row has the ink before it and the second row from it
    // on; -1 marks the part that a row leaves out.
    design.Unit().row_grid = {2, {{0, 3, 0, 3}, {0, -1, -1, 0}}};
    WeaveJob job(design);
    // The second row prints the same ink, so the virtual head must put its dots on the same plane
    // as the first row's.
    job.head.rows[1].ink = 0;
    EXPECT_TRUE(job.PrintsOnceAtAnyLength(ONE_INK));

    design.input_inks = {0, 1};
    EXPECT_EQ(WeaveJob(design).Print({2, 1, 1, 9}), 1020);
}

TEST(Weave, DividesARowOfTheGridBetweenTwoInks) {
    WeaveDesign design = InterleavedWeave({.nozzles = 14});
    // Each ink has only seven of the fourteen nozzles, so a feed by the whole head would leave
    // gaps.
    design.Rule(RULE_BODY).steps[0].feed = 7;
    design.input_inks = design.output_inks = {0, 1};
    // Nozzles 0 to 6 form the first column and 7 to 13 the second, and the two inks are assigned
    // to them in reverse, 1 before 0.
    design.Unit().row_grid = {2, {{0, 7}, {1, 0}, {1, 0}}};
    WeaveJob job(design);
    job.head.rows[0].nozzles_per_ink = 7;
    EXPECT_TRUE(job.PrintsOnceAtAnyLength(TWO_INKS));

    design.output_inks = {0, 2};
    EXPECT_EQ(WeaveJob(design).Print({2, 1, 2, 9}), 8009);
}

}  // namespace
}  // namespace kova::microweave
