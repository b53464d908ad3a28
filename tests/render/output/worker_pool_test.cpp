/*
 * Checks that the worker pool really runs tasks at the same time, runs each of them once and turns
 * failures into one result. The meeting lets its callers go only when all have come, so a pool
 * with too few threads would hang the first test.
 */
#include "render/output/worker_pool.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace kova::render {
namespace {

// Holds each caller until `count` have come. std::latch can sleep through its wake-up where the run-time library has
// no futex, and hang the test.
class Meeting {
public:
    explicit Meeting(size_t count) : m_Missing(count) {}

    void ArriveAndWait() {
        std::unique_lock lock(m_Mutex);
        if (--m_Missing == 0) m_AllCame.notify_all();
        m_AllCame.wait(lock, [this] { return m_Missing == 0; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_AllCame;
    size_t m_Missing;
};

TEST(WorkerPool, RunsTasksSideBySideAlsoAfterAStop) {
    WorkerPool pool;
    for (const size_t tasks : {4, 16, 2, 3}) {
        Meeting all_running(tasks);
        const auto meet = [&](size_t) {
            all_running.ArriveAndWait();
            return KOVA_OK;
        };
        EXPECT_EQ(pool.Run(tasks, 16, meet), KOVA_OK);
        // The round of 3 that follows needs new threads after the stop.
        if (tasks == 2) pool.Stop();
    }
}

TEST(WorkerPool, RunsEveryTaskOnceAndReturnsTheFirstFailure) {
    WorkerPool pool;
    for (const size_t threads : {8, 3, 1}) {
        std::vector<std::vector<std::thread::id>> runs(9);
        const auto task = [&](size_t index) {
            // Each task writes to its own entry, so no lock is needed.
            runs[index].push_back(std::this_thread::get_id());
            if (index == 2) throw std::bad_alloc();
            return index == 5 ? KOVA_ERR_OUTPUT : KOVA_OK;
        };
        // Task 2 must win over task 5 whichever fails first in time; the exception becomes a
        // memory error, and the tasks after it still run.
        EXPECT_EQ(pool.Run(runs.size(), threads, task), KOVA_ERR_MEMORY);
        for (const auto& run : runs) {
            ASSERT_EQ(run.size(), 1U);
            EXPECT_TRUE(threads > 1 || run.front() == std::this_thread::get_id());
        }
    }
}

}  // namespace
}  // namespace kova::render
