// The decoder of packed tables that all libraries share. It allocates nothing and keeps all its state in the work
// area, so decoders with separate work areas may run side by side.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/codec/huffman_model.h"

namespace kova::codec {

// About 10 KB of plain data that each call sets up afresh: it may live in a pool or any other raw memory.
struct DecompressWorkArea {
    HuffmanModel model;
    std::array<uint16_t, 1 << MAX_CODE_LENGTH> decode_table;  // symbol and code length for each run of 12 bits
};

enum class DecodeStatus {
    Ok,
    InvalidSymbol,  // the stream holds the one symbol that is never written
    OutputFull,
};

struct DecodeResult {
    DecodeStatus status;
    size_t count;  // bytes written
};

// Decodes `unpacked_length` bytes from coded bits that have no length word in front. Bits past the end read as 0, and
// a copy from before the start gives zeros. Nothing is written past the decoded bytes.
DecodeResult DecodeTableBits(std::span<const uint8_t> bits, size_t unpacked_length, std::span<uint8_t> output,
                             DecompressWorkArea& work_area);

// Decodes a stream that begins with its unpacked length. Returns the number of bytes written, 0 on failure; a stream
// of no bytes succeeds with its own size.
size_t DecompressTable(std::span<const uint8_t> stream, std::span<uint8_t> output, DecompressWorkArea& work_area);

}  // namespace kova::codec
