/*
 * Turns the bytes of a threshold matrix into a ScreenElement and answers lookups in it. The
 * signature selects the plain or the tiled parser; each checks its header before WithData attaches
 * the matrix bytes, which are not unpacked. Plain forms store thresholds by position, while the
 * tiled form stores each cell sorted, with ranks that lead from a position to its threshold. The
 * lookups index the data with no bounds test of their own, so they depend on what the parsers have
 * checked.
 */
#include "halftone/resources/screen_element.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/util/arithmetic.h"
#include "halftone/resources/resource_format.h"

namespace kova::halftone {
namespace {

constexpr DetailCode BAD_VERSION = ResourceCode(4952);

constexpr DetailCode PLAIN_BAD_LEVEL = ResourceCode(4953);
constexpr DetailCode PLAIN_BAD_SIZE = ResourceCode(4954);
constexpr DetailCode PLAIN_BAD_DIRECTION = ResourceCode(4955);
constexpr DetailCode PLAIN_BAD_DEPTH = ResourceCode(4956);
constexpr DetailCode PLAIN_RESERVED_SET = ResourceCode(4957);

constexpr DetailCode TILED_BAD_DATA_OFFSET = ResourceCode(4980);
constexpr DetailCode TILED_BAD_LEVEL = ResourceCode(4981);
constexpr DetailCode TILED_BAD_SIZE = ResourceCode(4982);
constexpr DetailCode TILED_BAD_CELL_SHAPE = ResourceCode(4983);
constexpr DetailCode TILED_BAD_CELL_ENTRIES = ResourceCode(4984);
constexpr DetailCode TILED_PARTIAL_COLUMN = ResourceCode(4985);
constexpr DetailCode TILED_PARTIAL_ROW = ResourceCode(4986);
constexpr DetailCode TILED_BAD_CELL_COUNT = ResourceCode(4987);
constexpr DetailCode TILED_TWO_SHIFTS = ResourceCode(4988);
constexpr DetailCode TILED_BAD_SHIFT_X = ResourceCode(4989);
constexpr DetailCode TILED_BAD_SHIFT_Y = ResourceCode(4990);
constexpr DetailCode TILED_RESERVED_SET = ResourceCode(4991);

constexpr uint16_t PLAIN_VERSION = 0x0303;
constexpr uint32_t TILED_VERSION = 2;
constexpr int64_t TILED_HEADER_SIZE = 72;
constexpr int32_t FULL_LEVEL = 4080;
constexpr int32_t MAX_CELL_SIDE = 4;
constexpr int32_t MAX_CELL_ENTRIES = MAX_CELL_SIDE * MAX_CELL_SIDE;
// In a tiled word the four bits above the threshold hold a rank from 0 to 15, just enough for the
// largest cell of 16 entries.
constexpr int THRESHOLD_BITS = 12;
constexpr int32_t THRESHOLD_MASK = (1 << THRESHOLD_BITS) - 1;

enum ShiftDirection : uint8_t { VERTICAL, HORIZONTAL };

int32_t WordAt(std::span<const uint8_t> data, size_t offset) {
    return LoadLittle<uint16_t>(&data[offset]);
}

// One word holds two unrelated facts: the low twelve bits are the k-th smallest threshold of the
// cell, the high four the rank of the threshold at position k. The word 0x3A05 gives threshold
// 0xA05 and rank 3. The cells lie one after another, so entry 5 of cell 2 in a matrix of 4 x 2
// cells is word 2 * 8 + 5 = 21.
SortedThreshold CellEntry(const ScreenElement& element, int32_t cell, int32_t k) {
    const auto index =
        static_cast<size_t>(cell) * static_cast<size_t>(element.cell_width) * static_cast<size_t>(element.cell_height) +
        static_cast<size_t>(k);
    const int32_t entry = WordAt(element.data, 2 * index);
    return {entry & THRESHOLD_MASK, entry >> THRESHOLD_BITS};
}

// Takes exactly the bytes that the matrix fills, or fails if the resource is too short. Twelve-bit
// thresholds are packed two to three bytes and an odd count rounds up: 5 entries need (15 + 1) / 2
// = 8 bytes, against 10 in the other forms.
std::optional<ScreenElement> WithData(ScreenElement element, ByteReader in) {
    const auto entries = CheckedProduct({element.width, element.height});
    if (!entries) return std::nullopt;
    const auto count = static_cast<uint64_t>(*entries);
    element.data = in.Take(element.form == ScreenElement::Form::Plain12 ? (3 * count + 1) / 2 : 2 * count);
    return in.Ok() ? std::optional(element) : std::nullopt;
}

std::optional<ScreenElement> ParsePlain(ByteReader in, EngineBuild build) {
    if (in.U16() != PLAIN_VERSION) return build.Fail(BAD_VERSION);
    const uint16_t data_offset = in.U16();
    // Initialisers in braces are evaluated from left to right, so the width is read before the
    // height, as they are stored.
    ScreenElement element{.width = in.U16(), .height = in.U16()};
    const int32_t level = in.S32();
    in.Skip(2);
    const uint8_t whole_bytes = in.U8();
    const uint8_t further_bits = in.U8();
    const uint16_t shift = in.U16();
    const uint8_t direction = in.U8();
    const uint8_t reserved = in.U8();

    const bool has_12_bits = whole_bytes == 1 && further_bits == 4;
    const bool has_16_bits = whole_bytes == 2 && further_bits == 0;
    // The reader's state is tested first, so the values of a header that was cut short are never
    // judged.
    const bool valid = in.Ok() && AllHold({{level == FULL_LEVEL, PLAIN_BAD_LEVEL},
                                           {element.width > 0 && element.height > 0, PLAIN_BAD_SIZE},
                                           {direction <= HORIZONTAL, PLAIN_BAD_DIRECTION},
                                           {has_12_bits || has_16_bits, PLAIN_BAD_DEPTH},
                                           {reserved == 0, PLAIN_RESERVED_SET}},
                                          build);
    if (!valid) return std::nullopt;
    // The one stored shift goes to the axis that the direction names and the other stays 0, which
    // keeps at most one shift positive.
    element.form = has_12_bits ? ScreenElement::Form::Plain12 : ScreenElement::Form::Plain16;
    (direction == HORIZONTAL ? element.shift_x : element.shift_y) = shift;
    return WithData(element, in.At(data_offset));
}

struct TiledHeader {
    int32_t data_offset;
    int32_t cell_entries;
    int32_t cell_count;
    int32_t level;
    int32_t reserved;
    int32_t gap;
    ScreenElement element{.form = ScreenElement::Form::Tiled};
};

TiledHeader ReadTiledHeader(ByteReader& in) {
    TiledHeader header{.data_offset = in.S32(), .cell_entries = in.S32()};
    header.element.cell_width = in.S32();
    header.element.cell_height = in.S32();
    header.cell_count = in.S32();
    header.element.width = in.S32();
    header.element.height = in.S32();
    header.level = in.S32();
    in.Skip(2, sizeof(int32_t));
    header.element.shift_x = in.S32();
    header.element.shift_y = in.S32();
    header.reserved = in.S32();
    in.Skip(1, sizeof(int32_t));
    header.gap = in.S32();
    return header;
}

// Must pass before CellsTileTheMatrix, which divides by the cell sides. Sides of at most 4 with an
// area of 8 or 16 leave only 4 x 2, 2 x 4 and 4 x 4. The test for a positive width matters because
// -4 x -2 also has an area of 8.
bool HasValidCells(const TiledHeader& header, EngineBuild build) {
    const ScreenElement& element = header.element;
    const int64_t cell_area = int64_t{element.cell_width} * element.cell_height;
    return AllHold({{header.data_offset == TILED_HEADER_SIZE + header.gap, TILED_BAD_DATA_OFFSET},
                    {header.level == FULL_LEVEL, TILED_BAD_LEVEL},
                    {element.width > 0 && element.height > 0, TILED_BAD_SIZE},
                    {element.cell_width <= MAX_CELL_SIDE && element.cell_height <= MAX_CELL_SIDE, TILED_BAD_CELL_SHAPE},
                    {header.cell_entries == 8 || header.cell_entries == 16, TILED_BAD_CELL_ENTRIES},
                    {element.cell_width > 0 && cell_area == header.cell_entries, TILED_BAD_CELL_SHAPE}},
                   build);
}

// A matrix of whole cells lets a lookup find its cell by division alone. A shift must also be a
// whole number of cells: with cells 4 wide, a shift_x of 8 passes and 6 fails. All conditions are
// worked out before AllHold runs, so a zero cell side would already divide by zero here.
bool CellsTileTheMatrix(const TiledHeader& header, EngineBuild build) {
    const ScreenElement& element = header.element;
    return AllHold({{element.width % element.cell_width == 0, TILED_PARTIAL_COLUMN},
                    {element.height % element.cell_height == 0, TILED_PARTIAL_ROW},
                    {header.cell_count == int64_t{element.ScreenSetCellColumns()} * element.ScreenSetCellRows(),
                     TILED_BAD_CELL_COUNT},
                    {element.shift_x <= 0 || element.shift_y <= 0, TILED_TWO_SHIFTS},
                    {element.shift_x >= 0 && element.shift_x % element.cell_width == 0, TILED_BAD_SHIFT_X},
                    {element.shift_y >= 0 && element.shift_y % element.cell_height == 0, TILED_BAD_SHIFT_Y},
                    {header.reserved == 0, TILED_RESERVED_SET}},
                   build);
}

std::optional<ScreenElement> ParseTiled(ByteReader in, EngineBuild build) {
    if (in.U32() != TILED_VERSION) return build.Fail(BAD_VERSION);
    const TiledHeader header = ReadTiledHeader(in);
    if (!in.Ok() || !HasValidCells(header, build) || !CellsTileTheMatrix(header, build)) return std::nullopt;

    const auto element = WithData(header.element, in.At(static_cast<uint64_t>(header.data_offset)));
    if (!element) return std::nullopt;
    // ScreenSetThreshold uses a rank as an index into the same cell. In a cell of 8 entries a
    // stored rank of 12 would reach entry 4 of the next cell, or run past the data in the last
    // one, so one such rank rejects the element.
    for (int32_t cell = 0; cell < element->ScreenSetCellCount(); ++cell)
        for (int32_t k = 0; k < header.cell_entries; ++k)
            if (CellEntry(*element, cell, k).rank >= header.cell_entries) return std::nullopt;
    return element;
}

}  // namespace

int32_t ScreenElement::ScreenSetThreshold(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || y >= height) return -1;
    if (IsTiled()) {
        // The width is a whole number of cells, so wrapping x wraps the cell column and the place in the cell alike.
        x %= width;
        const int32_t cell = y / cell_height * ScreenSetCellColumns() + x / cell_width;
        const int32_t position = y % cell_height * cell_width + x % cell_width;
        // The inner lookup turns the position into a rank, the outer one turns the rank into a
        // threshold. With 4 x 2 cells and a width of 8, the point (5, 3) is position 5 of cell 3;
        // if entry 5 there has rank 2, the result is the threshold in entry 2.
        return CellEntry(*this, cell, CellEntry(*this, cell, position).rank).threshold;
    }
    if (x >= width) return -1;
    const auto index = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    if (form == Form::Plain16) return WordAt(data, 2 * index);
    // Each pair of thresholds shares three bytes. For bytes AB CD EF, index 0 reads the word
    // 0xCDAB at byte 0 and keeps 0xDAB; index 1 reads 0xEFCD at byte 1 and shifts it by four bits
    // to 0xEFC.
    return WordAt(data, index + index / 2) >> (index % 2 * 4) & THRESHOLD_MASK;
}

