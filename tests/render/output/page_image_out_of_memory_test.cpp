// Page images while memory runs out: this program's operator new refuses one request on demand. The host here asks
// for no memory, so every refusal falls inside the page.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "render/output/page_image/vx9_page.h"
#include "tests/support/replaced_operator_new.h"
#include "tests/support/summed_spool.h"

namespace kova::render {
namespace {

using test::AllocationRequests;
using test::RefuseAllocationAfter;

using Received = test::SummedSpool;

struct Lines {
    int32_t top;
    int32_t count;
};

constexpr int32_t WIDTH = 40;
constexpr size_t STRIDE = 4 * WIDTH;
constexpr int32_t HEIGHT = 400;

const std::vector<uint8_t>& Pixels() {
    static const std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> bytes(STRIDE * HEIGHT);
        uint32_t state = 1;
        for (uint8_t& byte : bytes) byte = static_cast<uint8_t>((state = state * 1103515245 + 12345) >> 24);
        return bytes;
    }();
    return pixels;
}

ImageView Band(const Lines& lines) {
    return {&Pixels()[lines.top * STRIDE], STRIDE, PixelType::Rgbx, WIDTH, lines.count, 0, lines.top, 360};
}

// A page whose host gets the bytes directly or through a ring, and whose blocks are compressed on `threads`.
class Page {
public:
    Page(bool ring, int32_t threads) {
        int32_t megabytes = 1;
        if (ring) {
            EXPECT_EQ(spool.StartBuffer(&megabytes), KOVA_OK);
        }
        page.SetThreadCount(threads);
    }

    KovaErrorCode Add(const Lines& lines) { return page.AddBand(Band(lines)); }

    Received Host() {
        EXPECT_EQ(spool.WaitDrained(), KOVA_OK);
        return received;
    }

