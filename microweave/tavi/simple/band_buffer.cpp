/*
 * Keeps the rows of one band for each ink, already shifted right by the page's left offset.
 * StartPage must come first, because it sizes the rows and splits the offset into the shifts that
 * StoreRow applies. StoreRow also notes each row's presence and zero margins; DataColumns combines
 * these into the narrowest span, which Row then cuts from any row.
 */
#include "microweave/tavi/simple/band_buffer.h"

#include <algorithm>

namespace kova::microweave {

BandBuffer::BandBuffer(const TaviEnvironment& environment, const PrintDataInfo& data, int32_t rows)
    : m_Environment(environment),
      m_LineBytes(data.h_size),
      m_Inks(data.ink_num),
      m_Rows(rows),
      m_Margins(environment, {m_Inks, rows}, ERR_NO_MEMORY_EXTENTS),
      m_Present(environment, {m_Inks, rows}, ERR_NO_MEMORY_PRESENCE) {}

void BandBuffer::StartPage(int32_t bit_length, int32_t left_offset) {
    if (bit_length != m_BitLength) Allocate(bit_length);
    // At bit length 2 a shift unit is 16 dots or 4 bytes. Offset 21 gives base 16 and rest 5,
    // which is 10 bits: 1 byte and 2 bits.
    const int32_t rest = left_offset % (8 * bit_length);
    m_LeftBase = left_offset - rest;
    m_ByteShift = rest * bit_length / 8;
    m_BitShift = rest * bit_length % 8;
}

void BandBuffer::Allocate(int32_t bit_length) {
    m_BitLength = bit_length;
    // A shifted line is at most one shift unit longer; one more byte makes any width even.
    const int64_t stride = int64_t{m_LineBytes} + ShiftUnit() + 1;
    for (int32_t ink = 0; ink < m_Inks; ++ink) m_Bands[ink] = {m_Environment, {m_Rows, stride}, ERR_NO_MEMORY_BAND};
    m_BlankRow = {m_Environment, {stride}, ERR_NO_MEMORY_BAND};
    m_Stride = static_cast<int32_t>(stride);
}

uint8_t* BandBuffer::RowStart(int32_t ink, int32_t row) const {
    return m_Bands[ink].Data() + row * m_Stride;
}

void BandBuffer::StoreRow(int32_t ink, int32_t row, const uint8_t* raster, bool keep_blank) {
    const int32_t lead = m_Environment.count_leading_zero_bytes(raster, m_LineBytes);
    const bool blank = lead == m_LineBytes;
    m_Present[Index(ink, row)] = !blank || keep_blank;
    if (!HasRow(ink, row)) return;

    uint8_t* const start = RowStart(ink, row);
    Margins& margins = m_Margins[Index(ink, row)];
    if (blank) {
        m_Environment.fill(start, 0, static_cast<size_t>(m_Stride));
        // A kept blank row claims just byte 0, so that DataColumns still finds something to send.
        margins = {0, m_Stride - 1};
        return;
    }

    margins.left = lead + m_ByteShift;
    const int32_t end = m_LineBytes + m_ByteShift;
    m_Environment.fill(start, 0, static_cast<size_t>(margins.left));
    // This clears the byte that takes the carry, so it must run before CopyShifted, which may
    // write there.
    m_Environment.fill(start + end, 0, static_cast<size_t>(m_Stride - end));
    CopyShifted(raster + lead, m_LineBytes - lead, start + margins.left);
    margins.right = m_Environment.count_trailing_zero_bytes(start, m_Stride);
}

// With a bit shift this writes count + 1 bytes, and count must be at least 1. Shifting 0x03 0x00
// by 2 gives 0x00 0xC0 0x00.
void BandBuffer::CopyShifted(const uint8_t* source, int32_t count, uint8_t* destination) const {
    const int32_t shift = m_BitShift;
    if (shift == 0) {
        m_Environment.copy(destination, source, static_cast<size_t>(count));
        return;
    }
    destination[0] = static_cast<uint8_t>(source[0] >> shift);
    for (int32_t i = 1; i < count; ++i)
        destination[i] = static_cast<uint8_t>((source[i - 1] << 8 | source[i]) >> shift);
    destination[count] = static_cast<uint8_t>(source[count - 1] << (8 - shift));
}

std::optional<BandBuffer::Columns> BandBuffer::DataColumns(int32_t ink, int32_t rows) const {
    Margins least{m_Stride, m_Stride};
    for (int32_t row = 0; row < rows; ++row) {
        if (!HasRow(ink, row)) continue;
        least.left = std::min(least.left, m_Margins[Index(ink, row)].left);
        least.right = std::min(least.right, m_Margins[Index(ink, row)].right);
    }
    if (least.left == m_Stride) return std::nullopt;

    // The start is rounded down to a whole shift unit: at bit length 2, byte 6 becomes byte 4, 16
    // dots after the base.
    const int32_t first_byte = least.left - least.left % ShiftUnit();
    const int32_t width = m_Stride - least.right - first_byte;
    Require(width >= 0, ERR_NEGATIVE_WIDTH);
    return Columns{first_byte, width, m_LeftBase + int64_t{first_byte} * 8 / m_BitLength};
}

std::span<const uint8_t> BandBuffer::Row(int32_t ink, int32_t row, const Columns& columns) const {
    const uint8_t* const start = HasRow(ink, row) ? RowStart(ink, row) : m_BlankRow.Data();
    return {start + columns.first_byte, static_cast<size_t>(columns.width)};
}

}  // namespace kova::microweave
