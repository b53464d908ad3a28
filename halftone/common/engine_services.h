// The services that the engine takes from its host.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kova::halftone {

struct EngineServiceTable {
    // Zero-filled memory, or null.
    void* (*alloc)(size_t count, size_t size);
    // 1, or 0 for null.
    int32_t (*free)(void* memory);
    // The bytes of a resource, or null. The engine copies them and releases the buffer at once.
    void* (*get_resource)(void* context, int32_t* size, int32_t id, int32_t kind);
    void (*release_resource)(void* context, void* buffer);
    void* context;

    void* (*copy)(void* destination, const void* source, size_t bytes);
    void* (*fill)(void* destination, int32_t value, size_t bytes);
    // The comparisons answer -1, 0 or 1.
    int32_t (*compare)(const void* a, const void* b, size_t bytes);
    // Null when either argument is null.
    char* (*string_copy)(char* destination, const char* source);
    int32_t (*string_compare)(const char* a, const char* b);
    int32_t (*bounded_string_compare)(const char* a, const char* b, size_t length);
    // 0 for null.
    size_t (*string_length)(const char* text);
    int32_t (*decimal_to_integer)(const char* text);
};

// Every service on top of the standard library, except for the resource callbacks and their context, which are null.
EngineServiceTable StandardEngineServices();

// Whether the services from `copy` on are all there.
bool HasMemoryAndStringServices(const EngineServiceTable& services);

}  // namespace kova::halftone
