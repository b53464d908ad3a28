#include "microweave/tavi/engine_memory.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <thread>

#include "base/platform/thread.h"

namespace kova::microweave {
namespace {

// In front of every block.
struct alignas(std::max_align_t) BlockHeader {
    int (*free)(void*);
};

// Held only to link or unlink a scope, or to find one; a mutex could need memory on first use on some platforms.
class ScopeListLock {
public:
    ScopeListLock() noexcept {
        while (s_Held.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    ScopeListLock(const ScopeListLock&) = delete;
    ScopeListLock& operator=(const ScopeListLock&) = delete;
    ~ScopeListLock() { s_Held.clear(std::memory_order_release); }

private:
    static inline std::atomic_flag s_Held;
};

// The innermost open scope first.
EngineMemoryScope* g_Scopes = nullptr;

}  // namespace

EngineMemoryScope::EngineMemoryScope(const TaviEnvironment& environment)
    : m_Environment(environment), m_Thread(platform::CurrentThreadId()) {
    const ScopeListLock lock;
    m_Next = g_Scopes;
    if (m_Next) m_Next->m_Previous = this;
    g_Scopes = this;
}

EngineMemoryScope::~EngineMemoryScope() {
    const ScopeListLock lock;
    (m_Previous ? m_Previous->m_Next : g_Scopes) = m_Next;
    if (m_Next) m_Next->m_Previous = m_Previous;
}

const TaviEnvironment* EngineMemoryScope::Current() noexcept {
    const uint64_t thread = platform::CurrentThreadId();
    const ScopeListLock lock;
    for (const EngineMemoryScope* scope = g_Scopes; scope; scope = scope->m_Next) {
        if (scope->m_Thread == thread) return &scope->m_Environment;
    }
    return nullptr;
}

void* AllocateEngineBlock(size_t size) {
    const TaviEnvironment* const environment = EngineMemoryScope::Current();
    if (!environment) throw EngineMemoryOutsideCall();
    if (!environment->allocate || !environment->free || size > INT32_MAX - sizeof(BlockHeader)) throw std::bad_alloc();
    const size_t block_size = sizeof(BlockHeader) + size;
    auto* const header = static_cast<BlockHeader*>(environment->allocate(static_cast<int32_t>(block_size)));
    if (!header) throw std::bad_alloc();
    header->free = environment->free;
    return header + 1;
}

void FreeEngineBlock(void* block) noexcept {
    if (!block) return;
    BlockHeader* const header = static_cast<BlockHeader*>(block) - 1;
    header->free(header);
}

}  // namespace kova::microweave
