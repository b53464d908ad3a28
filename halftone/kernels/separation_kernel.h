// A separation kernel turns one pair of RGB or CMYK lines into ink values. There is one for each option set, role and
// ink count, so that its loop tests no option; a job picks its own once, from the tables here. Kernels check nothing
// and keep nothing from one call to the next.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "halftone/pipeline/colour/ink_plane_buffer.h"
#include "halftone/pipeline/colour/input_lines.h"

namespace kova::halftone {

struct DirectInkTable;
struct ExtraInk;
struct GridLut;

// What every kind of kernel is told about the lines that it converts.
struct LinePair {
    LineGeometry geometry;
    // Line 0's channels, then line 1's, each at pixel 0. A single line is given twice.
    std::span<const uint8_t* const> rows;
    std::array<const uint8_t*, 2> attr_rows;  // read only with an attribute step
    int first;                                // the input pixels [first, end)
    int end;
};

// The output pixels of the lines' range, which every kernel records in the buffer before it writes them.
InkPlaneRange RecordOutputRange(const LinePair& lines, InkPlaneBuffer& ink_buffer);

struct SeparationArgs {
    LinePair lines;
    std::array<const GridLut*, 2> luts;  // by plane group
    const DirectInkTable* direct_inks;   // for the direct-ink kernels
    const ExtraInk* extra_ink;           // for the extra-ink kernels
    uint32_t seed;                       // from SeedRow
};

// Writes the output pixels of the range and records it in the buffer. An odd number of them is followed by one more.
using SeparationKernel = void (*)(const SeparationArgs& args, InkPlaneBuffer& ink_buffer);

// Stands in the slots that job start never lets a job reach.
void NoSeparation(const SeparationArgs& args, InkPlaneBuffer& ink_buffer);

struct KernelTableRow {
    int ink_count;
    SeparationKernel single_line;  // identical lines at an even scale
    SeparationKernel two_line;     // different lines, and all lines at scale 1
    SeparationKernel half_scale = NoSeparation;
};
using KernelTable = std::span<const KernelTableRow>;

struct KernelPair {
    SeparationKernel different_lines = nullptr;
    SeparationKernel identical_lines = nullptr;
};

// None when the table has no row for this ink count, or no kernel in a slot that the scale picks.
std::optional<KernelPair> FindKernelEntry(KernelTable table, int ink_count, int32_t scale);

// The tables of one option set: for bands without direct-ink pixels, and for bands that may have some.
struct KernelSet {
    KernelTable plain;
    KernelTable direct_ink;
};

extern const KernelSet RGB_BASIC_KERNELS;             // 1, 4 to 12 and 16 inks
extern const KernelSet RGB_THRESHOLD_KERNELS;         // 4 to 12; a row without kernels for 1
extern const KernelTable RGB_EXTRA_INK_KERNELS;       // 1 and 4 to 12; no half scale
extern const KernelSet CMYK_BASIC_KERNELS;            // 4 to 12 and 16
extern const KernelSet CMYK_THRESHOLD_KERNELS;        // 4 to 12
extern const KernelSet CMYK_BLANK_KERNELS;            // 4 to 12; no half scale
extern const KernelSet CMYK_THRESHOLD_BLANK_KERNELS;  // 4 to 12; no half scale

}  // namespace kova::halftone
