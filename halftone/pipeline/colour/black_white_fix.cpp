/*
 * Patches finished two-bit dots by going back to the RGB input they came from. Each line is walked
 * in steps of two pixels, and a pair of pure black and pure white, in either order, has its single
 * output dot rewritten in every ink row. The dot arithmetic relies on half scale and two bits a
 * pixel, which IsBlackWhiteFixAllowed tests and FixBlackWhitePairsInBand does not.
 */
#include "halftone/pipeline/colour/black_white_fix.h"

#include <algorithm>
#include <span>

#include "halftone/pipeline/stage/halftone_stage.h"

namespace kova::halftone {
namespace {

// Two bits a pixel: plain, and in both forms with split inks.
constexpr CodeList TWO_BIT_CODES{2, BIT_CODE_SPLIT_2, 0x42};
constexpr CodeList FIXABLE_INK_COUNTS{1, 4, 5};

// The black of the ink sets that have no INK_BLACK.
constexpr int32_t INK_SECOND_BLACK = 12;

constexpr int DOT_BITS = 2;
constexpr int DOTS_PER_BYTE = 8 / DOT_BITS;
constexpr uint8_t DOT_MASK = 3;
constexpr uint8_t MEDIUM_DOT = 2;

using Channels = std::span<const uint8_t* const>;

int FindBlackRow(const HalftoneStage& stage) {
    const int black = stage.FindStageInkByClass(INK_BLACK);
    return black >= 0 ? black : stage.FindStageInkByClass(INK_SECOND_BLACK);
}

// Whether every channel of pixel x is at this level. Of a 16-bit sample the high byte counts.
bool IsGrayLevel(Channels channels, const LineGeometry& geometry, size_t x, uint8_t level) {
    // Points at the last byte of the sample: with a pixel step of 3, pixel 2 is at byte 6 for
    // 8-bit samples and at byte 13 for 16-bit ones.
    const size_t offset = (x * geometry.pixel_step + 1) * geometry.sample_bytes - 1;
    return std::ranges::all_of(channels, [&](const uint8_t* channel) { return channel[offset] == level; });
}

bool IsBlackWhitePair(Channels channels, const LineGeometry& geometry, size_t x) {
    const auto is = [&](size_t pixel, uint8_t level) { return IsGrayLevel(channels, geometry, pixel, level); };
    return (is(x, 0) && is(x + 1, 0xFF)) || (is(x, 0xFF) && is(x + 1, 0));
}

void PrintOnlyBlack(std::span<uint8_t* const> rows, int black_row, int pixel) {
    // The leftmost pixel sits in the top bits. Pixel 5 is the second dot of byte 1, so its shift
    // is 4 and black sets 0x20 under the mask 0x30.
    const int shift = DOT_BITS * (DOTS_PER_BYTE - 1 - pixel % DOTS_PER_BYTE);
    for (int row = 0; row < std::ssize(rows); ++row) {
        // A colour code without an output row has no dots to clear.
        if (!rows[row]) continue;
        uint8_t& dots = rows[row][pixel / DOTS_PER_BYTE];
        // The old dot is cleared in every row, black included, because OR alone would leave the
        // halftoned bits in place.
        dots = static_cast<uint8_t>((dots & ~(DOT_MASK << shift)) | (row == black_row ? MEDIUM_DOT << shift : 0));
    }
}

void FixBlackWhitePairs(const LineGeometry& geometry, const InputLines& lines, uint8_t* const* output_rows,
                        size_t rows_per_line, int black_row) {
    for (int line = 0; line < lines.v_size; ++line) {
        const Channels channels(lines.input_buffer + line * RGB_CHANNELS, RGB_CHANNELS);
        const std::span rows(output_rows + line * rows_per_line, rows_per_line);
        for (int x = lines.h_offset; x < lines.h_offset + lines.h_size; x += 2) {
            // Input pixels 10 and 11 share output pixel 5.
            if (IsBlackWhitePair(channels, geometry, x)) PrintOnlyBlack(rows, black_row, x / 2);
        }
    }
}

}  // namespace

bool IsBlackWhiteFixAllowed(const NqmHalftone& halftone, const InkSetList& ink_set) {
    return halftone.IsHalfScale() && TWO_BIT_CODES.Find(halftone.bit_per_color) >= 0 &&
           FIXABLE_INK_COUNTS.Find(ink_set.GetInkCount()) >= 0;
}

bool FixBlackWhitePairsInBand(const ColourPipeline& pipeline, const InputLines& lines, uint8_t* const* output_rows) {
    if (!lines.input_buffer || !output_rows) return false;
    const ColourConversion& conversion = pipeline.conversion;
    // Having nothing to fix counts as success, as does an ink set without a black below.
    if (conversion.model != ConversionModel::Rgb || conversion.GetBlackWhiteFixMode() == BLACK_WHITE_FIX_OFF)
        return true;
    const int black_row = FindBlackRow(*pipeline.stage);
    if (black_row >= 0)
        FixBlackWhitePairs(conversion.geometry, lines, output_rows, pipeline.stage->GetStageColourCodeCount(),
                           black_row);
    return true;
}

}  // namespace kova::halftone
