// Counts the dots of a page, ink by ink.
//
// The counts are kept in byte-array parameters, one record for each of the printer's inks. A record is one
// little-endian 64-bit counter for 1-bit dots, and three (small, medium, large) for 2-bit dots.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "include/kova/kova.h"

namespace kova::render {

inline constexpr size_t DOT_COUNTER_BYTES = sizeof(uint64_t);

// The counters of a record: 1 or 3, and 0 for a depth that cannot be counted.
constexpr size_t DotSizeCount(int32_t bits_per_pixel) {
    return bits_per_pixel == 1 || bits_per_pixel == 2 ? (size_t{1} << bits_per_pixel) - 1 : 0;
}

struct DotCountSettings {
    // Borrowed until the page ends. Without raw counts, dots go straight into the totals, unweighted.
    std::span<uint8_t> page_totals;
    std::span<uint8_t> raw_counts;
    int32_t bits_per_pixel = 2;
    std::array<uint8_t, 256> record_of_code{};  // by the engine's one-byte ink code
    std::vector<int32_t> weights;               // by record; missing ones and those below 1 count as 1
    int32_t divisor = 1;                        // of the weights; below 1 it counts as 1
};

class DotCountHolder {
public:
    // KOVA_ERR_PARAM unless the counters hold every record that the settings name.
    KovaErrorCode Setup(DotCountSettings settings);

    // Counts rows of one ink that lie back to back. KOVA_ERR_INTERNAL before Setup().
    KovaErrorCode Count(uint8_t ink_code, std::span<const uint8_t> rows);

    // Adds the weighted raw counts to the page totals, rounding to the nearest dot.
    void Merge();

private:
    size_t RecordBytes() const { return DotSizeCount(m_Settings.bits_per_pixel) * DOT_COUNTER_BYTES; }

    DotCountSettings m_Settings;
};

}  // namespace kova::render
