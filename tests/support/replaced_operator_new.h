// Replaces the program's operator new and delete. Include this in one file of a program, and define there
// ReplacedAllocate(): a block of at least `size` bytes from std::malloc, or null to refuse it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

void* ReplacedAllocate(size_t size) noexcept;

namespace kova::test {

inline void* ReplacedAllocateOrThrow(size_t size) {
    if (void* block = ReplacedAllocate(size)) return block;
    throw std::bad_alloc();
}

}  // namespace kova::test

// clang-format off
void* operator new(size_t size) { return kova::test::ReplacedAllocateOrThrow(size); }
void* operator new[](size_t size) { return kova::test::ReplacedAllocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return ReplacedAllocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return ReplacedAllocate(size); }
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete[](void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, size_t) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete[](void* block, size_t) noexcept { std::free(block); }
// clang-format on
