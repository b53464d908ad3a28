// What a printed page cannot show: the nozzles' roles, and the plan's own operations.
#include "microweave/tavi/logic/logic_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "samples/weave_designs.h"
#include "tests/microweave/tavi/weave_job.h"

namespace kova::microweave {
namespace {

using samples::InterleavedWeave;
using samples::WeaveDesign;
using RestartMode = LogicEngine::RestartMode;

struct PlannedPage {
    PlannedPage(const WeaveDesign& design, int64_t length, std::vector<uint8_t> inks = {0})
        : resource(MicroweaveResourceParse(BuildWeaveResource(design), 0, 0)), start(logic.StartPage(length, inks)) {}

    // Goes on to the pass at `position`, and gives a letter for each of its nozzles that is over the page.
    std::string RolesAt(int64_t position) {
        while (logic.GetPosition() < position && logic.NextPass()) continue;
        if (logic.GetPosition() != position) return "no pass";
        const HeadWindow window = logic.GetHeadWindow(0, 0);
        std::string roles(7, '.');
        for (int32_t nozzle = window.nozzles.first; nozzle < window.nozzles.end; ++nozzle)
            roles[nozzle] = ".WLTPFS"[static_cast<int>(window.At(nozzle).kind)];
        return roles;
    }

    test::ModuleMemory memory;
    MicroweaveResource resource;
    LogicEngine logic{resource, 0};
    int64_t start;
};

TEST(FeedSequence, CountsThePassesUpToItsLastRaster) {
    const test::ModuleMemory memory;
    const WeaveRule rule{.last_raster = 10, .steps = {{3}, {5}}};
    FeedSequence sequence(rule);
    EXPECT_EQ(sequence.PassCount(), 3);
    sequence.last = 11;
    EXPECT_EQ(sequence.PassCount(), 4);
    sequence.phase = 1;
    EXPECT_EQ((std::vector{sequence.Position(-1), sequence.Position(1), sequence.Position(3)}),
              (std::vector<int64_t>{-3, 5, 13}));
}

TEST(LogicEngine, EdgeRulesActOnThePassOfTheirOwnNumber) {
    WeaveDesign design = InterleavedWeave({.upper_edge = true, .lower_edge = true});
    design.Pattern().rules.push_back({RULE_UPPER_LEADING, 0, 3, {{1, 0, 1}, {1, 0, 0}}});
    design.Pattern().rules.push_back({RULE_UPPER_TRAILING, 4, 7, {{1, 4, 6}}});
    design.Pattern().rules.push_back({RULE_LOWER_TRAILING, -21, -18, {{1, 3, 5}}});
    PlannedPage page(design, 61);
    EXPECT_EQ(page.RolesAt(0), "L....TT");
    EXPECT_EQ(page.RolesAt(1), "WWWWWTT");
    EXPECT_EQ(page.RolesAt(39), "WWWTTW.");
}

TEST(LogicEngine, TheTrailingExtensionServesTheBodysLastPassesAndTheirPartners) {
    WeaveDesign design = InterleavedWeave({.overlap = 2, .lower_edge = true});
    design.Pattern().rules.push_back({RULE_TRAILING_EXTENSION, 1, 6, {{5, 6, 7, 0}}});
    PlannedPage page(design, 62);
    EXPECT_EQ(page.RolesAt(31), "LLWWWTT");
    EXPECT_EQ(page.RolesAt(36), "LLWWWWT");
    EXPECT_EQ(page.RolesAt(41), "LLWWWW.");
    EXPECT_EQ(page.RolesAt(46), "LLWW...");
    // Raster 56 is the body's now, and 60 still shared.
    EXPECT_EQ(page.RolesAt(48), "...L...");
}

TEST(LogicEngine, ADirectedLowerEdgeLeavesItsFirstRoundIdle) {
    WeaveDesign design = InterleavedWeave({.lower_edge = true});
    design.Unit().edge_direction = 3;
    PlannedPage page(design, 61);
    EXPECT_EQ(page.RolesAt(32), "WWWWWWW");
    EXPECT_EQ(page.RolesAt(39), ".......");
}

TEST(LogicEngine, RestartsFromAFreshPattern) {
    WeaveDesign design = InterleavedWeave({.upper_edge = true});
    design.lower_reach = 3;
    design.Paper().pattern_keys = {1, -1, -1, 2};
    design.patterns.push_back({.key = 2, .rules = {{RULE_LOWER, -30, -10}}});
    PlannedPage page(design, 100);

    // The head's last nozzle gets to raster 102 in the pass at 81.
    const auto area = page.logic.GetPrintableArea();
    EXPECT_EQ(std::pair(area.first_raster, area.length), std::pair(int64_t{81}, int64_t{1}));

    for (int restart = 0; restart < 2; ++restart) page.logic.Restart(0, RestartMode::NewStart, 40);
    page.logic.SetWindow(48, 60);
    EXPECT_EQ(page.RolesAt(44), ".WWW...");
    page.logic.Restart(0, RestartMode::PrintableArea, 0);
    EXPECT_EQ(page.RolesAt(79), "W......");
    EXPECT_TRUE(page.logic.IsLastPass());
    EXPECT_FALSE(page.logic.NextPass());
    EXPECT_EQ(page.logic.GetPosition(), 79);
}

// Plans the page and builds each of its passes in turn; the best of three runs.
double SecondsPerPass(const WeaveDesign& design, int64_t length) {
    double best = INFINITY;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        PlannedPage page(design, length);
        int64_t passes = 1;
        while (page.logic.NextPass()) ++passes;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / static_cast<double>(passes));
    }
    return best;
}

