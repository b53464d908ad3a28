/*
 * Builds the engine's service table on the C library, with thin wrappers where the table promises
 * more than the library does, such as null arguments or comparison results of exactly -1, 0 or 1.
 * A separate check tells whether a host's own table has its memory and string functions.
 */
#include "halftone/common/engine_services.h"

#include <cstdlib>
#include <cstring>

#include "base/util/text.h"

namespace kova::halftone {
namespace {

// The C comparisons promise only the sign of their result, so a -37 becomes 0 - 1 = -1 here.
int32_t Sign(int value) {
    return (value > 0) - (value < 0);
}

int32_t Free(void* memory) {
    // Noted before the release, because the pointer's value may not be used after it.
    const bool present = memory != nullptr;
    std::free(memory);
    return present ? 1 : 0;
}

}  // namespace

EngineServiceTable StandardEngineServices() {
    return {
        .alloc = [](size_t count, size_t size) { return std::calloc(count, size); },
        .free = Free,
        .copy = [](void* to, const void* from, size_t bytes) { return std::memcpy(to, from, bytes); },
        .fill = [](void* to, int32_t value, size_t bytes) { return std::memset(to, value, bytes); },
        .compare = [](const void* a, const void* b, size_t bytes) { return Sign(std::memcmp(a, b, bytes)); },
        .string_copy = [](char* to, const char* from) { return to && from ? std::strcpy(to, from) : nullptr; },
        .string_compare = [](const char* a, const char* b) { return Sign(std::strcmp(a, b)); },
        .bounded_string_compare = [](const char* a, const char* b, size_t n) { return Sign(std::strncmp(a, b, n)); },
        .string_length = [](const char* text) { return text ? std::strlen(text) : 0; },
        .decimal_to_integer = [](const char* text) { return text ? StrToInt(text) : 0; },
    };
}

// Does not look at `alloc` or `free`: a table can pass here and still be turned down by
// PoolCreate.
bool HasMemoryAndStringServices(const EngineServiceTable& services) {
    return services.copy && services.fill && services.compare && services.string_copy && services.string_compare &&
           services.bounded_string_compare && services.string_length && services.decimal_to_integer;
}

}  // namespace kova::halftone
