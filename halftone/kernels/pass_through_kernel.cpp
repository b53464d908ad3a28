#include "halftone/kernels/pass_through_kernel.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/util/byte_order.h"

namespace kova::halftone {
namespace {

// Each input sample, `step` samples after the last, fills `scale` output pixels.
template <typename Sample>
void CopyRow(const uint8_t* input, size_t step, int scale, InkPlaneRange range, Sample* output) {
    const size_t first = range.first;
    if (step == 1 && scale == 1 && NATIVE_BYTE_ORDER == ByteOrder::Little) {
        std::memcpy(output + first, input + first * sizeof(Sample), range.count * sizeof(Sample));
        return;
    }
    const int scale_shift = std::countr_zero<unsigned>(scale);
    for (size_t x = first, end = first + range.count; x < end; ++x) {
        output[x] = LoadLittle<Sample>(input + (x >> scale_shift) * step * sizeof(Sample));
    }
}

template <typename Sample>
void CopyInkRow(const uint8_t* input, const LineGeometry& geometry, InkPlaneRange range, bool masked, Sample* output) {
    if (!output) return;
    if (masked) {
        std::fill_n(output + range.first, range.count, 0);
    } else {
        CopyRow(input, geometry.pixel_step, geometry.scale, range, output);
    }
}

}  // namespace

void PassInksThrough(const LinePair& lines, InkPlaneBuffer& ink_buffer) {
    const InkPlaneRange range = RecordOutputRange(lines, ink_buffer);
    const LineGeometry& geometry = lines.geometry;
    const int planes = ink_buffer.GetInkPlaneCount();

    for (int line = 0; line < ink_buffer.GetDistinctRowCount(); ++line) {
        for (int plane = 0; plane < planes; ++plane) {
            const uint8_t* const input = lines.rows[line * planes + plane];
            const bool masked = ink_buffer.GetChannelMask(plane);
            if (geometry.sample_bytes == 1) {
                CopyInkRow(input, geometry, range, masked, ink_buffer.GetInkPlane8(plane, line));
            } else {
                CopyInkRow(input, geometry, range, masked, ink_buffer.GetInkPlane16(plane, line));
            }
        }
        if (uint8_t* const attributes = ink_buffer.GetAttributePlane(line)) {
            CopyRow(lines.attribute_rows[line], geometry.attribute_step, geometry.scale, range, attributes);
        }
    }
}

}  // namespace kova::halftone
