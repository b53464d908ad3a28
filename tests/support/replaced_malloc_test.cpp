/*
 * Checks the replaced allocation functions by arming a refusal with RefuseAllocationAfter() and
 * watching which call fails. One test runs a table of allocating forms, one looks at a block whose
 * realloc was refused, and one reaches malloc indirectly, through operator new and fopen().
 */
#include "tests/support/replaced_malloc.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace kova::test {
namespace {

constexpr size_t SIZE = 24;

// The functions are called through pointers, which the compiler may not leave out as it may a call by name.
const struct {
    const char* form;
    void* (*allocate)();
    // What the address must be a multiple of; with 1 the check passes for any address.
    size_t alignment;
} FORMS[] = {
    {"malloc", [] { return std::malloc(SIZE); }, 1},
    {"calloc", [] { return std::calloc(3, SIZE); }, 1},
    {"realloc of null", [] { return std::realloc(nullptr, SIZE); }, 1},
    {"aligned_alloc", [] { return std::aligned_alloc(64, 64); }, 64},
    {"memalign", [] { return memalign(128, SIZE); }, 128},
    {"posix_memalign",
     [] {
         void* block = nullptr;
         // The error code is folded into a null pointer, so that this form fails like the others.
         return posix_memalign(&block, 256, SIZE) == 0 ? block : nullptr;
     },
     256},
    {"operator new", [] { return ::operator new(SIZE, std::nothrow); }, 1},
    {"aligned operator new", [] { return ::operator new(SIZE, std::align_val_t(64), std::nothrow); }, 64},
};

TEST(ReplacedMalloc, CountsEveryFormOnceAndRefusesTheRequestAskedFor) {
    for (const auto& form : FORMS) {
        SCOPED_TRACE(form.form);
        // From here to the third call nothing but the form itself may allocate, or the count and
        // the refusal would go to another request. So the trace message is built before, and the
        // results are kept and checked afterwards.
        const int64_t before = AllocationRequests();
        void* const granted = form.allocate();
        const int64_t asked = AllocationRequests() - before;
        RefuseAllocationAfter(0);
        void* const refused = form.allocate();
        void* const again = form.allocate();

        EXPECT_EQ(asked, 1);
        EXPECT_NE(granted, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(granted) % form.alignment, 0u);
        EXPECT_EQ(refused, nullptr);
        EXPECT_NE(again, nullptr);
        std::free(granted);
        std::free(again);
    }
}

TEST(ReplacedMalloc, LeavesTheBlockOfARefusedReallocAsItWas) {
    auto* block = static_cast<char*>(std::malloc(SIZE));
    ASSERT_NE(block, nullptr);
    std::strcpy(block, "kept");
    // Through a pointer, so that the compiler does not take the block for freed.
    void* (*const volatile reallocate)(void*, size_t) = std::realloc;
    RefuseAllocationAfter(0);
    errno = 0;
    // A megabyte cannot fit in the 24-byte block, so this has to ask for memory.
    EXPECT_EQ(reallocate(block, 1 << 20), nullptr);
    EXPECT_EQ(errno, ENOMEM);
    EXPECT_STREQ(block, "kept");
    std::free(block);
}

TEST(ReplacedMalloc, RefusesWhatTheRunTimeLibrariesAllocate) {
    RefuseAllocationAfter(0);
    // The refusal is used up by the request itself, so memory for the exception object can still
    // be granted.
    EXPECT_THROW(static_cast<void>(::operator new(SIZE)), std::bad_alloc);

    // A stream's record comes from malloc inside the C library.
    RefuseAllocationAfter(0);
    EXPECT_EQ(std::fopen("/dev/null", "r"), nullptr);
    EXPECT_EQ(errno, ENOMEM);
    // The same open now succeeds, which shows that the failure came from the one refused request
    // and not from the path.
    std::FILE* const file = std::fopen("/dev/null", "r");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
}

}  // namespace
}  // namespace kova::test
