#pragma once

#include <cstdint>
#include <span>

#include "base/util/byte_order.h"

namespace kova::halftone {

// Unsigned values of one or two bytes, little-endian, at any address inside a resource.
class ValueArray {
public:
    ValueArray() = default;
    ValueArray(std::span<const uint8_t> bytes, int32_t value_size) : m_Bytes(bytes), m_Wide(value_size == 2) {}

    int32_t Count() const { return static_cast<int32_t>(m_Wide ? m_Bytes.size() / 2 : m_Bytes.size()); }
    bool IsWide() const { return m_Wide; }

    int32_t operator[](size_t i) const { return m_Wide ? LoadLittle<uint16_t>(&m_Bytes[2 * i]) : m_Bytes[i]; }

private:
    std::span<const uint8_t> m_Bytes;
    bool m_Wide = false;
};

}  // namespace kova::halftone
