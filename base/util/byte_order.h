// Loads and stores of integers at any address, in a stated byte order. Nothing here checks bounds.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kova {

enum class ByteOrder { Little, Big };

inline constexpr ByteOrder NATIVE_BYTE_ORDER =
    std::endian::native == std::endian::little ? ByteOrder::Little : ByteOrder::Big;

// Moves the lowest byte of `in` to the bottom of `out` on each pass: 0x1234 gives 0x34, then
// 0x3412.
template <std::integral T>
constexpr T SwapBytes(T value) {
    // Unsigned, so the right shift brings in zeros and not copies of a sign bit.
    auto in = static_cast<std::make_unsigned_t<T>>(value);
    decltype(in) out = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
        // Narrow types are promoted to int by the shift; the cast cuts the result back to the
        // width of T.
        out = static_cast<decltype(in)>(out << 8 | (in & 0xFF));
        in = static_cast<decltype(in)>(in >> 8);
    }
    return static_cast<T>(out);
}

template <std::integral T>
T Load(const void* source, ByteOrder order) {
    T value;
    // Copied bytewise because the source may be unaligned for T.
    std::memcpy(&value, source, sizeof value);
    return order == NATIVE_BYTE_ORDER ? value : SwapBytes(value);
}

// T is deduced from the value, so the argument's type sets how many bytes are written: a uint16_t
// writes two, an int32_t four.
template <std::integral T>
void Store(void* destination, T value, ByteOrder order) {
    if (order != NATIVE_BYTE_ORDER) value = SwapBytes(value);
    std::memcpy(destination, &value, sizeof value);
}

template <std::integral T>
T LoadLittle(const void* source) {
    return Load<T>(source, ByteOrder::Little);
}

template <std::integral T>
T LoadBig(const void* source) {
    return Load<T>(source, ByteOrder::Big);
}

template <std::integral T>
void StoreLittle(void* destination, T value) {
    Store(destination, value, ByteOrder::Little);
}

template <std::integral T>
void StoreBig(void* destination, T value) {
    Store(destination, value, ByteOrder::Big);
}

}  // namespace kova
