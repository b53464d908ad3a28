// Refusing memory on demand, in the test programs that replace the allocator of the process: those that link
// kova_replaced_operator_new (operator new alone) or kova_replaced_malloc (the C library's allocation functions, and
// with them operator new and whatever the C library allocates).
#pragma once

#include <cstdint>

namespace kova::test {

// Requests for memory since the program started, from every thread, refused ones included.
int64_t AllocationRequests();

// Refuses the request that comes after `granted` more (0 refuses the next one), as if memory had run out: the
// throwing forms of operator new throw std::bad_alloc, the others return null. Requests after it are granted again.
// A negative number refuses none.
void RefuseAllocationAfter(int64_t granted);

// For the replaced allocators: counts one request, and tells whether to refuse it.
bool RefusesRequest();

// What every later call of a job says once a refused allocation has ended the job.
inline constexpr char JOB_LOST[] = "The job cannot go on after a failed allocation: delete the instance\n";

}  // namespace kova::test

// Skips a test of refused allocations on Windows, where each DLL keeps the allocator of its own run-time library,
// which no program replaces. For the body of a test; it expands to nothing elsewhere.
#ifdef _WIN32
#define KOVA_SKIP_WHERE_NO_ALLOCATION_CAN_BE_REFUSED() \
    GTEST_SKIP() << "each DLL keeps the allocator of its own run-time library, which no program replaces"
#else
#define KOVA_SKIP_WHERE_NO_ALLOCATION_CAN_BE_REFUSED() static_cast<void>(0)
#endif
