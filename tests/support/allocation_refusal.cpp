#include "tests/support/allocation_refusal.h"

#include <atomic>

namespace kova::test {
namespace {

// Both are constant-initialised, so that they hold before the C library's first request.
std::atomic<int64_t> g_Requests = 0;
// The request at which this reaches 0 is refused.
std::atomic<int64_t> g_Countdown = -1;

}  // namespace

bool RefusesRequest() {
    g_Requests.fetch_add(1, std::memory_order_relaxed);
    return g_Countdown.fetch_sub(1) == 0;
}

int64_t AllocationRequests() {
    return g_Requests;
}

void RefuseAllocationAfter(int64_t granted) {
    g_Countdown = granted < 0 ? -1 : granted;
}

}  // namespace kova::test
