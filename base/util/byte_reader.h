#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/util/byte_order.h"

namespace kova {

// The one bounds-checked reader of bytes that come from outside. It borrows them. A read past the end yields zero or
// an empty span and leaves the reader failed for good, so a parser can read a whole record and test Ok() once.
// Counts and offsets are 64 bits wide: a negative one converts to a value that cannot fit.
class ByteReader {
public:
    ByteReader(std::span<const uint8_t> bytes, ByteOrder order) : m_Bytes(bytes), m_Order(order) {}

    bool Ok() const { return m_Ok; }
    void Fail() { m_Ok = false; }

    size_t Size() const { return m_Bytes.size(); }
    size_t Position() const { return m_Position; }
    size_t Remaining() const { return m_Ok ? m_Bytes.size() - m_Position : 0; }

    // Whether `count` elements are left. Ask before allocating room for them.
    bool Has(uint64_t count, uint64_t element_size = 1) const {
        return m_Ok && (element_size == 0 || count <= Remaining() / element_size);
    }

    std::span<const uint8_t> Take(uint64_t count, uint64_t element_size = 1) {
        m_Ok = Has(count, element_size);
        if (!m_Ok) return {};
        const auto taken = m_Bytes.subspan(m_Position, static_cast<size_t>(count * element_size));
        m_Position += taken.size();
        return taken;
    }

    std::string_view Text(uint64_t length) {
        const auto bytes = Take(length);
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }

    void Skip(uint64_t count, uint64_t element_size = 1) { Take(count, element_size); }

    void Seek(uint64_t position) {
        m_Ok = m_Ok && position <= m_Bytes.size();
        if (m_Ok) m_Position = static_cast<size_t>(position);
    }

    // A second reader over the same bytes that stands at `position`.
    ByteReader At(uint64_t position) const {
        ByteReader reader = *this;
        reader.Seek(position);
        return reader;
    }

    template <std::integral T>
    T Read() {
        const auto bytes = Take(sizeof(T));
        return m_Ok ? Load<T>(bytes.data(), m_Order) : T{};
    }

    uint8_t U8() { return Read<uint8_t>(); }
    uint16_t U16() { return Read<uint16_t>(); }
    uint32_t U32() { return Read<uint32_t>(); }
    uint64_t U64() { return Read<uint64_t>(); }
    int8_t S8() { return Read<int8_t>(); }
    int16_t S16() { return Read<int16_t>(); }
    int32_t S32() { return Read<int32_t>(); }

private:
    std::span<const uint8_t> m_Bytes;
    ByteOrder m_Order;
    size_t m_Position = 0;
    bool m_Ok = true;
};

}  // namespace kova
