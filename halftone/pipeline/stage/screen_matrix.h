// A threshold tile in the form that the kernels read, and the rule that lays it over the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kova::halftone {

// Added to every threshold (0..4095) of a matrix that the kernels read, so that threshold - amount stays positive.
inline constexpr int32_t SCREEN_THRESHOLD_BIAS = 8192;

// The kernels take their thresholds, and test for the tile's right edge, this many pixels at a time.
inline constexpr int32_t SCREEN_GROUP_PIXELS = 4;

enum class ScreenLayout {
    Rows = 1,      // row after row, each followed by its extension columns
    RowPairs = 2,  // rows y and y + 1 interleaved column by column; width and height are even
};

struct ScreenMatrix {
    int32_t width = 0;
    int32_t height = 0;
    int32_t shift_x = 0;  // columns by which each row of tiles is shifted against the one above
    int32_t shift_y = 0;  // rows by which each column of tiles is shifted against the one to its left
    // Cells per row. Those from `width` on repeat the start of the row that follows it on the page, so that a group
    // can be read from any column of the tile.
    int32_t row_length = 0;
    ScreenLayout layout = ScreenLayout::Rows;
    // Bias + threshold, in one of the two. The kernels read `cells`.
    std::span<const uint16_t> cells;
    std::span<const uint32_t> wide_cells;
};

// Where in its tile a plane starts at the page's top left corner. Never negative.
struct ScreenOffset {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const ScreenOffset&) const = default;
};

struct TilePosition {
    int32_t column;
    int32_t row;
};

// The cell under pixel x of line y.
constexpr TilePosition ScreenTilePosition(int32_t x, int32_t y, const ScreenMatrix& matrix, ScreenOffset offset) {
    const int64_t page_x = int64_t{x} + offset.x;
    const int64_t page_y = int64_t{y} + offset.y;
    return {static_cast<int32_t>((page_x + matrix.shift_x * (page_y / matrix.height)) % matrix.width),
            static_cast<int32_t>((page_y + matrix.shift_y * (page_x / matrix.width)) % matrix.height)};
}

// Whether the screen puts a dot of this amount on a cell: bit 12 of the difference is set when the threshold is below
// the amount. Stored screens may hold thresholds of more than 12 bits, for which this differs from a comparison.
inline constexpr int SCREEN_TEST_BIT = 12;
constexpr uint32_t ScreenCallsFor(uint32_t cell, uint32_t amount) {
    return (cell - amount) >> SCREEN_TEST_BIT & 1;
}

// Walks along one line of the page, a group of pixels at a time. The matrix has extension columns.
class TileWalker {
public:
    TileWalker(const ScreenMatrix& matrix, ScreenOffset offset, int32_t x, int32_t y)
        : m_Cells(matrix.cells.data()),
          m_CellCount(matrix.cells.size()),
          m_RowStep(static_cast<size_t>(matrix.shift_y) * matrix.row_length),
          m_Width(matrix.width) {
        const TilePosition position = ScreenTilePosition(x, y, matrix, offset);
        m_Column = position.column;
        m_RowStart = static_cast<size_t>(position.row) * matrix.row_length;
    }

    // The cells of the next SCREEN_GROUP_PIXELS pixels.
    const uint16_t* NextGroup() {
        const uint16_t* group = m_Cells + m_RowStart + m_Column;
        m_Column += SCREEN_GROUP_PIXELS;
        if (m_Column >= m_Width) [[unlikely]] {
            m_Column -= m_Width;
            m_RowStart += m_RowStep;
            if (m_RowStart >= m_CellCount) m_RowStart -= m_CellCount;
        }
        return group;
    }

private:
    const uint16_t* m_Cells;
    size_t m_CellCount;
    size_t m_RowStep;
    size_t m_Width;
    size_t m_RowStart;
    size_t m_Column;
};

}  // namespace kova::halftone