// A lower edge, or a switching region before a short one, that begins `passes` rasters higher than it need. The body,
// and its leading and trailing rules, end where the longer region begins: the paper is never fed back. The region
// applies its rules in rule order, so the switching rule comes before the leading and trailing ones; it feeds as the
// body does, since a shorter feed leaves some rasters of the body's last trailing nozzles without a leading pass.
WeaveDesign WithLongLowerEdge(int passes, bool switching) {
    WeaveDesign design = InterleavedWeave({.overlap = 2, .row_offsets = {2, 0}, .lower_edge = true});
    samples::PatternDesign& pattern = design.Pattern();
    const auto end_body_earlier = [&](int rasters) {
        for (auto& rule : pattern.rules)
            if (rule.code == RULE_BODY || rule.code == RULE_LEADING || rule.code == RULE_TRAILING)
                rule.last_raster -= rasters;
    };
    if (switching) {
        pattern.switching_steps = {{5}};
        pattern.rules.insert(pattern.rules.begin() + 3, {RULE_SWITCHING, -25 - passes, -16, {{5, 0, 7}}});
        end_body_earlier(10 + passes);
    } else {
        for (auto& rule : pattern.rules)
            if (rule.code == RULE_LOWER) rule.first_raster -= passes;
        end_body_earlier(passes);
    }
    return design;
}

TEST(LogicEngine, TimesLongLowerEdgesThatPrintEveryDotOnce) {
    for (const bool switching : {false, true}) {
        for (const int passes : {1, 20}) {
            test::WeaveJob job(WithLongLowerEdge(passes, switching));
            EXPECT_TRUE(job.PrintsOnceAtAnyLength({2, 5, 2, 0}, 60 + passes)) << switching << ", " << passes;
        }
        test::WeaveJob job(WithLongLowerEdge(1000, switching));
        EXPECT_TRUE(job.PrintsOnce({2, 5, 2, 1100}, 3)) << switching;
    }
}

// Every pass of the body looks for the lower passes that share its rasters, and every lower pass for the switching
// passes: only those nearby may be visited.
TEST(LogicEngine, TakesNoLongerForAPassWhenTheLowerEdgeIsLong) {
    constexpr int64_t PAGE_LENGTH = 400'000;
    for (const bool switching : {false, true}) {
        const double short_edge = SecondsPerPass(WithLongLowerEdge(1000, switching), PAGE_LENGTH);
        EXPECT_LT(SecondsPerPass(WithLongLowerEdge(16000, switching), PAGE_LENGTH), 4 * short_edge) << switching;
    }
}

TEST(LogicEngine, CanCountTheStartFromTheHeadsFirstRow) {
    WeaveDesign design = InterleavedWeave({.row_offsets = {0, 9, 4}});
    EXPECT_EQ(PlannedPage(design, 50, {1, 2}).start, -24);
    design.Paper().start_mode = 7;
    EXPECT_EQ(PlannedPage(design, 50, {1, 2}).start, -28);
}

}  // namespace
}  // namespace kova::microweave
