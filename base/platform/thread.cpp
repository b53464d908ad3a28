#include "base/platform/thread.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

#include "base/util/kova_exception.h"

namespace kova::platform {

KovaErrorCode StartThread(ThreadRecord& record) {
    if (!record.start || record.handle.joinable()) return KOVA_ERR_PARAM;
    try {
        record.handle = std::jthread([&record] { record.result = CatchErrors(record.start); });
        return KOVA_OK;
    } catch (const std::exception&) {
        return KOVA_ERR_INTERNAL;
    }
}

uint64_t CurrentThreadId() noexcept {
#ifdef _WIN32
    return GetCurrentThreadId();
#else
    return static_cast<uint64_t>(pthread_self());
#endif
}

KovaErrorCode WaitThreads(std::span<ThreadRecord> records) {
    if (records.empty() || records.size() > MAX_THREADS) return KOVA_ERR_PARAM;
    return CatchErrors([&] {
        for (ThreadRecord& record : records) {
            if (record.handle.joinable()) record.handle.join();
        }
        return KOVA_OK;
    });
}

KovaErrorCode CloseThreads(std::span<ThreadRecord> records) {
    if (const KovaErrorCode code = WaitThreads(records)) return code;
    for (ThreadRecord& record : records) record.start = nullptr;
    return KOVA_OK;
}

}  // namespace kova::platform
