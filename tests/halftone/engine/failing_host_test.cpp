// A host that runs out of memory, or whose resources are missing or cut short.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "tests/halftone/engine/small_job.h"

namespace kova::halftone {
namespace {

using namespace samples;
using namespace test;
using Results = std::set<int32_t>;

constexpr uint8_t PRINTER_ID[] = {0x20, 4, 0, 100, 100, 100};

// The two service lambdas capture nothing, so what they count has to live at namespace scope.
int allocations_left = 0;
// Blocks handed out and not yet given back. The count is not reset between runs, so one lost block
// would show in each later run too.
int live_blocks = 0;

void RationMemory(EngineServiceTable& services) {
    services.alloc = [](size_t count, size_t size) -> void* {
        // With a ration of 2 the count goes 2, 1, 0: two requests succeed, and from the third on
        // all fail, because the count keeps falling below zero.
        if (allocations_left-- <= 0) return nullptr;
        ++live_blocks;
        return std::calloc(count, size);
    };
    services.free = [](void* memory) {
        --live_blocks;
        std::free(memory);
        return 1;
    };
}

// Gives the job one allocation more each time, until it starts.
template <typename Rig, typename Prepare>
Results ResultsOfEachShortage(const HalftoneResources& resources, Prepare prepare) {
    Results results;
    // Ends at the first ration that lets the job start. The limit of 1000 keeps a job that cannot
    // start from looping for ever; its set of codes then lacks the 0.
    for (int ration = 0; !results.contains(0) && ration < 1000; ++ration) {
        allocations_left = ration;
        std::optional<Rig> job;
        prepare(job, resources);
        // Has to follow prepare, which creates the rig and with it the host.
        RationMemory(job->host.services);
        results.insert(job->Start());
        EXPECT_EQ(job->host.LentBuffers(), 0u);
        // Destroys the rig before the count is checked, so that blocks it holds until its end are
        // back.
        job.reset();
        EXPECT_EQ(live_blocks, 0) << "after " << ration << " allocations";
    }
    return results;
}

TEST(FailingHost, GetsTheCodeOfTheStepThatRanOutOfMemoryAndAllItsMemoryBack) {
    HalftoneResources resources = SmallHalftoneResources();
    resources.modes.push_back(SMALL_MODE);
    resources.modes.back().ht_type = SAMPLE_HT_DIFFUSION;
    resources.modes.push_back(SMALL_MODE);
    resources.modes.back().intent_type = SAMPLE_INTENT_GRAY;
    resources.resources[SMALL_COLOUR_SET] = PackResource(resources.resources[SMALL_COLOUR_SET]);

    const auto diffused_inks = [](auto& job, const HalftoneResources& source) {
        job.emplace(source, NqmImage{DIRECT_INK_INPUT_BASE + 4, 1, 4, 0, 16}, HalftoneOf(source.modes[2]));
        job->option.printer_id = PRINTER_ID;
    };
    EXPECT_EQ(ResultsOfEachShortage<NqmRig>(resources, diffused_inks),
              (Results{0, 20003, 20004, 20005, 20205, 20206, 20207, 20210, 20211}));

    const auto gray_with_product = [](auto& job, const HalftoneResources& source) {
        job.emplace(source, SMALL_IMAGE, HalftoneOf(source.modes[3]));
        job->create_mode = CREATE_SLUT;
    };
    EXPECT_TRUE(ResultsOfEachShortage<NqmRig>(resources, gray_with_product).contains(20208));

    const auto two_planes = [](auto& job, const HalftoneResources& source) {
        job.emplace(source, HalftoneOf(SMALL_LIST_MODE));
        job->plane_count = 2;
    };
    EXPECT_EQ(ResultsOfEachShortage<CprRig>(resources, two_planes),
              (Results{0, 20003, 20004, 20006, 20007, 60003, 60005, 60007}));
}

// Starts the job once to learn which resources it asks for, then a new job for each of them, first
// with the last byte cut off and then without the resource.
template <typename Job>
void ExpectEachResourceNeededWhole(Job& job, int32_t refusal) {
    ASSERT_EQ(job.Start(), 0);
    const auto used = job.host.requests;
    for (const auto& [id, kind] : used) {
        for (const bool missing : {false, true}) {
            // A missing HLC table is not expected to be refused, but one that is cut short is.
            if (missing && id == HLC_TABLE_RESOURCE) continue;
            Job damaged;
            // A default-built job may be set up for another mode, and would then ask for other
            // resources than those recorded.
            damaged.halftone = job.halftone;
            damaged.host.resources[id].pop_back();
            if (missing) damaged.host.resources.erase(id);
            EXPECT_EQ(damaged.Start(), refusal) << "resource " << id;
        }
    }
}

TEST(FailingHost, CannotStartAJobWithAResourceMissingOrAByteShort) {
    SmallJob job;
    ExpectEachResourceNeededWhole(job, 20205);
    SmallCprJob cpr_job(SMALL_LIST_MODE);
    ExpectEachResourceNeededWhole(cpr_job, 60003);
}

}  // namespace
}  // namespace kova::halftone
