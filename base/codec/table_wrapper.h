// The wrapper that marks a resource as packed: a signature and the length of the stream that follows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kova::codec {

// The signature is these bytes and one of the two marks.
inline constexpr std::array<uint8_t, 7> TABLE_SIGNATURE_PREFIX = {0x7A, 0xCF, 0x86, 0x5C, 0x7D, 0x90, 0x3C};
inline constexpr uint8_t TABLE_MARK_PACKED = 0xB9;
inline constexpr uint8_t TABLE_MARK_PLANAR = 0xBA;  // a colour set whose LUT was made planar before packing
inline constexpr size_t TABLE_WRAPPER_SIZE = 12;

// Results of unwrapping that every library reports alike.
inline constexpr int32_t TABLE_ERR_DECODE = -200;
inline constexpr int32_t TABLE_ERR_NO_LUT = -300;

enum class WrapperKind {
    None,     // no signature: the bytes are the table
    Damaged,  // a signature with lengths that cannot be right
    Packed,
    Planar,
};

struct CompressedTableWrapper {
    WrapperKind kind;
    std::span<const uint8_t> stream;  // for DecompressTable; points into the data
    size_t unpacked_length;           // 1 to INT32_MAX, and no more than the stream can yield: safe to allocate
};

// Bytes may follow the stream. Only a Packed or Planar result has a stream and a length.
CompressedTableWrapper ReadTableWrapper(std::span<const uint8_t> data);

}  // namespace kova::codec
