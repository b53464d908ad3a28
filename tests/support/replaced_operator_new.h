// The operator new and delete of the test programs that link kova_replaced_operator_new, and so of the libraries that
// they load on Linux. Every form, the aligned ones too, takes its block from the C library and counts the request, and
// one request can be made to fail.
#pragma once

#include <cstdint>

namespace kova::test {

// Requests for memory through any form of operator new since the program started, from every thread, refused ones
// included.
int64_t AllocationRequests();

// Refuses the request that comes after `granted` more (0 refuses the next one), as if memory had run out: the
// throwing forms throw std::bad_alloc, the others return null. Requests after it are granted again. A negative
// number refuses none.
void RefuseAllocationAfter(int64_t granted);

}  // namespace kova::test