// A tiled element answers from its stored entry; a plain one has its cell collected and ranked on
// every call. Columns and rows left over at the right and bottom belong to no cell: a width of 10
// seen in cells of 4 has two cells per row.
std::optional<SortedThreshold> ScreenElement::ScreenSetSortedThreshold(int32_t cell, int32_t k, int32_t columns,
                                                                       int32_t rows) const {
    if (columns < 1 || columns > width || rows < 1 || rows > height) return std::nullopt;
    const int32_t cells_per_row = width / columns;
    if (cell < 0 || cell >= cells_per_row * (height / rows) || k < 0 || k >= columns * rows) return std::nullopt;
    if (IsTiled()) {
        if (columns != cell_width || rows != cell_height) return std::nullopt;
        return CellEntry(*this, cell, k);
    }

    // The screen tables ask for cells of at most 4 x 4, once for each place of a matrix: those need no allocation.
    const auto count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    std::array<int32_t, MAX_CELL_ENTRIES> small_cell{};
    std::vector<int32_t> large_cell(count > small_cell.size() ? count : 0);
    const std::span<int32_t> thresholds = large_cell.empty() ? std::span(small_cell).first(count) : large_cell;
    // Copies the cell row by row. With a width of 8 and cells of 4 x 4, cell 3 starts at (4, 4),
    // and its place i = 6 is the point (6, 5).
    for (int32_t i = 0; i < columns * rows; ++i) {
        thresholds[static_cast<size_t>(i)] =
            ScreenSetThreshold(cell % cells_per_row * columns + i % columns, cell / cells_per_row * rows + i / columns);
    }
    // This must be read before nth_element reorders the thresholds. For the cell 30, 10, 20, 10
    // and k = 0, the threshold at the position is 30 with rank 3, while the smallest is 10, so the
    // result is {10, 3}. Equal thresholds share a rank, since only smaller ones are counted.
    const int32_t at_k = thresholds[static_cast<size_t>(k)];
    const auto rank = std::ranges::count_if(thresholds, [&](int32_t threshold) { return threshold < at_k; });
    std::ranges::nth_element(thresholds, thresholds.begin() + k);
    return SortedThreshold{thresholds[static_cast<size_t>(k)], static_cast<int32_t>(rank)};
}

std::optional<ScreenElement> ParseScreenElement(std::span<const uint8_t> bytes, EngineBuild build) {
    if (HasSignature(bytes, PLAIN_SCREEN_SIGNATURE)) return ParsePlain(ReadResourceAt(bytes, VERSION_OFFSET), build);
    if (HasSignature(bytes, TILED_SCREEN_SIGNATURE)) return ParseTiled(ReadResourceAt(bytes, VERSION_OFFSET), build);
    return build.Fail(NOT_A_SCREEN_ELEMENT);
}

}  // namespace kova::halftone
