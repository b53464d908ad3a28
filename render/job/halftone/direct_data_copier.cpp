#include "render/job/halftone/direct_data_copier.h"

#include <cstring>

#include "base/util/arithmetic.h"

namespace kova::render {

DirectDataCopier::DirectDataCopier(const BandArea& area, int32_t bits_per_pixel) {
    const int64_t bits = bits_per_pixel;
    const int64_t first_bit = area.clip.left * bits;
    const int64_t last_bit = area.clip.right * bits - 1;
    m_FirstByte = first_bit / 8;
    m_LastByte = last_bit / 8;
    m_SourceByte = area.rect.left * bits / 8;
    m_SourceBytes = CeilDiv(Width(area.rect) * bits, 8);
    m_Shift = static_cast<int>(area.rect.left * bits % 8);
    m_FirstMask = static_cast<uint8_t>(0xFF >> first_bit % 8);
    m_LastMask = static_cast<uint8_t>(0xFF << (7 - last_bit % 8));
}

void DirectDataCopier::CopyRow(const uint8_t* source, uint8_t* line) const {
    const int64_t first = m_FirstByte - m_SourceByte;
    const int64_t last = m_LastByte - m_SourceByte;
    uint8_t* const out = line + m_SourceByte;
    if (m_Shift == 0) {
        std::memcpy(out + first, source + first, static_cast<size_t>(last - first + 1));
    } else {
        const int shift = m_Shift;
        out[first] = ShiftedByte(source, first);
        for (int64_t index = first + 1; index < last; ++index) {
            out[index] = static_cast<uint8_t>(source[index - 1] << (8 - shift) | source[index] >> shift);
        }
        out[last] = ShiftedByte(source, last);
    }
    out[first] &= m_FirstMask;
    out[last] &= m_LastMask;
}

// At the ends of the row, where one of the two source bytes may not exist.
uint8_t DirectDataCopier::ShiftedByte(const uint8_t* source, int64_t index) const {
    const int previous = index > 0 ? source[index - 1] : 0;
    const int current = index < m_SourceBytes ? source[index] : 0;
    return static_cast<uint8_t>(previous << (8 - m_Shift) | current >> m_Shift);
}

}  // namespace kova::render
