#include "halftone/common/engine_services.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace kova::halftone {
namespace {

int32_t Sign(int value) {
    return (value > 0) - (value < 0);
}

int32_t Free(void* memory) {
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
        .decimal_to_integer = [](const char* text) { return text ? DecimalToInteger(text) : 0; },
    };
}

bool HasMemoryAndStringServices(const EngineServiceTable& services) {
    return services.copy && services.fill && services.compare && services.string_copy && services.string_compare &&
           services.bounded_string_compare && services.string_length && services.decimal_to_integer;
}

int32_t DecimalToInteger(std::string_view text) {
    using Limits = std::numeric_limits<int32_t>;
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    const int64_t sign = text.starts_with('-') ? -1 : 1;
    if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);

    int64_t value = 0;
    for (const char digit : text.substr(0, text.find_first_not_of("0123456789")))
        value = std::clamp<int64_t>(value * 10 + sign * (digit - '0'), Limits::min(), Limits::max());
    return static_cast<int32_t>(value);
}

}  // namespace kova::halftone
