// The vocabulary of the packed-table stream: LZ77 whose symbols are written with an adaptive Huffman code.
// docs/formats/packed_table.md describes the whole format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kova::codec {

inline constexpr size_t STREAM_HEADER_SIZE = 4;  // the unpacked length, little-endian

// Symbols below INVALID_SYMBOL are literal bytes, those above it copies.
inline constexpr uint32_t SYMBOL_COUNT = 392;
inline constexpr uint32_t INVALID_SYMBOL = 256;
inline constexpr uint32_t FIRST_COPY_SYMBOL = 257;  // + distance class x LENGTH_CLASSES + length class
inline constexpr uint32_t LENGTH_CLASSES = 9;

// A distance or length value of class k lies in 2^(k-1) .. 2^k - 1 and is followed by its k - 1 low bits.
inline constexpr uint32_t REPEAT_CLASS = 0;    // the value of the previous copy
inline constexpr uint32_t INITIAL_REPEAT = 1;  // what it means before the first copy

inline constexpr uint32_t COPY_LENGTH_BIAS = 2;  // a copy moves its length value plus this many bytes
inline constexpr uint32_t MAX_COPY_LENGTH = 257;

inline constexpr uint32_t MAX_CODE_LENGTH = 12;

}  // namespace kova::codec
