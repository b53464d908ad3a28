/*
 * Lets the engine write 16-bit ink values into scratch lines, then narrows the range it reports as
 * written into the caller's byte lines. If the engine fails, its code is returned and the caller's
 * lines stay untouched.
 */
#include "halftone/frontend/band/gray_conversion.h"

#include <algorithm>

#include "base/util/byte_order.h"
#include "halftone/frontend/band/line_layout.h"

namespace kova::halftone {
namespace {

// The range counts bytes of the wide line: offset 8 and size 6 mean samples 4 to 6.
void RoundToBytes(uint8_t* bytes, const uint8_t* wide, WrittenRange written) {
    const size_t first = static_cast<size_t>(written.offset) / sizeof(uint16_t);
    const size_t end = first + static_cast<size_t>(written.size) / sizeof(uint16_t);
    // Adding 128 rounds to nearest, so 0x0180 becomes 2. 0xFFFF would round up to 256, hence the
    // cap at 255.
    for (size_t x = first; x < end; ++x)
        bytes[x] = static_cast<uint8_t>(std::min(255, (LoadLittle<uint16_t>(wide + x * sizeof(uint16_t)) + 128) >> 8));
}

}  // namespace

int32_t ConvertGrayToBytes(NqmEngine& engine, const EngineBand& band, int32_t inks, std::vector<uint8_t>& scratch) {
    const size_t entries = static_cast<size_t>(band.v_size) * inks;
    const size_t line_bytes = (static_cast<size_t>(band.h_offset) + band.h_size) * sizeof(uint16_t);
    // Must come before the pointers are taken, because growing may move the buffer.
    scratch.resize(std::max(scratch.size(), entries * line_bytes));
    LineTable wide_lines{};
    for (size_t entry = 0; entry < entries; ++entry) {
        // An ink without an output line stays null in the wide table too, and is skipped again
        // when narrowing.
        if (band.output_lines[entry]) wide_lines[entry] = &scratch[entry * line_bytes];
    }

    EngineBand wide_band = band;
    wide_band.output_lines = wide_lines.data();
    WrittenRange written;
    if (const int32_t result = engine.ConvertColor(wide_band, written)) return result;
    for (size_t entry = 0; entry < entries; ++entry) {
        if (wide_lines[entry]) RoundToBytes(band.output_lines[entry], wide_lines[entry], written);
    }
    return 0;
}

}  // namespace kova::halftone
