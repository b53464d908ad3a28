#include "render/output/worker_pool.h"

#include <algorithm>

#include "base/util/kova_exception.h"

namespace kova::render {

KovaErrorCode WorkerPool::Run(size_t task_count, size_t thread_count, const Task& task) noexcept {
    if (task_count > m_Results.size()) return KOVA_ERR_PARAM;
    const size_t wanted = std::max<size_t>(std::min(task_count, thread_count), 1) - 1;
    // A thread that does not start leaves its share to the others, this one among them.
    CatchErrors([&] { return StartThreads(wanted); });

    std::unique_lock lock(m_Mutex);
    m_Task = &task;
    m_TaskCount = task_count;
    m_NextTask = m_FinishedTasks = 0;
    m_WantedThreads = wanted;
    m_Results = {};
    if (wanted > 0) m_WorkCame.notify_all();
    RunWaitingTasks(lock);
    m_WorkDone.wait(lock, [this] { return m_FinishedTasks == m_TaskCount; });

    const auto failure = std::ranges::find_if(m_Results, [](KovaErrorCode code) { return code != KOVA_OK; });
    return failure == m_Results.end() ? KOVA_OK : *failure;
}

KovaErrorCode WorkerPool::Prepare(size_t thread_count) noexcept {
    const size_t wanted = std::clamp<size_t>(thread_count, 1, m_Results.size()) - 1;
    return CatchErrors([&] { return StartThreads(wanted); });
}

KovaErrorCode WorkerPool::StartThreads(size_t count) {
    for (; m_ThreadCount < count; ++m_ThreadCount) {
        platform::ThreadRecord& record = m_Threads[m_ThreadCount];
        record.start = [this, thread = m_ThreadCount] { return Serve(thread); };
        if (const KovaErrorCode code = platform::StartThread(record)) return code;
    }
    return KOVA_OK;
}

KovaErrorCode WorkerPool::Serve(size_t thread) {
    std::unique_lock lock(m_Mutex);
    while (!m_Stopping) {
        if (thread < m_WantedThreads && m_NextTask < m_TaskCount) {
            RunWaitingTasks(lock);
        } else {
            m_WorkCame.wait(lock);
        }
    }
    return KOVA_OK;
}

// The lock is held from a task's end to the look for the next, so no thread slips from one Run() into another.
void WorkerPool::RunWaitingTasks(std::unique_lock<std::mutex>& lock) {
    while (m_NextTask < m_TaskCount) {
        const Task& task = *m_Task;
        const size_t index = m_NextTask++;
        lock.unlock();
        const KovaErrorCode result = CatchErrors([&] { return task(index); });
        lock.lock();
        m_Results[index] = result;
        if (++m_FinishedTasks == m_TaskCount) m_WorkDone.notify_one();
    }
}

void WorkerPool::Stop() noexcept {
    std::unique_lock lock(m_Mutex);
    m_Stopping = true;
    lock.unlock();
    m_WorkCame.notify_all();
    platform::CloseThreads(m_Threads);
    m_Stopping = false;
    m_ThreadCount = 0;
}

}  // namespace kova::render
