// The header that a weave resource has both packed and unpacked: two version words, the pack flag, the payload's size.
#pragma once

#include <cstdint>

namespace kova::microweave {

inline constexpr int32_t PACKED_HEADER_SIZE = 9;
inline constexpr int32_t PACK_FLAG_OFFSET = 4;
inline constexpr uint8_t PACK_FLAG_UNPACKED = 0;
inline constexpr uint8_t PACK_FLAG_PACKED = 1;

}  // namespace kova::microweave
