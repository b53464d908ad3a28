#include "tests/support/guarded_copies.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <new>

namespace kova::test {

GuardedCopies::~GuardedCopies() {
    for (const auto& [address, size] : m_Mappings) munmap(address, size);
}

void* GuardedCopies::Place(const void* bytes, size_t size) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t readable = (size + page - 1) / page * page;
    void* mapping = mmap(nullptr, readable + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) throw std::bad_alloc();
    m_Mappings.emplace_back(mapping, readable + page);
    auto* end = static_cast<std::byte*>(mapping) + readable;
    if (mprotect(end, page, PROT_NONE) != 0) throw std::bad_alloc();
    if (size > 0) std::memcpy(end - size, bytes, size);
    return end - size;
}

}  // namespace kova::test
