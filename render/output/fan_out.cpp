#include "render/output/fan_out.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "base/platform/thread.h"
#include "base/util/kova_exception.h"

namespace kova::render {

KovaErrorCode FanOut(size_t task_count, size_t thread_count,
                     const std::function<KovaErrorCode(size_t)>& task) noexcept {
    std::array<KovaErrorCode, platform::MAX_THREADS> results{};
    if (task_count > results.size()) return KOVA_ERR_PARAM;

    std::atomic<size_t> next_task = 0;
    const auto work = [&] {
        for (size_t index = next_task++; index < task_count; index = next_task++) {
            results[index] = CatchErrors([&] { return task(index); });
        }
        return KOVA_OK;
    };

    std::array<platform::ThreadRecord, platform::MAX_THREADS> threads;
    KovaErrorCode start_result = KOVA_OK;
    for (size_t index = 1; index < std::min(task_count, thread_count) && !start_result; ++index) {
        threads[index].start = std::cref(work);
        start_result = platform::StartThread(threads[index]);
    }
    work();
    if (const KovaErrorCode code = platform::CloseThreads(threads)) return code;

    const auto failure = std::ranges::find_if(results, [](KovaErrorCode code) { return code != KOVA_OK; });
    return failure == results.end() ? start_result : *failure;
}

}  // namespace kova::render
