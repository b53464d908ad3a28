/*
 * Checks that the replaced operators count their requests, align their blocks and fail on demand.
 * One test takes each form of new in a table through a granted, a refused and again a granted
 * request; the other arms a refusal further ahead and then cancels one.
 */
#include "tests/support/replaced_operator_new.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>

namespace kova::test {
namespace {

constexpr size_t SIZE = 24;
constexpr std::align_val_t WIDE = std::align_val_t(64);

// The operators are called as functions, which the compiler may not leave out as it may a new-expression.
const struct {
    const char* form;
    void* (*allocate)();
    // Must suit the row's allocate: an aligned block needs an aligned delete. Within that limit
    // the rows vary the overload, so that plain, sized and nothrow deletes are all reached.
    void (*free)(void*);
    size_t alignment;
    // Whether a refusal shows as std::bad_alloc or as a null pointer.
    bool throws;
} FORMS[] = {
    {"new", [] { return ::operator new(SIZE); }, [](void* p) { ::operator delete(p); }, 1, true},
    {"new[]", [] { return ::operator new[](SIZE); }, [](void* p) { ::operator delete[](p, SIZE); }, 1, true},
    {"nothrow new", [] { return ::operator new(SIZE, std::nothrow); }, [](void* p) { ::operator delete(p, SIZE); }, 1,
     false},
    {"nothrow new[]", [] { return ::operator new[](SIZE, std::nothrow); },
     [](void* p) { ::operator delete[](p, std::nothrow); }, 1, false},
    {"aligned new", [] { return ::operator new(SIZE, WIDE); }, [](void* p) { ::operator delete(p, WIDE); }, 64, true},
    {"aligned new[]", [] { return ::operator new[](SIZE, WIDE); }, [](void* p) { ::operator delete[](p, SIZE, WIDE); },
     64, true},
    {"aligned nothrow new", [] { return ::operator new(SIZE, WIDE, std::nothrow); },
     [](void* p) { ::operator delete(p, WIDE, std::nothrow); }, 64, false},
    {"aligned nothrow new[]", [] { return ::operator new[](SIZE, WIDE, std::nothrow); },
     [](void* p) { ::operator delete[](p, WIDE); }, 64, false},
};

TEST(ReplacedOperatorNew, CountsEveryFormAndRefusesTheRequestAskedFor) {
    for (const auto& form : FORMS) {
        SCOPED_TRACE(form.form);
        const int64_t before = AllocationRequests();
        void* block = form.allocate();
        EXPECT_EQ(AllocationRequests() - before, 1);
        // Has to come before the alignment check, which a null address would pass, 0 being a
        // multiple of any alignment.
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % form.alignment, 0u);
        form.free(block);

        RefuseAllocationAfter(0);
        if (form.throws) {
            EXPECT_THROW(form.allocate(), std::bad_alloc);
        } else {
            EXPECT_EQ(form.allocate(), nullptr);
        }
        // The refused request counts as well: one granted and one refused make 2. The checks in
        // between must therefore not call operator new themselves.
        EXPECT_EQ(AllocationRequests() - before, 2);
        block = form.allocate();
        EXPECT_NE(block, nullptr);
        form.free(block);
    }
}

TEST(ReplacedOperatorNew, GrantsTheRequestsBeforeTheRefusedOne) {
    // Plain and aligned requests draw on the same count: one of each uses up the two grants, and
    // the third request is refused.
    RefuseAllocationAfter(2);
    void* const granted[] = {::operator new(SIZE, std::nothrow), ::operator new(SIZE, WIDE, std::nothrow)};
    void* const refused = ::operator new(SIZE, std::nothrow);
    EXPECT_NE(granted[0], nullptr);
    EXPECT_NE(granted[1], nullptr);
    EXPECT_EQ(refused, nullptr);
    ::operator delete(granted[0]);
    ::operator delete(granted[1], WIDE);

    RefuseAllocationAfter(0);
    // The negative number cancels the refusal armed just before, so the next request has to
    // succeed.
    RefuseAllocationAfter(-1);
    void* const block = ::operator new(SIZE, std::nothrow);
    EXPECT_NE(block, nullptr);
    ::operator delete(block);
}

}  // namespace
}  // namespace kova::test
