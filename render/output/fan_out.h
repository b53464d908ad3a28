#pragma once

#include <cstddef>
#include <functional>

#include "include/kova/kova.h"

namespace kova::render {

// Runs task(0) to task(task_count - 1), at most platform::MAX_THREADS of them, on up to thread_count threads, of
// which the caller's is one. It returns when all have run, whether or not some failed. The result is the first failure
// in task order, what a task throws included, else that of starting a thread.
KovaErrorCode FanOut(size_t task_count, size_t thread_count, const std::function<KovaErrorCode(size_t)>& task) noexcept;

}  // namespace kova::render
