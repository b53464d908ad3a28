/*
 * Holds what the kernels and their callers share: recording the output range and picking a job's
 * kernels from a table.
 */
#include "halftone/kernels/separation_kernel.h"

#include <algorithm>

#include "halftone/common/nqm_records.h"

namespace kova::halftone {

InkPlaneRange RecordOutputRange(const LinePair& lines, InkPlaneBuffer& ink_buffer) {
    const int32_t scale = lines.geometry.scale;
    // Input pixels 3 to 7 become outputs 12 to 28 at scale 4, and 1 to 3 at the half scale,
    // rounded down.
    const auto output = [&](int pixel) { return scale == HALF_SCALE ? pixel / 2 : pixel * scale; };
    if (!ink_buffer.SetInkPlaneRange(output(lines.first), output(lines.end))) return {};
    return ink_buffer.GetInkPlaneRange();
}

void NoSeparation(const SeparationArgs&, InkPlaneBuffer&) {}

std::optional<KernelPair> FindKernelEntry(KernelTable table, int ink_count, int32_t scale) {
    const auto row = std::ranges::find(table, ink_count, &KernelTableRow::ink_count);
    if (row == table.end()) return std::nullopt;
    // At scale 1 identical lines also take the two-line kernel; the single-line one serves larger
    // scales.
    const KernelPair pair = scale == HALF_SCALE
                                ? KernelPair{row->half_scale, row->half_scale}
                                : KernelPair{row->two_line, scale == 1 ? row->two_line : row->single_line};
    if (!pair.different_lines || !pair.identical_lines) return std::nullopt;
    return pair;
}

}  // namespace kova::halftone
