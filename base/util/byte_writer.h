#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/util/byte_order.h"

namespace kova {

// Builds a run of bytes field by field. Each field keeps the low bits of its value.
class ByteWriter {
public:
    explicit ByteWriter(ByteOrder order) : m_Order(order) {}

    template <std::integral T>
    ByteWriter& Write(T value) {
        Zeros(sizeof value);
        return Patch(Size() - sizeof value, value);
    }

    ByteWriter& U8(int64_t value) { return Write(static_cast<uint8_t>(value)); }
    ByteWriter& U16(int64_t value) { return Write(static_cast<uint16_t>(value)); }
    ByteWriter& U32(int64_t value) { return Write(static_cast<uint32_t>(value)); }

    ByteWriter& Bytes(std::span<const uint8_t> bytes) {
        const size_t start = Size();
        Zeros(bytes.size());
        if (!bytes.empty()) std::memcpy(&m_Bytes[start], bytes.data(), bytes.size());
        return *this;
    }

    // The characters alone, without a terminating zero.
    ByteWriter& Text(std::string_view text) {
        return Bytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    }

    // Kept out of line: GCC 12 sees impossible overflows in a chain of inlined resizes.
    [[gnu::noinline]] ByteWriter& Zeros(size_t count) {
        m_Bytes.resize(Size() + count);
        return *this;
    }

    ByteWriter& PadTo(size_t alignment) { return Zeros((alignment - Size() % alignment) % alignment); }

    // Overwrites a field that was written earlier, such as a length or an offset.
    template <std::integral T>
    ByteWriter& Patch(size_t position, T value) {
        Store(&m_Bytes[position], value, m_Order);
        return *this;
    }

    size_t Size() const { return m_Bytes.size(); }
    std::span<const uint8_t> View() const { return m_Bytes; }
    std::vector<uint8_t> Release() { return std::exchange(m_Bytes, {}); }

private:
    std::vector<uint8_t> m_Bytes;
    ByteOrder m_Order;
};

}  // namespace kova
