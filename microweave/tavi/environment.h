// The services that the weave engine takes from its caller, and the two owners built on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>

#include "base/util/arithmetic.h"
#include "microweave/tavi/tavi_error.h"

namespace kova::microweave {

inline constexpr int32_t WEAVE_RESOURCE_KEY = 256;
inline constexpr int32_t SIMPLE_TRANSFORM_TABLE_KEY = 768;

// A job keeps its own copy of the table; the record and the contexts must outlive the job.
struct TaviEnvironment {
    void* (*allocate)(int32_t size);  // null for a size of 0 or less, and when memory runs out
    void* (*reallocate)(void* block, int32_t size);
    int (*free)(void* block);  // 1 when a block was freed, 0 for null
    void* (*copy)(void* destination, const void* source, size_t size);
    void* (*move)(void* destination, const void* source, size_t size);
    void* (*fill)(void* destination, int byte, size_t size);
    // Both give `count` when every byte is zero.
    int32_t (*count_leading_zero_bytes)(const uint8_t* bytes, int32_t count);
    int32_t (*count_trailing_zero_bytes)(const uint8_t* bytes, int32_t count);
    // A result whose low byte is 0 refuses the bytes. `ends_line` marks a carriage return or ESC ( d.
    int32_t (*raster_out)(void* record, const uint8_t* bytes, int32_t length, bool ends_line);
    void* raster_out_record;
    // Empty when the resource is missing; otherwise its bytes go back through release_resource.
    std::span<const uint8_t> (*get_resource)(void* context, int32_t key);
    void* resource_context;  // for the weave resource
    void (*release_resource)(void* context, const uint8_t* data);
    void (*debug_print)(const char* format, ...);
    void* table_context;  // for the Simple Transform table
};

// A zeroed array in the environment's memory: the home of everything that grows with the page's width.
template <typename T>
class EngineBuffer {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    EngineBuffer() = default;

    // Holds the product of `dimensions` elements. Throws `no_memory`, also for 2 GiB or more.
    EngineBuffer(const TaviEnvironment& environment, std::initializer_list<int64_t> dimensions,
                 TaviErrorCode no_memory) {
        const auto count = CheckedProduct(dimensions);
        const auto size = CheckedProduct({count.value_or(-1), sizeof(T)});
        Require(size.has_value(), no_memory);
        m_Elements = Block(static_cast<T*>(environment.allocate(*size)), Free{environment.free});
        Require(m_Elements != nullptr, no_memory);
        m_Count = static_cast<size_t>(*count);
        environment.fill(m_Elements.get(), 0, m_Count * sizeof(T));
    }

    T* Data() const { return m_Elements.get(); }
    std::span<T> View() const { return {Data(), m_Count}; }
    T& operator[](size_t index) const { return View()[index]; }

private:
    struct Free {
        int (*free)(void*);
        void operator()(T* block) const { free(block); }
    };
    using Block = std::unique_ptr<T, Free>;

    Block m_Elements{nullptr, Free{nullptr}};
    size_t m_Count = 0;
};

// The bytes of one resource, borrowed for the life of this object.
class ResourceLoan {
public:
    ResourceLoan(const TaviEnvironment& environment, void* context, int32_t key)
        : m_Environment(environment), m_Context(context), m_Bytes(environment.get_resource(context, key)) {}
    ResourceLoan(const ResourceLoan&) = delete;
    ResourceLoan& operator=(const ResourceLoan&) = delete;
    ~ResourceLoan() {
        if (!m_Bytes.empty()) m_Environment.release_resource(m_Context, m_Bytes.data());
    }

    std::span<const uint8_t> Bytes() const { return m_Bytes; }

private:
    const TaviEnvironment& m_Environment;
    void* m_Context;
    std::span<const uint8_t> m_Bytes;
};

}  // namespace kova::microweave
