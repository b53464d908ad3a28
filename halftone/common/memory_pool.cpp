/*
 * Puts a small record in front of each host allocation and links the records, newest first.
 * Release and size queries walk that list by data address, and the destructor frees what is left.
 * Nothing here locks, so threads must not change one pool at the same time.
 */
#include "halftone/common/memory_pool.h"

namespace kova::halftone {

// Stands at the start of the host's allocation; the data follows at the next aligned address.
struct MemoryPool::Block {
    Block* older;
    void* data;
    size_t size;
};

// Emptying the source's list leaves each block with one owner, so none is freed twice.
MemoryPool::MemoryPool(MemoryPool&& other) noexcept
    : m_Alloc(other.m_Alloc),
      m_Free(other.m_Free),
      m_Fill(other.m_Fill),
      m_Build(other.m_Build),
      m_Newest(std::exchange(other.m_Newest, nullptr)) {}

MemoryPool::~MemoryPool() {
    while (m_Newest) m_Free(std::exchange(m_Newest, m_Newest->older));
}

void* MemoryPool::PoolAlloc(size_t size) {
    if (size > MAX_BLOCK_SIZE) return nullptr;
    // Alignment can skip up to 15 bytes. With a 24-byte Block at an address that is a multiple of
    // 16, the data moves from offset 24 to 32.
    size_t room = size + ALIGNMENT - 1;
    void* memory = m_Alloc(sizeof(Block) + room, 1);
    if (!memory) return nullptr;

    void* data = static_cast<Block*>(memory) + 1;
    std::align(ALIGNMENT, size, data, room);
    m_Newest = ::new (memory) Block{m_Newest, data, size};
    return data;
}

int32_t MemoryPool::PoolFree(const void* data) {
    if (!data) return 0;
    // Points at the link itself, so the newest block and one further down are unlinked in the same
    // way.
    Block** link = &m_Newest;
    while (*link && (*link)->data != data) link = &(*link)->older;
    if (!*link) return m_Build.Code(UNKNOWN_BLOCK);
    // The link moves on first, because `older` lies in the memory being freed.
    m_Free(std::exchange(*link, (*link)->older));
    return 0;
}

size_t MemoryPool::PoolBlockSize(const void* data) const {
    const Block* block = m_Newest;
    while (block && block->data != data) block = block->older;
    return block ? block->size : 0;
}

void* MemoryPool::PoolFill(void* memory, uint8_t value, size_t length) const {
    if (!memory || !m_Fill) return nullptr;
    m_Fill(memory, value, length);
    return memory;
}

void PoolDestroy::operator()(MemoryPool* pool) const {
    // Copied out first, since the pool no longer exists when its own record is freed.
    const auto free_service = pool->m_Free;
    std::destroy_at(pool);
    free_service(pool);
}

HostedPool PoolCreate(const EngineServiceTable& services, EngineBuild build) {
    // An NQM pool may lack `fill`; its PoolFill then returns null.
    if (!services.alloc || !services.free || (build.is_cpr && !services.fill)) return nullptr;
    void* record = services.alloc(sizeof(MemoryPool), 1);
    return HostedPool(record ? ::new (record) MemoryPool(services, build) : nullptr);
}

}  // namespace kova::halftone
