/*
 * Checks a memory pool that draws its blocks from a host's service table, and the last error kept
 * for each build. CountingServices replaces the host's alloc and free and counts the blocks in
 * live_blocks, which the tests share. Each test that uses it has to bring the count back to 0 by
 * destroying its pool. The build passed to a pool decides its error codes and which services it
 * requires.
 */
#include "halftone/common/memory_pool.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kova::halftone {
namespace {

int live_blocks = 0;

// A host whose memory is aligned for a pointer and no better.
EngineServiceTable CountingServices() {
    EngineServiceTable services = StandardEngineServices();
    services.alloc = [](size_t count, size_t size) -> void* {
        ++live_blocks;
        // Shifting the address by one pointer breaks any stronger alignment, so the pool has to
        // align blocks itself. The extra elements make room for the shift, and free has to undo
        // it.
        return static_cast<char*>(std::calloc(count + sizeof(void*), size)) + sizeof(void*);
    };
    services.free = [](void* memory) {
        --live_blocks;
        std::free(static_cast<char*>(memory) - sizeof(void*));
        return 1;
    };
    return services;
}

TEST(MemoryPool, GivesAlignedZeroedBlocksAndReturnsThemAllToTheHost) {
    HostedPool pool = PoolCreate(CountingServices(), NQM_BUILD);
    for (const size_t size : {1, 15, 16, 1000}) {
        const auto block = pool->NewArray<uint8_t>(size);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block.data()) % 16, 0u);
        EXPECT_EQ(std::ranges::count(block, 0), std::ssize(block));
        EXPECT_EQ(pool->PoolBlockSize(block.data()), size);
        // Overwrites the whole block, so that one reaching into its neighbours would spoil them.
        std::ranges::fill(block, 0xFF);
    }
    // Four arrays and the pool itself, which PoolCreate also takes from the host.
    EXPECT_EQ(live_blocks, 5);
    pool.reset();
    EXPECT_EQ(live_blocks, 0);
}

TEST(MemoryPool, FreesABlockOnlyOnce) {
    for (const auto& [build, unknown] : {std::pair{NQM_BUILD, 3102}, {CPR_BUILD, 300002}}) {
        MemoryPool pool(CountingServices(), build);
        const std::array blocks = {pool.New<int>(1), pool.New<int>(2), pool.New<int>(3)};
        // Freeing the middle block must leave both neighbours intact, hence 1 + 3 = 4 below. The
        // second attempt returns the build's own code and gives nothing back to the host.
        EXPECT_EQ(pool.PoolFree(blocks[1]), 0);
        EXPECT_EQ(pool.PoolFree(blocks[1]), unknown);
        EXPECT_EQ(pool.PoolFree(nullptr), 0);
        EXPECT_EQ(live_blocks, 2);
        EXPECT_EQ(*blocks[0] + *blocks[2], 4);
    }
    EXPECT_EQ(live_blocks, 0);
}

TEST(MemoryPool, FillsThroughTheServiceThatTheCprBuildRequires) {
    EngineServiceTable services = StandardEngineServices();
    std::array<uint8_t, 3> bytes{};
    EXPECT_EQ(PoolCreate(services, CPR_BUILD)->PoolFill(bytes.data(), 7, 2), bytes.data());
    EXPECT_EQ(bytes, (std::array<uint8_t, 3>{7, 7, 0}));
    EXPECT_EQ(PoolCreate(services, CPR_BUILD)->PoolFill(nullptr, 7, 2), nullptr);

    // The CPR build cannot be created without a fill service; the NQM build can.
    services.fill = nullptr;
    EXPECT_FALSE(PoolCreate(services, CPR_BUILD));
    EXPECT_TRUE(PoolCreate(services, NQM_BUILD));
}

TEST(MemoryPool, FailsTheStepThatAsksForACountWhoseSizeWouldWrap) {
    MemoryPool pool;
    // Times 4 bytes, 2^30 wraps to 0 in 32 bits and 2^62 in 64 bits.
    for (const uint64_t count : {uint64_t{1} << 30, uint64_t{1} << 62, UINT64_MAX})
        EXPECT_FALSE(Succeeds([&] { return pool.NewArray<uint32_t>(count).data(); }));
}

TEST(EngineLastError, KeepsTheFirstCodeOfEachBuildUntilItIsCleared) {
    // The codes outlive a test, so both are cleared first. Setting 0 clears, and until then later
    // codes are dropped.
    NqmSetLastError(0);
    NqmCprSetLastError(0);
    NqmSetLastError(4151);
    NqmSetLastError(9012);
    EXPECT_EQ(NQM_BUILD.LastError().Code(), 4151);
    EXPECT_EQ(CPR_BUILD.LastError().Code(), 0);
    NqmSetLastError(0);
    NqmSetLastError(9012);
    EXPECT_EQ(NQM_BUILD.LastError().Code(), 9012);
}

}  // namespace
}  // namespace kova::halftone
