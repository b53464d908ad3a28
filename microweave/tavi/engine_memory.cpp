#include "microweave/tavi/engine_memory.h"

#include <cstdint>
#include <new>

namespace kova::microweave {
namespace {

// In front of every block.
struct alignas(std::max_align_t) BlockHeader {
    int (*free)(void*);
};

thread_local const TaviEnvironment* t_Environment = nullptr;

}  // namespace

EngineMemoryScope::EngineMemoryScope(const TaviEnvironment& environment) : m_Outer(t_Environment) {
    t_Environment = &environment;
}

EngineMemoryScope::~EngineMemoryScope() {
    t_Environment = m_Outer;
}

void* AllocateEngineBlock(size_t size) {
    if (!t_Environment) throw EngineMemoryOutsideCall();
    if (!t_Environment->allocate || !t_Environment->free || size > INT32_MAX - sizeof(BlockHeader))
        throw std::bad_alloc();
    const size_t block_size = sizeof(BlockHeader) + size;
    auto* const header = static_cast<BlockHeader*>(t_Environment->allocate(static_cast<int32_t>(block_size)));
    if (!header) throw std::bad_alloc();
    header->free = t_Environment->free;
    return header + 1;
}

void FreeEngineBlock(void* block) noexcept {
    if (!block) return;
    BlockHeader* const header = static_cast<BlockHeader*>(block) - 1;
    header->free(header);
}

}  // namespace kova::microweave
