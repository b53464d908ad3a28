/*
 * Places each copy so that its last byte is followed directly by a page without access rights.
 * Place() gets the pages from MapGuarded(), notes the mapping and returns an address inside it.
 * The destructor unmaps them, so the pointers are good only as long as the object lives.
 */
#include "tests/support/guarded_copies.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstring>
#include <new>

namespace kova::test {

namespace {

size_t PageSize() {
#ifdef _WIN32
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    return system.dwPageSize;
#else
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
}

// Readable and writable pages followed by one that faults on any access; null when the memory cannot be had.
void* MapGuarded(size_t readable, size_t guard) {
#ifdef _WIN32
    void* mapping = VirtualAlloc(nullptr, readable + guard, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    DWORD previous = 0;
    if (mapping && !VirtualProtect(static_cast<std::byte*>(mapping) + readable, guard, PAGE_NOACCESS, &previous)) {
        VirtualFree(mapping, 0, MEM_RELEASE);
        return nullptr;
    }
    return mapping;
#else
    void* mapping = mmap(nullptr, readable + guard, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, not as null; with null, Place() can test one value on
    // both platforms.
    if (mapping == MAP_FAILED) return nullptr;
    if (mprotect(static_cast<std::byte*>(mapping) + readable, guard, PROT_NONE) != 0) {
        munmap(mapping, readable + guard);
        return nullptr;
    }
    return mapping;
#endif
}

void Unmap(void* address, [[maybe_unused]] size_t size) {
#ifdef _WIN32
    // MEM_RELEASE requires a size of 0 and frees the whole reservation.
    VirtualFree(address, 0, MEM_RELEASE);
#else
    munmap(address, size);
#endif
}

}  // namespace

GuardedCopies::~GuardedCopies() {
    for (const auto& [address, size] : m_Mappings) Unmap(address, size);
}

void* GuardedCopies::Place(const void* bytes, size_t size) {
    const size_t page = PageSize();
    // Rounds up to whole pages: 5000 bytes with 4096-byte pages need 8192, and the copy starts at
    // offset 3192. An empty array gets the guard page alone.
    const size_t readable = (size + page - 1) / page * page;
    void* mapping = MapGuarded(readable, page);
    if (!mapping) throw std::bad_alloc();
    m_Mappings.emplace_back(mapping, readable + page);
    auto* end = static_cast<std::byte*>(mapping) + readable;
    if (size > 0) std::memcpy(end - size, bytes, size);
    // The end is page-aligned and the size a multiple of the element's, so the copy is aligned for
    // its type.
    return end - size;
}

}  // namespace kova::test