    Received received;
    SpoolOutput spool{{KOVA_SPOOL_BYTES, Received::Callback(), &received}};
    WorkerPool workers;
    VX9Page page{spool, workers};
};

// Bands that are added, then one whose allocations are refused in turn.
struct Scenario {
    std::string name;
    std::vector<Lines> before;
    Lines refused;
    int32_t threads = 1;
};

const Scenario SCENARIOS[] = {
    {"a band that completes the held lines' block", {{0, 30}}, {30, 50}},
    {"a band of one block", {}, {0, 64}},
    {"a band of blocks of its own and held lines", {{0, 30}}, {30, 150}, 3},
    {"a band that flushes the held lines", {{0, 30}}, {100, 20}},
    {"a band that flushes a chunk, then needs more threads", {{0, 4}}, {100, 64}, 3},
};

struct Outcome {
    KovaErrorCode code = KOVA_OK;
    bool sent_at_band = false;
    bool lost = false;
    int64_t allocations = 0;
    Received page;  // at the page's end
};

// The refused band goes with the request after `granted` refused (none when negative), and again when it failed
// and `again`; without `add` it is left out.
Outcome RunPage(bool ring, const Scenario& scenario, int64_t granted, bool again, bool add = true) {
    Page page(ring, scenario.threads);
    for (const Lines& lines : scenario.before) EXPECT_EQ(page.Add(lines), KOVA_OK);
    Outcome outcome;
    const Received before = page.Host();
    if (add) {
        const int64_t requests_before = AllocationRequests();
        RefuseAllocationAfter(granted);
        outcome.code = page.Add(scenario.refused);
        RefuseAllocationAfter(-1);
        outcome.allocations = AllocationRequests() - requests_before;
    }
    outcome.sent_at_band = page.Host() != before;
    outcome.lost = page.spool.JobLost();
    if (outcome.lost) return outcome;
    if (outcome.code && again) {
        EXPECT_EQ(page.Add(scenario.refused), KOVA_OK);
    }
    EXPECT_EQ(page.page.Flush(), KOVA_OK);
    outcome.page = page.Host();
    return outcome;
}

// Each refusal either leaves the page as it was, to print without the band or, sent again, with it; or, once
// blocks of the band have gone, loses the job.
TEST(PageImageOutOfMemory, TakesBackEveryRefusedBand) {
    for (const bool ring : {false, true}) {
        for (const Scenario& scenario : SCENARIOS) {
            SCOPED_TRACE(scenario.name + (ring ? ", through a ring" : ""));
            const Outcome printed = RunPage(ring, scenario, -1, false);
            const Received without = RunPage(ring, scenario, -1, false, false).page;
            int64_t refusals = 0;
            for (int64_t granted = 0; granted < printed.allocations; ++granted) {
                for (const bool again : {false, true}) {
                    const Outcome outcome = RunPage(ring, scenario, granted, again);
                    if (outcome.code == KOVA_OK) continue;
                    ++refusals;
                    EXPECT_FALSE(outcome.lost) << "allocation " << granted;
                    EXPECT_FALSE(outcome.sent_at_band) << "allocation " << granted;
                    EXPECT_EQ(outcome.page, again ? printed.page : without)
                        << "allocation " << granted << (again ? ", sent again" : "");
                }
            }
            EXPECT_GT(refusals, 0);
        }
    }
}

// The page's end sends the held lines; refused, it keeps them for the end made again.
TEST(PageImageOutOfMemory, KeepsTheHeldLinesOfARefusedFlush) {
    for (const bool ring : {false, true}) {
        SCOPED_TRACE(ring ? "through a ring" : "directly");
        const auto run = [ring](int64_t granted, int64_t& allocations) {
            Page page(ring, 3);
            EXPECT_EQ(page.Add({0, 30}), KOVA_OK);
            const int64_t requests_before = AllocationRequests();
            RefuseAllocationAfter(granted);
            const KovaErrorCode code = page.page.Flush();
            RefuseAllocationAfter(-1);
            allocations = AllocationRequests() - requests_before;
            if (code) {
                EXPECT_EQ(page.Host(), Received{});
                EXPECT_EQ(page.page.Flush(), KOVA_OK);
            }
            return std::pair(code, page.Host());
        };
        int64_t allocations = 0;
        const Received printed = run(-1, allocations).second;
        int64_t refusals = 0;
        for (int64_t granted = 0, ignored = 0; granted < allocations; ++granted) {
            const auto [code, received] = run(granted, ignored);
            refusals += code != KOVA_OK;
            EXPECT_EQ(received, printed) << "allocation " << granted;
        }
        EXPECT_GT(refusals, 0);
    }
}

// The images of one band call go to one page, each flushing the other's held lines. When the second is refused,
// the first one's lines are taken back with it unless a block of the page has gone since.
TEST(PageImageOutOfMemory, TakesBackTheImagesOfABandTogether) {
    for (const bool first_sends : {false, true}) {
        SCOPED_TRACE(first_sends ? "the first image sends a block" : "the first image only holds lines");
        Page page(false, 1);
        ASSERT_EQ(page.Add({0, 10}), KOVA_OK);
        const VX9Page::Mark mark = page.page.Position();
        ASSERT_EQ(page.Add({first_sends ? 200 : 10, 20}), KOVA_OK);
        const Received after_first = page.Host();
        RefuseAllocationAfter(0);
        const KovaErrorCode code = page.Add({300, 20});
        RefuseAllocationAfter(-1);
        ASSERT_EQ(code, KOVA_ERR_MEMORY);
        EXPECT_EQ(page.Host(), after_first);
        page.page.TakeBack(mark, code);

        EXPECT_EQ(page.spool.JobLost(), first_sends);
        if (first_sends) continue;
        ASSERT_EQ(page.page.Flush(), KOVA_OK);
        Page untouched(false, 1);
        ASSERT_EQ(untouched.Add({0, 10}), KOVA_OK);
        ASSERT_EQ(untouched.page.Flush(), KOVA_OK);
        EXPECT_EQ(page.Host(), untouched.Host());
    }
}

// A lost job sends nothing more, not even the lines that a page still held when it is deleted.
TEST(PageImageOutOfMemory, SendsNothingOfALostJobAtItsDeletion) {
    Received received;
    SpoolOutput spool{{KOVA_SPOOL_BYTES, Received::Callback(), &received}};
    WorkerPool workers;
    for (const bool lost : {false, true}) {
        received = {};
        {
            VX9Page page(spool, workers);
            ASSERT_EQ(page.AddBand(Band({0, 10})), KOVA_OK);
            if (lost) spool.LoseJob();
        }
        EXPECT_EQ(received.bytes > 0, !lost);
    }
}

}  // namespace
}  // namespace kova::render
