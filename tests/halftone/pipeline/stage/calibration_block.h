/*
 * Builds a little-endian calibration block in memory: a 128-byte header with the offset and code
 * of each ink, then one table of 256 16-bit points per ink.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/util/byte_order.h"

namespace kova::test {

// An NqmOption::calib_table. `point` gives, in sixteenths, the level that an ink prints in place of a level.
inline std::vector<uint8_t> CalibrationBlock(const std::vector<int32_t>& ink_codes,
                                             const std::function<int(int ink_code, int level)>& point) {
    std::vector<uint8_t> block(128 + 512 * ink_codes.size());
    const auto put = [&](size_t offset, size_t value) { StoreLittle(&block[offset], static_cast<uint32_t>(value)); };
    put(0, block.size());
    put(8, 400);
    put(16, 256);
    put(20, 12);
    put(24, ink_codes.size());
    for (size_t i = 0; i < ink_codes.size(); ++i) {
        // A table takes 256 * 2 = 512 bytes, so the second one starts at 640. At most twelve
        // entries of 8 bytes fit between byte 32 and the first table.
        const size_t start = 128 + 512 * i;
        put(32 + 8 * i, start);
        put(36 + 8 * i, ink_codes[i]);
        for (int level = 0; level < 256; ++level)
            StoreLittle(&block[start + 2 * level], static_cast<int16_t>(point(ink_codes[i], level)));
    }
    return block;
}

}  // namespace kova::test
