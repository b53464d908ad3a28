// Worker threads and locks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>

#include "include/kova/kova.h"

namespace kova::platform {

// The most threads that one wait can take, and so the most workers of any stage.
inline constexpr size_t MAX_THREADS = 16;

// One thread and the work it does. The record stays in place while the thread runs; its destruction waits for the
// thread, so declare it after everything that the work uses.
struct ThreadRecord {
    std::function<KovaErrorCode()> start;
    KovaErrorCode result = KOVA_OK;  // what `start` returned, or the code of what it threw; read it after the wait
    std::jthread handle;
};

// KOVA_ERR_PARAM without work to do or while the record's thread runs; KOVA_ERR_INTERNAL when no thread can be had.
KovaErrorCode StartThread(ThreadRecord& record);

// Both take 1 to MAX_THREADS records (else KOVA_ERR_PARAM) and pass over those that were never started.
// WaitThreads returns when all have ended; CloseThreads also releases their work.
KovaErrorCode WaitThreads(std::span<ThreadRecord> records);
KovaErrorCode CloseThreads(std::span<ThreadRecord> records);

// The operating system's number of the calling thread, which no other running thread has. It asks for no memory.
uint64_t CurrentThreadId() noexcept;

using CriticalSection = std::recursive_mutex;

// Holds the section until the result goes out of scope. A null section is no lock at all.
[[nodiscard]] inline std::unique_lock<CriticalSection> EnterLock(CriticalSection* section) {
    return section ? std::unique_lock(*section) : std::unique_lock<CriticalSection>();
}

}  // namespace kova::platform
