#pragma once

#include <cstdint>

#include "render/job/band/band.h"

namespace kova::render {

// Places rows of ready-made dots, whose first bit is the band's left edge, into lines that start at the page's.
class DirectDataCopier {
public:
    DirectDataCopier(const BandArea& area, int32_t bits_per_pixel);

    // Writes the bytes that the clip touches, with zeros for their bits outside it.
    void CopyRow(const uint8_t* source, uint8_t* line) const;

private:
    uint8_t ShiftedByte(const uint8_t* source, int64_t index) const;

    int64_t m_FirstByte;    // of the clip, in the line
    int64_t m_LastByte;     // likewise, inclusive
    int64_t m_SourceByte;   // the line's byte in which the source row starts
    int64_t m_SourceBytes;  // of the source row
    int m_Shift;            // bits
    uint8_t m_FirstMask;
    uint8_t m_LastMask;
};

}  // namespace kova::render
