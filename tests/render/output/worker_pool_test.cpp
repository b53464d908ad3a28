#include "render/output/worker_pool.h"

#include <gtest/gtest.h>

#include <latch>
#include <new>
#include <thread>
#include <vector>

namespace kova::render {
namespace {

TEST(WorkerPool, RunsTasksSideBySideAlsoAfterAStop) {
    WorkerPool pool;
    for (const size_t tasks : {4, 16, 2, 3}) {
        std::latch all_running(static_cast<ptrdiff_t>(tasks));
        const auto meet = [&](size_t) {
            all_running.arrive_and_wait();
            return KOVA_OK;
        };
        EXPECT_EQ(pool.Run(tasks, 16, meet), KOVA_OK);
        if (tasks == 2) pool.Stop();
    }
}

TEST(WorkerPool, RunsEveryTaskOnceAndReturnsTheFirstFailure) {
    WorkerPool pool;
    for (const size_t threads : {8, 3, 1}) {
        std::vector<std::vector<std::thread::id>> runs(9);
        const auto task = [&](size_t index) {
            runs[index].push_back(std::this_thread::get_id());
            if (index == 2) throw std::bad_alloc();
            return index == 5 ? KOVA_ERR_OUTPUT : KOVA_OK;
        };
        EXPECT_EQ(pool.Run(runs.size(), threads, task), KOVA_ERR_MEMORY);
        for (const auto& run : runs) {
            ASSERT_EQ(run.size(), 1U);
            EXPECT_TRUE(threads > 1 || run.front() == std::this_thread::get_id());
        }
    }
}

}  // namespace
}  // namespace kova::render
