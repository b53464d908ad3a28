/*
 * Writes threshold screens, plain or split into sorted cells, and the tables that assign screens
 * and tile starts to inks. Each writer begins a little-endian resource with its signature, appends
 * a header and the data, and releases the bytes. Offsets count from the start of the resource,
 * including the four unused bytes before the signature. Where an offset precedes its target, room
 * is reserved first and patched once the target's position is known.
 */
#include <algorithm>
#include <numeric>

#include "samples/halftone/resource_layout.h"
#include "samples/halftone/resource_writers.h"

namespace kova::samples {
namespace {

constexpr int PLAIN_VERSION = 0x0303;
constexpr int PLAIN_HEADER_SIZE = 28;
constexpr int TILED_VERSION = 2;
constexpr int TILED_HEADER_SIZE = 72;
constexpr int THRESHOLD_BITS = 12;

// Packs two thresholds into three bytes, the first in the low 12 bits. 0x123 and 0x456 combine to
// 0x456123: the 16-bit word takes 0x6123 and the last byte 0x45. Values must be below 4096, or
// their bits run into the neighbour.
void WriteTwelveBitPairs(ByteWriter& out, std::span<const uint16_t> thresholds) {
    // Comparing i + 1 with the size, rather than i with size - 1, keeps an empty list from
    // wrapping around.
    for (size_t i = 0; i + 1 < thresholds.size(); i += 2)
        out.U16(thresholds[i] | thresholds[i + 1] << THRESHOLD_BITS).U8(thresholds[i + 1] >> 4);
    // A threshold without a partner takes a whole 16-bit word.
    if (thresholds.size() % 2 != 0) out.U16(thresholds.back());
}

// Entry k holds the k-th smallest threshold, under the rank of the threshold at position k.
void WriteCell(ByteWriter& out, const std::vector<uint16_t>& cell) {
    std::vector<int> by_size(cell.size());
    std::iota(by_size.begin(), by_size.end(), 0);
    // Now by_size[k] is the position of the k-th smallest threshold. Stable sorting keeps equal
    // thresholds in order of position, so the output is well defined.
    std::ranges::stable_sort(by_size, {}, [&](int position) { return cell[position]; });
    for (int k = 0; k < std::ssize(cell); ++k) {
        // Finds the inverse of by_size. The cell {30, 10, 20} gives by_size {1, 2, 0}, so the
        // ranks are 2, 0, 1 and the entries 0x200A, 0x0014, 0x101E. The rank has the four bits
        // above the threshold, which is enough for cells of up to 16 entries.
        const auto rank = std::ranges::find(by_size, k) - by_size.begin();
        out.U16(rank << THRESHOLD_BITS | cell[by_size[k]]);
    }
}

}  // namespace

Resource WritePlainScreen(const ScreenSource& screen, int bits) {
    ByteWriter out = BeginResource("\xCF\xF9\x2E\x47");
    out.U16(PLAIN_VERSION).U16(PLAIN_HEADER_SIZE).U16(screen.width).U16(screen.height);
    // The depth is split into whole bytes and remaining bits: 12 gives 1 and 4, 16 gives 2 and 0.
    out.U32(DOT_MODEL_FULL_COVERAGE).Zeros(2).U8(bits / 8).U8(bits % 8);
    // As at most one shift is set, the sum is that shift, and the next byte tells whether it is
    // the horizontal one.
    out.U16(screen.shift_x + screen.shift_y).U8(screen.shift_x != 0).Zeros(1);
    if (bits == THRESHOLD_BITS) {
        WriteTwelveBitPairs(out, screen.thresholds);
    } else {
        for (const uint16_t threshold : screen.thresholds) out.U16(threshold);
    }
    return out.Release();
}

Resource WriteTiledScreen(const ScreenSource& screen, int cell_width, int cell_height) {
    // The cell count below is divided by this, so neither side of a cell may be zero.
    const int entries = cell_width * cell_height;
    ByteWriter out = BeginResource("\xE7\xCB\x0D\x1E");
    out.U32(TILED_VERSION).U32(TILED_HEADER_SIZE).U32(entries).U32(cell_width).U32(cell_height);
    out.U32(screen.width * screen.height / entries).U32(screen.width).U32(screen.height);
    out.U32(DOT_MODEL_FULL_COVERAGE).Zeros(8).U32(screen.shift_x).U32(screen.shift_y).Zeros(12);

    std::vector<uint16_t> cell(entries);
    // Cells go out from left to right, then downwards. Within a cell 4 wide, k = 5 is row 1,
    // column 1. The screen's sides must be multiples of the cell's, as the index is not checked.
    for (int top = 0; top < screen.height; top += cell_height) {
        for (int left = 0; left < screen.width; left += cell_width) {
            for (int k = 0; k < entries; ++k)
                cell[k] = screen.thresholds[(top + k / cell_width) * screen.width + left + k % cell_width];
            WriteCell(out, cell);
        }
    }
    return out.Release();
}

Resource WriteScreenIndex(const std::vector<std::vector<int>>& rows) {
    // A single row follows the header directly. Any other number of rows, zero included, gets the
    // form with a directory of offsets.
    const bool has_directory = rows.size() != 1;
    ByteWriter out = BeginResource("\xFC\xF9\x2E\xB8");
    // The ink count comes from the first row, so all rows need the same length.
    out.U8(has_directory ? 2 : 1).U8(rows.empty() ? 0 : std::ssize(rows.front())).U8(std::ssize(rows)).Zeros(5);
    const size_t directory = out.Size();
    if (has_directory) out.Zeros(rows.size() * sizeof(uint32_t));
    for (size_t row = 0; row < rows.size(); ++row) {
        if (has_directory) PointHere(out, directory + row * sizeof(uint32_t));
        for (const int id : rows[row]) out.U16(id);
    }
    return out.Release();
}

Resource WriteVinfo(const std::vector<TileStart>& inks, int version) {
    ByteWriter out = BeginResource("\xE7\xCB\x0D\xFF");
    out.U32(version);
    const size_t rows = ReserveOffset(out);
    out.U32(std::ssize(inks));
    // The ink count lies between the offset and the rows, so the offset can be set only now.
    PointHere(out, rows);
    for (const TileStart& ink : inks)
        for (const TileStart::Axis& axis : {ink.x, ink.y}) out.U8(axis.multiplier).U8(axis.divisor).U8(axis.addend);
    return out.Release();
}

}  // namespace kova::samples
