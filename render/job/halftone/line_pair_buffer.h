#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "include/kova/halftone.h"

namespace kova::render {

// What one call into an engine produced: at most HT_PROCESS_LINES lines.
struct LineRun {
    int32_t first_line = 0;  // in printer lines
    int32_t count = 0;
};

// Room for the lines that one conversion makes in one pass: for each layer, for each of its inks, two lines back to
// back. Small enough to stay in the cache until they have been composed.
class LinePairBuffer {
public:
    LinePairBuffer(size_t layers, size_t inks, size_t line_bytes)
        : m_Inks(inks), m_LineBytes(line_bytes), m_Bytes(layers * inks * HT_PROCESS_LINES * line_bytes) {}

    // The engines write only the columns of the band.
    void Clear() { std::ranges::fill(m_Bytes, uint8_t{0}); }

    size_t LineBytes() const { return m_LineBytes; }
    uint8_t* Lines(size_t layer, size_t ink) { return &m_Bytes[Offset(layer, ink)]; }
    const uint8_t* Lines(size_t layer, size_t ink) const { return &m_Bytes[Offset(layer, ink)]; }

    HtDoOutput AsOutput(size_t layer) { return {.outputData = Lines(layer, 0), .bufferHeight = HT_PROCESS_LINES}; }

private:
    size_t Offset(size_t layer, size_t ink) const { return (layer * m_Inks + ink) * HT_PROCESS_LINES * m_LineBytes; }

    size_t m_Inks;
    size_t m_LineBytes;
    std::vector<uint8_t> m_Bytes;
};

}  // namespace kova::render
