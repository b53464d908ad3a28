/*
 * Puts a possible refusal in front of glibc's allocator. The functions that hand out memory ask
 * Refuses() first and then call the __libc_ function behind them. The other aligned forms go
 * through memalign(), which does the asking, so that one request is counted once.
 */
#include "tests/support/replaced_malloc.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

// glibc's own allocator, under the names that it keeps for programs that replace the public ones.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {

bool Refuses() {
    if (!kova::test::RefusesRequest()) return false;
    errno = ENOMEM;
    return true;
}

bool IsPowerOfTwo(size_t value) {
    // A power of two has a single bit set, so clearing its lowest one leaves 0: 64 & 63 is 0, but
    // 48 & 47 is 32.
    return value != 0 && (value & (value - 1)) == 0;
}

size_t PageSize() {
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

extern "C" {

void* malloc(size_t size) {
    return Refuses() ? nullptr : __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    return Refuses() ? nullptr : __libc_calloc(count, size);
}

// A refused realloc leaves the block as it was. Shrinking to nothing frees, and asks for no memory.
void* realloc(void* block, size_t size) {
    // A null block makes this an allocation even at size 0, so it has to ask.
    if ((size != 0 || block == nullptr) && Refuses()) return nullptr;
    return __libc_realloc(block, size);
}

void free(void* block) {
    __libc_free(block);
}

void* memalign(size_t alignment, size_t size) {
    return Refuses() ? nullptr : __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    if (!IsPowerOfTwo(alignment)) {
        errno = EINVAL;
        return nullptr;
    }
    return memalign(alignment, size);
}

int posix_memalign(void** block, size_t alignment, size_t size) {
    // Errors are the return value here. With 8-byte pointers an alignment of 4 is a power of two
    // but still gets EINVAL.
    if (!IsPowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
    void* const aligned = memalign(alignment, size);
    if (!aligned) return ENOMEM;
    *block = aligned;
    return 0;
}

void* valloc(size_t size) {
    return memalign(PageSize(), size);
}

void* pvalloc(size_t size) {
    const size_t page = PageSize();
    // Without this check the rounding below could wrap near SIZE_MAX and ask for a tiny block.
    if (size > SIZE_MAX - page) {
        errno = ENOMEM;
        return nullptr;
    }
    // With pages of 4096 bytes, 5000 becomes 9095 / 4096 * 4096 = 8192.
    return memalign(page, (size + page - 1) / page * page);
}

}  // extern "C"
