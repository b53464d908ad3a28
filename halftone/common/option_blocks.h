// The byte blocks of an option record state their own lengths. Each function here takes the start of a block, or
// null, and gives the whole block; empty for null or for a header that makes no sense.
#pragma once

#include <cstdint>
#include <span>

#include "base/util/byte_order.h"

namespace kova::halftone {

// The first byte of a printer id says whether a length of one or of two bytes follows.
inline constexpr uint8_t PRINTER_ID_SHORT = 0x20;
inline constexpr uint8_t PRINTER_ID_LONG = 0x30;

inline std::span<const uint8_t> PrinterIdBytes(const uint8_t* block) {
    if (block && block[0] == PRINTER_ID_SHORT) return {block, size_t{block[1]} + 2};
    if (block && block[0] == PRINTER_ID_LONG) return {block, size_t{LoadLittle<uint16_t>(block + 1)} + 3};
    return {};
}

// The first word is the length of the whole block.
inline std::span<const uint8_t> CalibTableBytes(const uint8_t* block) {
    const int32_t length = block ? LoadLittle<int32_t>(block) : 0;
    if (length < static_cast<int32_t>(sizeof length)) return {};
    return {block, static_cast<size_t>(length)};
}

// A header of four bytes: the first and the 16-bit number in the last two multiply to the length of the rest.
inline std::span<const uint8_t> UserSpecColorBytes(const uint8_t* block) {
    if (!block) return {};
    return {block, size_t{block[0]} * LoadLittle<uint16_t>(block + 2) + 4};
}

}  // namespace kova::halftone
