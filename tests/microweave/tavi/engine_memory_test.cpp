// Where the engine's containers find their memory.
#include "microweave/tavi/engine_memory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cstdlib>
#include <thread>

#include "base/util/kova_exception.h"
#include "tests/support/tavi_rig.h"

namespace kova::microweave {
namespace {

// An environment that counts the blocks that it gives; each `Call` has its own count.
template <int Call>
struct CountingEnvironment {
    static inline std::atomic<int64_t> blocks = 0;

    static void* Allocate(int32_t size) {
        ++blocks;
        return std::malloc(static_cast<size_t>(size));
    }

    static TaviEnvironment Make() {
        TaviEnvironment environment = MakeEnvironment();
        environment.allocate = Allocate;
        return environment;
    }
};

TEST(EngineMemory, IsNeverTheCallersHeapAndFailsOutsideACallAsAnInternalError) {
    EXPECT_THROW(EngineVector<int32_t>(4), EngineMemoryOutsideCall);
    // The catch in which every export of the library ends.
    EXPECT_EQ(CatchErrors([] {
                  const EngineVector<int32_t> blocks(4);
                  return KOVA_OK;
              }),
              KOVA_ERR_INTERNAL);

    TaviEnvironment environment = MakeEnvironment();
    environment.allocate = nullptr;
    const EngineMemoryScope scope(environment);
    EXPECT_THROW(EngineVector<int32_t>(4), std::bad_alloc);
}

// Two jobs called side by side on two threads, and a third thread outside every call.
TEST(EngineMemory, GivesEachThreadTheMemoryOfItsOwnCall) {
    using First = CountingEnvironment<1>;
    using Second = CountingEnvironment<2>;
    using Inner = CountingEnvironment<3>;
    constexpr int64_t ROUNDS = 1000;
    std::barrier all_open(3);
    std::barrier all_done(3);
    const auto call = [&](const TaviEnvironment& environment) {
        const EngineMemoryScope scope(environment);
        all_open.arrive_and_wait();
        for (int64_t round = 0; round < ROUNDS; ++round) EXPECT_NO_THROW(EngineVector<int32_t>(1));
        all_done.arrive_and_wait();
    };

    const TaviEnvironment first = First::Make(), second = Second::Make(), inner = Inner::Make();
    std::jthread other(call, std::cref(second));
    std::jthread outside([&] {
        all_open.arrive_and_wait();
        EXPECT_THROW(EngineVector<int32_t>(1), EngineMemoryOutsideCall);
        all_done.arrive_and_wait();
    });
    {
        const EngineMemoryScope scope(first);
        all_open.arrive_and_wait();
        for (int64_t round = 0; round < ROUNDS; ++round) {
            const EngineMemoryScope nested(inner);
            EXPECT_NO_THROW(EngineVector<int32_t>(1));
        }
        EXPECT_NO_THROW(EngineVector<int32_t>(1));
        all_done.arrive_and_wait();
    }
    other.join();
    outside.join();
    EXPECT_EQ(First::blocks, 1);
    EXPECT_EQ(Second::blocks, ROUNDS);
    EXPECT_EQ(Inner::blocks, ROUNDS);
    EXPECT_THROW(EngineVector<int32_t>(1), EngineMemoryOutsideCall);
}

}  // namespace
}  // namespace kova::microweave
