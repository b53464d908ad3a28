// The engine's containers take their memory from the environment of the job that is being called.
//
// Each call of the TAVI API opens an EngineMemoryScope for its job's environment on its own thread. A block remembers
// the free function that it came with, so it can be given back anywhere, also after the call. Outside every scope, as
// when a test builds a module by itself, and for an environment without an allocator, blocks come from operator new.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <vector>

#include "microweave/tavi/environment.h"

namespace kova::microweave {

class EngineMemoryScope {
public:
    explicit EngineMemoryScope(const TaviEnvironment& environment);
    EngineMemoryScope(const EngineMemoryScope&) = delete;
    EngineMemoryScope& operator=(const EngineMemoryScope&) = delete;
    ~EngineMemoryScope();

private:
    const TaviEnvironment* m_Outer;
};

// Both throw std::bad_alloc when the environment refuses, or for a block of 2 GiB or more.
void* AllocateEngineBlock(size_t size);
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
