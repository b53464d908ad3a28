// The engine's containers take their memory from the environment of the job that is being called.
//
// Each call of the TAVI API opens an EngineMemoryScope for its job's environment on its own thread; a test that builds
// a module by itself opens one too. The engine starts no thread, so a container finds its environment through the
// thread that asks: the open scopes form one list, which lives on their callers' stacks. No storage of a thread's own
// is used, since the C library would allocate it on first use, and end the process when that fails.
//
// A block remembers the free function that it came with, so it can be given back anywhere, also after the call.
// Outside every scope no block is given: the caller's heap is not the engine's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <stdexcept>
#include <vector>

#include "microweave/tavi/environment.h"

namespace kova::microweave {

class EngineMemoryScope {
public:
    explicit EngineMemoryScope(const TaviEnvironment& environment);
    EngineMemoryScope(const EngineMemoryScope&) = delete;
    EngineMemoryScope& operator=(const EngineMemoryScope&) = delete;
    ~EngineMemoryScope();

    // The environment of the innermost scope of the calling thread; null outside every scope.
    static const TaviEnvironment* Current() noexcept;

private:
    const TaviEnvironment& m_Environment;
    const uint64_t m_Thread;
    EngineMemoryScope* m_Next = nullptr;  // opened before this one, on any thread
    EngineMemoryScope* m_Previous = nullptr;
};

// A block asked for outside every scope: a fault of the engine, not a lack of memory. Every TAVI call has a scope, so
// only code outside them meets it, and the library's boundary reports it as an internal error.
class EngineMemoryOutsideCall : public std::logic_error {
public:
    EngineMemoryOutsideCall() : std::logic_error("engine memory asked for outside a call of the engine") {}
};

// Throws EngineMemoryOutsideCall outside every scope, and std::bad_alloc when the environment refuses, has no
// allocator, or is asked for 2 GiB or more.
void* AllocateEngineBlock(size_t size);
// Gives a block back to the environment that it came from; null is ignored.
void FreeEngineBlock(void* block) noexcept;

template <typename T>
struct EngineAllocator {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    using value_type = T;

    EngineAllocator() = default;
    template <typename U>
    EngineAllocator(const EngineAllocator<U>&) noexcept {}

    T* allocate(size_t count) {
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(AllocateEngineBlock(count * sizeof(T)));
    }
    void deallocate(T* block, size_t) noexcept { FreeEngineBlock(block); }

    friend bool operator==(EngineAllocator, EngineAllocator) noexcept { return true; }
};

template <typename T>
using EngineVector = std::vector<T, EngineAllocator<T>>;
template <typename Key>
using EngineSet = std::set<Key, std::less<Key>, EngineAllocator<Key>>;
template <typename Key, typename Value>
using EngineMap = std::map<Key, Value, std::less<Key>, EngineAllocator<std::pair<const Key, Value>>>;

}  // namespace kova::microweave
