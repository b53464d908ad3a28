// The memory of one engine instance. Blocks come from the host, zero-filled and aligned to 16 bytes, and go back
// together when the pool is destroyed. No destructor runs for them, so they hold plain structs, pointers and spans.
//
// How a failed allocation travels: New, NewArray and Copy throw std::bad_alloc, as a temporary std::vector does, and
// nothing below the engine's functions catches it or tests for it. Each NQM_ function runs its steps through
// Attempt(), so running out of memory gives the code of the step in which it happened. Null, false and std::nullopt
// are for input that is refused.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <ranges>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "halftone/common/engine_build.h"
#include "halftone/common/engine_services.h"

namespace kova::halftone {

class MemoryPool {
public:
    static constexpr size_t ALIGNMENT = 16;
    static constexpr DetailCode UNKNOWN_BLOCK{3102, 300002};

    // The services must have `alloc` and `free`.
    explicit MemoryPool(const EngineServiceTable& services = StandardEngineServices(), EngineBuild build = NQM_BUILD)
        : m_Alloc(services.alloc), m_Free(services.free), m_Fill(services.fill), m_Build(build) {}
    MemoryPool(MemoryPool&& other) noexcept;
    MemoryPool& operator=(MemoryPool&&) = delete;
    ~MemoryPool();

    template <typename T, typename... Arguments>
    T* New(Arguments&&... arguments) {
        return ::new (Storage<T>(1)) T{std::forward<Arguments>(arguments)...};
    }

    // The count is 64 bits wide so that a product of sizes can be passed as it is; a negative one cannot be met.
    template <typename T>
    std::span<T> NewArray(uint64_t count) {
        const std::span<T> array(static_cast<T*>(Storage<T>(count)), static_cast<size_t>(count));
        std::uninitialized_default_construct(array.begin(), array.end());
        return array;
    }

    template <std::ranges::sized_range Range>
    auto Copy(const Range& source) {
        const auto array = NewArray<std::ranges::range_value_t<Range>>(std::ranges::size(source));
        std::ranges::copy(source, array.begin());
        return array;
    }

    // Untyped, and null when the host has no memory.
    void* PoolAlloc(size_t size);

    // Gives a block back early. 0, also for null, or the build's UNKNOWN_BLOCK.
    int32_t PoolFree(const void* data);

    // 0 for a block that is not this pool's.
    size_t PoolBlockSize(const void* data) const;

    // Sets bytes through the host's fill service and returns `memory`; null without either.
    void* PoolFill(void* memory, uint8_t value, size_t length) const;

private:
    friend struct PoolDestroy;
    struct Block;

    // The same in a 64-bit process as in a 32-bit one, so that both refuse the same jobs.
    static constexpr uint64_t MAX_BLOCK_SIZE = std::numeric_limits<int32_t>::max() - 4 * ALIGNMENT;

    template <typename T>
    void* Storage(uint64_t count) {
        static_assert(std::is_trivially_destructible_v<T> && alignof(T) <= ALIGNMENT);
        // T may itself be a pointer, for a table of rows.
        // NOLINTNEXTLINE(bugprone-sizeof-expression)
        void* data = count <= MAX_BLOCK_SIZE / sizeof(T) ? PoolAlloc(static_cast<size_t>(count) * sizeof(T)) : nullptr;
        if (!data) throw std::bad_alloc();
        return data;
    }

    decltype(EngineServiceTable::alloc) m_Alloc;
    decltype(EngineServiceTable::free) m_Free;
    decltype(EngineServiceTable::fill) m_Fill;
    EngineBuild m_Build;
    Block* m_Newest = nullptr;
};

// A pool whose own record is the host's memory too, as that of an instance is.
struct PoolDestroy {
    void operator()(MemoryPool* pool) const;
};
using HostedPool = std::unique_ptr<MemoryPool, PoolDestroy>;

// Null when the host has no memory, or lacks a service that a pool of the build needs.
HostedPool PoolCreate(const EngineServiceTable& services, EngineBuild build);

// Runs a step that gives an empty result (null, false, std::nullopt) on failure. One that runs out of memory has
// failed.
template <typename Step>
auto Attempt(Step&& step) -> decltype(step()) {
    try {
        return step();
    } catch (const std::bad_alloc&) {
        return {};
    } catch (const std::length_error&) {
        return {};
    }
}

template <typename Step>
bool Succeeds(Step&& step) {
    return Attempt([&] { return static_cast<bool>(step()); });
}

}  // namespace kova::halftone
