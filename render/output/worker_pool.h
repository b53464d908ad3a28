#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

#include "base/platform/thread.h"
#include "include/kova/kova.h"

namespace kova::render {

// The threads that share a band's work. Starting a thread can cost more than its share of a band, so they are started
// when first needed and sleep between bands. Only the host's thread calls the pool.
class WorkerPool {
public:
    using Task = std::function<KovaErrorCode(size_t index)>;

    ~WorkerPool() { Stop(); }

    // Runs task(0) to task(task_count - 1), at most platform::MAX_THREADS of them, on up to thread_count threads, of
    // which the caller's is one. It returns when all have run, whether or not some failed. The result is the first
    // failure in task order, what a task throws included; threads that cannot be started leave their tasks to the
    // others.
    KovaErrorCode Run(size_t task_count, size_t thread_count, const Task& task) noexcept;
    // Starts the threads that Run() with this many will use, so that it starts none.
    KovaErrorCode Prepare(size_t thread_count) noexcept;

    // Ends the threads; Run() starts new ones.
    void Stop() noexcept;

private:
    KovaErrorCode StartThreads(size_t count);
    KovaErrorCode Serve(size_t thread);
    void RunWaitingTasks(std::unique_lock<std::mutex>& lock);

    std::mutex m_Mutex;
    std::condition_variable m_WorkCame;
    std::condition_variable m_WorkDone;

    // Guarded by m_Mutex.
    const Task* m_Task = nullptr;
    size_t m_TaskCount = 0;
    size_t m_NextTask = 0;
    size_t m_FinishedTasks = 0;
    size_t m_WantedThreads = 0;
    bool m_Stopping = false;
    std::array<KovaErrorCode, platform::MAX_THREADS> m_Results{};

    size_t m_ThreadCount = 0;
    std::array<platform::ThreadRecord, platform::MAX_THREADS - 1> m_Threads;
};

}  // namespace kova::render
