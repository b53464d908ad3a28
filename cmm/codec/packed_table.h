// Packing and unpacking of whole resources. Nothing here throws or keeps state between calls.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/codec/table_wrapper.h"

namespace kova::cmm {

using ByteBuffer = std::vector<uint8_t>;

// Results besides 0 and the two of base/codec/table_wrapper.h.
inline constexpr int32_t TABLE_ERR_WORK_AREA = 257;  // no memory while unwrapping
inline constexpr int32_t TABLE_ERR_MEMORY = 0x10001;
inline constexpr int32_t TABLE_ERR_ARGUMENT = 0x20000;
inline constexpr int32_t TABLE_ERR_FILE_OPEN = 0x4000B;
inline constexpr int32_t TABLE_ERR_FILE_WRITE = 0x4000D;
inline constexpr int32_t TABLE_ERR_DATA = 0x80003;
inline constexpr int32_t TABLE_ERR_UNEXPECTED = 0x7FFFFFFE;

// Packs more than 8 bytes into a wrapper. Data that is already wrapped or would not shrink comes back unchanged. Data
// that begins like a colour set must have an 8-bit LUT (TABLE_ERR_DATA). A failure leaves `packed` as it was.
int32_t PackTable(std::span<const uint8_t> data, ByteBuffer& packed);

// Packs like PackTable, but with a file name the result goes to that file in place of `packed`.
int32_t WrapCompressedTable(const char* file_name, std::span<const uint8_t> data, ByteBuffer& packed);

// Gives the table that the data holds: decoded when it is wrapped, else a copy. Fails with TABLE_ERR_ARGUMENT for no
// data and TABLE_ERR_DATA for data that does not unwrap, and then leaves `table` empty.
int32_t UnpackTable(std::span<const uint8_t> data, ByteBuffer& table);

// Points `table` at the data itself, or, when that is wrapped, at its decoded bytes in `output`, which can be used
// again for the next table. Fails with codec::TABLE_ERR_DECODE, codec::TABLE_ERR_NO_LUT or TABLE_ERR_WORK_AREA.
int32_t UnwrapCompressedTable(std::span<const uint8_t> data, ByteBuffer& output, std::span<const uint8_t>& table);

}  // namespace kova::cmm
