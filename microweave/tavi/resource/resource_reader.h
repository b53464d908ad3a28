#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "base/util/byte_reader.h"
#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/tavi_error.h"
#include "microweave/tavi/version.h"

namespace kova::microweave {

// For a value of the weave resource that would divide by zero, index outside its table or never let a page end.
inline void RequireSoundResource(bool condition) {
    Require(condition, ERR_RESOURCE_UNUSABLE);
}

// The cursor over an unpacked weave resource. A read past the end throws ERR_RESOURCE_UNUSABLE.
class ResourceReader {
public:
    // Reads the version, which comes first.
    explicit ResourceReader(std::span<const uint8_t> bytes) : m_In(bytes, ByteOrder::Little), m_Version{U16(), U16()} {}

    Version GetVersion() const { return m_Version; }
    // Whether the resource has the fields that came with version 1.`minor_number`.
    bool Since(uint16_t minor_number) const { return m_Version >= Version{1, minor_number}; }

    template <std::integral T>
    T Read() {
        const T value = m_In.Read<T>();
        RequireSoundResource(m_In.Ok());
        return value;
    }

    uint8_t U8() { return Read<uint8_t>(); }
    uint16_t U16() { return Read<uint16_t>(); }
    uint32_t U32() { return Read<uint32_t>(); }
    int8_t S8() { return Read<int8_t>(); }
    int16_t S16() { return Read<int16_t>(); }
    int32_t S32() { return Read<int32_t>(); }
    // A negative count means no elements.
    int64_t Count8() { return std::max<int64_t>(S8(), 0); }
    int64_t Count() { return std::max<int64_t>(S16(), 0); }

    void Skip(uint64_t bytes) {
        m_In.Skip(bytes);
        RequireSoundResource(m_In.Ok());
    }

    // `count` results of `read`, which takes at least a byte each time.
    template <typename ReadOne>
    auto Records(int64_t count, TaviErrorCode no_memory, ReadOne&& read) {
        return Allocating(no_memory, [&] {
            EngineVector<decltype(read())> records;
            for (int64_t i = 0; i < count; ++i) records.push_back(read());
            return records;
        });
    }

    template <std::integral T>
    EngineVector<T> List(int64_t count, TaviErrorCode no_memory) {
        return Records(count, no_memory, [&] { return Read<T>(); });
    }

private:
    ByteReader m_In;
    Version m_Version;
};

}  // namespace kova::microweave
