/*
 * Replaces the global operator new and delete, so that each allocating form asks RefusesRequest()
 * once before it takes a block from the C library. The plain forms end in Allocate() and the
 * aligned ones in AllocateAligned(); the OrThrow variants turn a null result into std::bad_alloc,
 * while the nothrow forms return it. A block must go back through a delete of its own kind,
 * aligned or not, since on Windows the two kinds are freed by different functions.
 */
#include "tests/support/replaced_operator_new.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

#ifdef _WIN32
#include <malloc.h>
#endif

namespace kova::test {
namespace {

void* Allocate(size_t size) noexcept {
    // operator new has to return a non-null pointer for size 0, but malloc(0) may return null,
    // which callers would take for a failure. Asking for one byte avoids that.
    return RefusesRequest() ? nullptr : std::malloc(size ? size : 1);
}

// The Windows run-time has no aligned_alloc, and its aligned blocks need a free of their own.
void* AllocateAligned(size_t size, std::align_val_t alignment) noexcept {
    if (RefusesRequest()) return nullptr;
    const auto bytes = static_cast<size_t>(alignment);
    // Rounds up to a multiple of the alignment, which C11 asked of aligned_alloc. With an
    // alignment of 64, 24 bytes become 87 / 64 * 64 = 64; 0 bytes count as 1 and become 64 too.
    const size_t whole = (std::max<size_t>(size, 1) + bytes - 1) / bytes * bytes;
#ifdef _WIN32
    return _aligned_malloc(whole, bytes);
#else
    return std::aligned_alloc(bytes, whole);
#endif
}

void FreeAligned(void* block) noexcept {
#ifdef _WIN32
    _aligned_free(block);
#else
    std::free(block);
#endif
}

void* AllocateOrThrow(size_t size) {
    if (void* block = Allocate(size)) return block;
    throw std::bad_alloc();
}

void* AllocateAlignedOrThrow(size_t size, std::align_val_t alignment) {
    if (void* block = AllocateAligned(size, alignment)) return block;
    throw std::bad_alloc();
}

}  // namespace
}  // namespace kova::test

using kova::test::Allocate;
using kova::test::AllocateAligned;
using kova::test::AllocateAlignedOrThrow;
using kova::test::AllocateOrThrow;
using kova::test::FreeAligned;

// clang-format off
void* operator new(size_t size) { return AllocateOrThrow(size); }
void* operator new[](size_t size) { return AllocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(size_t size, std::align_val_t alignment) { return AllocateAlignedOrThrow(size, alignment); }
void* operator new[](size_t size, std::align_val_t alignment) { return AllocateAlignedOrThrow(size, alignment); }
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
// The size is not needed, as free() knows the block's extent from the allocator's own records.
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
// A nothrow new-expression calls this form when the constructor throws.
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
// The aligned deletes mirror AllocateAligned(); the alignment serves to pick the overload and is
// not needed to free the block.
void operator delete(void* block, std::align_val_t) noexcept { FreeAligned(block); }
void operator delete[](void* block, std::align_val_t) noexcept { FreeAligned(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { FreeAligned(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { FreeAligned(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(block); }
// clang-format on
