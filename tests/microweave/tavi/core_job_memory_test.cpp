// The Core job takes all its memory from the caller's environment. This program's operator new counts what does not.
#include <gtest/gtest.h>

#include "tests/microweave/tavi/weave_job.h"
#include "tests/support/replaced_operator_new.h"

namespace kova::microweave {
namespace {

using samples::InterleavedWeave;
using samples::WeaveDesign;
using test::WeaveJob;

// The environment's functions take no context, so the ledger is one for all jobs.
struct Ledger {
    int64_t asked = 0;
    int64_t held = 0;
    int64_t refused = -1;  // the number of the request that is refused, counted from 0
};
Ledger g_Ledger;

void* LedgerAllocate(int32_t size) {
    if (g_Ledger.asked++ == g_Ledger.refused) return nullptr;
    void* const block = MakeEnvironment().allocate(size);
    if (block) ++g_Ledger.held;
    return block;
}

int LedgerFree(void* block) {
    if (block) --g_Ledger.held;
    return MakeEnvironment().free(block);
}

struct Trial {
    const char* name;
    WeaveDesign design;
    int32_t inks;  // that it prints
};

// Designs that between them take every optional part of a job.
std::vector<Trial> Trials() {
    WeaveDesign masked = test::SharingWeave();
    masked.Unit().modes = test::GeneratedModes();
    masked.Unit().mode_table = {0, 1, 2, 3, 4};
    masked.Unit().mode_ink_map = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1};

    WeaveDesign stepped = InterleavedWeave({.nozzles = 10, .pitch = 3, .planes = 2, .row_offsets = {0, 3}});
    stepped.Unit().feed_steps = {1440, {{0, 1}}};
    stepped.Unit().head_cycle = {1440, {{2}, {0, 1}}};
    WeaveDesign expanded = stepped;
    expanded.Unit().expanded_rows = {2, {{1, 2, 3, 4}}};

    WeaveDesign grouped = InterleavedWeave({.row_offsets = {0}});
    grouped.nozzle_counts = {21};
    grouped.input_inks = grouped.output_inks = {0, 1, 2};
    grouped.Unit().grouping = {3, {{0, 0, 0}, {2, 0, 1}, {14, 0, 7}}};
    grouped.Paper().ring_size = 81;

    WeaveDesign grid = InterleavedWeave({.row_offsets = {0, 0}});
    grid.input_inks = {0, 0};
    grid.Unit().row_grid = {2, {{0, 3, 0, 3}, {0, -1, -1, 0}}};
    return {{"masked", masked, 2},
            {"stepped", stepped, 2},
            {"expanded", expanded, 2},
            {"grouped", grouped, 3},
            {"grid", grid, 1}};
}

struct LedgerJob : WeaveJob {
    explicit LedgerJob(const WeaveDesign& design) : WeaveJob(design) {
        environment.allocate = LedgerAllocate;
        environment.free = LedgerFree;
        // The host's own output is not the job's.
        output.reserve(1 << 20);
    }
};

std::vector<const uint8_t*> LinesOf(const test::DotPage& page) {
    std::vector<const uint8_t*> lines;
    for (int32_t y = 0; y < page.rasters; ++y) lines.push_back(page.Line(y));
    return lines;
}

// Hands the page over in one band, with lines that the host has made beforehand.
TaviErrorCode PrintInOneBand(WeaveJob& job, const test::DotPage& page, const std::vector<const uint8_t*>& lines) {
    if (const TaviErrorCode code = job.StartPage()) return code;
    const RasterData data{lines.data(), page.line_bytes, static_cast<int16_t>(lines.size()), 0};
    if (const TaviErrorCode code = MW_DrawData(job.job, &data)) return code;
    return MW_EndPage(job.job);
}

TEST(CoreJob, TakesNoMemoryButTheCallersOwn) {
    for (const auto& [name, design, inks] : Trials()) {
        SCOPED_TRACE(name);
        const test::DotPage page = test::SolidDots({2, 3, inks, 61});
        const std::vector<const uint8_t*> lines = LinesOf(page);
        g_Ledger = {};
        LedgerJob job(design);

        const int64_t news_before = test::AllocationRequests();
        const TaviErrorCode started = job.Start(page);
        const TaviErrorCode printed = PrintInOneBand(job, page, lines);
        const int64_t global_news = test::AllocationRequests() - news_before;
        EXPECT_EQ(std::pair(started, printed), std::pair(TAVI_OK, TAVI_OK));
        EXPECT_EQ(global_news, 0);
        EXPECT_FALSE(job.output.empty());
        job.EndJob();
        EXPECT_EQ(g_Ledger.held, 0);
    }
}

TEST(CoreJob, FailsWithACodeForEveryBlockThatTheCallerRefusesAndHoldsNothing) {
    for (const auto& [name, design, inks] : Trials()) {
        SCOPED_TRACE(name);
        const test::DotPage page = test::SolidDots({2, 3, inks, 61});
        const std::vector<const uint8_t*> lines = LinesOf(page);
        // At job start, then in the first page.
        for (const bool in_page : {false, true}) {
            for (int64_t refused = 0;; ++refused) {
                g_Ledger = {};
                LedgerJob job(design);
                if (!in_page) g_Ledger.refused = refused;
                TaviErrorCode code = job.Start(page);
                if (in_page) {
                    ASSERT_EQ(code, TAVI_OK);
                    g_Ledger.refused = g_Ledger.asked + refused;
                    code = PrintInOneBand(job, page, lines);
                }
                const bool was_refused = g_Ledger.asked > g_Ledger.refused && g_Ledger.refused >= 0;
                EXPECT_EQ(code != TAVI_OK, was_refused) << in_page << ", " << refused;
                // A job whose start failed is not handed out.
                EXPECT_EQ(job.job != nullptr, in_page || !was_refused);
                job.EndJob();
                EXPECT_EQ(g_Ledger.held, 0) << in_page << ", " << refused;
                EXPECT_EQ(job.resources_on_loan, 0);
                if (!was_refused) break;
            }
        }
    }
}

}  // namespace
}  // namespace kova::microweave
