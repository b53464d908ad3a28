// The basic values of the ICC file format, and how they are read. All are big-endian in the file.
#pragma once

#include <array>
#include <cstdint>

#include "base/util/byte_reader.h"

namespace kova::cmm {

// Four characters that name a tag, a type, a class or a colour space.
class Signature {
public:
    constexpr Signature() = default;
    constexpr explicit Signature(uint32_t value) : m_Value(value) {}
    constexpr Signature(const char (&text)[5]) {
        for (int i = 0; i < 4; ++i) m_Value = m_Value << 8 | static_cast<uint8_t>(text[i]);
    }

    constexpr bool operator==(const Signature&) const = default;

private:
    uint32_t m_Value = 0;
};

inline constexpr int32_t FIXED16_ONE = 65536;

// An s15Fixed16 or u16Fixed16 number.
struct Fixed16Pair {
    int16_t integer = 0;
    uint16_t fraction = 0;

    constexpr int32_t Fixed16() const { return integer * FIXED16_ONE + fraction; }
    constexpr double Value() const { return static_cast<double>(Fixed16()) / FIXED16_ONE; }
    constexpr double UnsignedValue() const { return static_cast<uint32_t>(Fixed16()) / double{FIXED16_ONE}; }
};

using XyzNumber = std::array<Fixed16Pair, 3>;

// Year, month, day, hours, minutes, seconds.
using DateTimeNumber = std::array<uint16_t, 6>;

template <std::integral T>
void ReadField(ByteReader& in, T& value) {
    value = in.Read<T>();
}

inline void ReadField(ByteReader& in, Signature& signature) {
    signature = Signature(in.U32());
}

inline void ReadField(ByteReader& in, Fixed16Pair& number) {
    number.integer = in.S16();
    number.fraction = in.U16();
}

template <typename T, size_t Count>
void ReadField(ByteReader& in, std::array<T, Count>& values) {
    for (T& value : values) ReadField(in, value);
}

// Reads fields that follow each other in the file.
template <typename... Fields>
void ReadFields(ByteReader& in, Fields&... fields) {
    (ReadField(in, fields), ...);
}

}  // namespace kova::cmm
