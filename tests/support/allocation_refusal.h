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

}  // namespace kova::test
