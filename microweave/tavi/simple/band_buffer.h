#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "microweave/tavi/tavi.h"

namespace kova::microweave {

// The rows of one band for every ink, shifted to the page's left offset. Rows are overwritten band after band.
class BandBuffer {
public:
    // The bytes of a row that are sent, and the dot at which the first of them is printed.
    struct Columns {
        int32_t first_byte;
        int32_t width;
        int64_t position;
    };

    BandBuffer(const TaviEnvironment& environment, const PrintDataInfo& data, int32_t rows);

    // Allocates the rows at the first page, and again when the bit length changes.
    void StartPage(int32_t bit_length, int32_t left_offset);
    int32_t Stride() const { return m_Stride; }

    // A raster without a dot is left out, unless `keep_blank`.
    void StoreRow(int32_t ink, int32_t row, const uint8_t* raster, bool keep_blank);
    void ClearRow(int32_t ink, int32_t row) { m_Present[Index(ink, row)] = false; }

    // What holds all of an ink's dots in the first `rows` rows; none when all of them were left out.
    std::optional<Columns> DataColumns(int32_t ink, int32_t rows) const;
    Columns WholeLine() const { return {0, m_LineBytes, m_LeftBase}; }

    bool HasRow(int32_t ink, int32_t row) const { return m_Present[Index(ink, row)]; }
    // Zeros for a row that was left out. One byte beyond the columns may be asked for, and is zero.
    std::span<const uint8_t> Row(int32_t ink, int32_t row, const Columns& columns) const;

private:
    // Zero bytes at the two ends of a row.
    struct Margins {
        int32_t left;
        int32_t right;
    };

    size_t Index(int32_t ink, int32_t row) const {
        return static_cast<size_t>(ink) * static_cast<size_t>(m_Rows) + static_cast<size_t>(row);
    }
    uint8_t* RowStart(int32_t ink, int32_t row) const;
    // A horizontal position is a whole number of these bytes.
    int32_t ShiftUnit() const { return m_BitLength * m_BitLength; }
    void Allocate(int32_t bit_length);
    void CopyShifted(const uint8_t* source, int32_t count, uint8_t* destination) const;

    const TaviEnvironment& m_Environment;
    int32_t m_LineBytes;
    int32_t m_Inks;
    int32_t m_Rows;
    EngineBuffer<Margins> m_Margins;
    EngineBuffer<bool> m_Present;

    int32_t m_BitLength = 0;
    int32_t m_Stride = 0;
    EngineBuffer<uint8_t> m_Bands[MAX_INKS];
    EngineBuffer<uint8_t> m_BlankRow;

    // The left offset: whole shift units, in dots, then bytes, then bits.
    int32_t m_LeftBase = 0;
    int32_t m_ByteShift = 0;
    int32_t m_BitShift = 0;
};

}  // namespace kova::microweave
