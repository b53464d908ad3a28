#include "halftone/kernels/gray_kernel.h"

#include <bit>

#include "halftone/kernels/pixel_source.h"

namespace kova::halftone {
namespace {

uint8_t Luminance(Lanes rgb) {
    return static_cast<uint8_t>((30u * LaneValue(rgb, 0) + 59u * LaneValue(rgb, 1) + 11u * LaneValue(rgb, 2)) / 100);
}

}  // namespace

void SeparateGray(const LinePair& lines, InkPlaneBuffer& ink_buffer) {
    const InkPlaneRange output = RecordOutputRange(lines, ink_buffer);
    const PixelSource<3> source(lines);
    const int scale_shift = std::countr_zero<unsigned>(lines.geometry.scale);

    for (int line = 0; line < ink_buffer.GetDistinctRowCount(); ++line) {
        uint8_t* const row = ink_buffer.GetInkPlane8(0, line);
        for (size_t x = output.first, end = x + output.count; x < end; ++x) {
            row[x] = Luminance(source.Colour(line, x >> scale_shift));
        }
    }
}

}  // namespace kova::halftone
