// SeparateBand: checks the lines that the host hands in and runs the conversion's kernel on them.
#include <algorithm>
#include <array>

#include "halftone/kernels/gray_kernel.h"
#include "halftone/kernels/pass_through_kernel.h"
#include "halftone/pipeline/colour/colour_conversion.h"
#include "halftone/pipeline/colour/row_seed.h"

namespace kova::halftone {
namespace {

using Rows = std::span<const uint8_t* const>;
using RowStorage = std::array<const uint8_t*, InkPlaneBuffer::ROWS * MAX_INK_PLANES>;

bool FitsLine(const InputLines& lines, const LineGeometry& geometry) {
    // Comparing with the remaining width avoids the sum h_offset + h_size, which could overflow.
    // An offset beyond the width leaves a negative remainder, which refuses even an empty range.
    if (lines.h_offset < 0 || lines.h_size < 0 || lines.h_size > geometry.width - lines.h_offset) return false;
    return geometry.scale != HALF_SCALE || (lines.h_offset % 2 == 0 && lines.h_size % 2 == 0);
}

bool AreAllGiven(const uint8_t* const* rows, int count) {
    return rows && std::find(rows, rows + count, nullptr) == rows + count;
}

// The lines as a kernel takes them, with their row pointers in `storage`. Tells the buffer whether both are one line.
LinePair PairLines(const InputLines& lines, size_t channels, const LineGeometry& geometry, RowStorage& storage,
                   InkPlaneBuffer& ink_buffer) {
    const Rows given(lines.input_buffer, lines.v_size * channels);
    const Rows top = given.first(channels), bottom = given.last(channels);
    std::ranges::copy(top, storage.begin());
    std::ranges::copy(bottom, storage.begin() + channels);

    // The pair only refers to `storage`, so the caller must keep that array alive until its kernel
    // returns.
    LinePair pair{.geometry = geometry,
                  .rows = Rows(storage.data(), InkPlaneBuffer::ROWS * channels),
                  .first = lines.h_offset,
                  .end = lines.h_offset + lines.h_size};
    if (geometry.attr_step != 0) pair.attr_rows = {lines.intent_data[0], lines.intent_data[lines.v_size - 1]};
    // Pointers are compared, not pixels: two lines with equal contents at different addresses
    // count as different.
    ink_buffer.SetRowsIdentical(std::ranges::equal(top, bottom) && pair.attr_rows[0] == pair.attr_rows[1]);
    return pair;
}

template <int CHANNELS>
bool SeparateColourLines(const ColourConversion& conversion, InkPlaneBuffer& ink_buffer, const InputLines& lines) {
    // Must come before PairLines and the kernel, as a colour pixel needs all its channels; a null
    // row is refused here, unlike in SeparateInkLines.
    if (!AreAllGiven(lines.input_buffer, lines.v_size * CHANNELS)) return false;
    RowStorage storage;
    const LinePair pair = PairLines(lines, CHANNELS, conversion.geometry, storage, ink_buffer);

    // std::get throws if `selection` holds another type, so the selection has to agree with the
    // model that SeparateBand switched on.
    const auto& context = std::get<SeparationContext>(conversion.selection);
    // The direct-ink flag sits in the attribute byte, so a table of direct inks is of no use
    // without attributes, and the plain LUT kernels run.
    const bool has_direct_inks = pair.geometry.attr_step != 0 && context.direct_inks;
    const KernelPair& kernels = has_direct_inks ? context.direct_ink_kernels : context.lut_kernels;
    // Reads the flag that PairLines has just set, so the kernel can be chosen only after that
    // call.
    const SeparationKernel kernel = ink_buffer.AreRowsIdentical() ? kernels.identical_lines : kernels.different_lines;
    kernel({.lines = pair,
            .luts = context.luts,
            .direct_inks = context.direct_inks,
            .extra_ink = &context.extra_ink,
            .seed = SeedRow(lines.v_position / InkPlaneBuffer::ROWS)},
           ink_buffer);
    return true;
}

constexpr auto SeparateRgbLines = SeparateColourLines<RGB_CHANNELS>;
constexpr auto SeparateCmykLines = SeparateColourLines<CMYK_CHANNELS>;

bool SeparateGrayLines(const ColourConversion& conversion, InkPlaneBuffer& ink_buffer, const InputLines& lines) {
    if (!AreAllGiven(lines.input_buffer, lines.v_size * RGB_CHANNELS)) return false;
    RowStorage storage;
    SeparateGray(PairLines(lines, RGB_CHANNELS, conversion.geometry, storage, ink_buffer), ink_buffer);
    return true;
}

// An ink whose row is null is not printed on that line.
bool SeparateInkLines(const ColourConversion& conversion, InkPlaneBuffer& ink_buffer, const InputLines& lines) {
    if (!lines.input_buffer) return false;
    const size_t inks = std::get<InkPassSelection>(conversion.selection).ink_count;
    // The buffer steps through this list by its own plane count, so `ink_count` must equal it.
    // With four inks and two lines, a null at entry 6 disables plane 2 of row 1 only.
    ink_buffer.SetInkRowEnables({lines.input_buffer, lines.v_size * inks});
    RowStorage storage;
    PassInksThrough(PairLines(lines, inks, conversion.geometry, storage, ink_buffer), ink_buffer);
    return true;
}

}  // namespace

bool SeparateBand(const ColourConversion& conversion, InkPlaneBuffer& ink_buffer, const InputLines& lines) {
    // The limit on v_size also keeps the row pointers within RowStorage, which has room for two
    // lines of 16 channels. An h_size of 0 passes.
    if (!FitsLine(lines, conversion.geometry) || lines.v_size < 1 || lines.v_size > InkPlaneBuffer::ROWS) return false;
    // PairLines reads the attribute pointers without a check, so they are tested here for all
    // models. A false result, from here or from the functions below, comes before any change to
    // the ink buffer.
    if (conversion.geometry.attr_step != 0 && !AreAllGiven(lines.intent_data, lines.v_size)) return false;

    switch (conversion.model) {
        case ConversionModel::Rgb: return SeparateRgbLines(conversion, ink_buffer, lines);
        case ConversionModel::Cmyk: return SeparateCmykLines(conversion, ink_buffer, lines);
        case ConversionModel::Gray: return SeparateGrayLines(conversion, ink_buffer, lines);
        case ConversionModel::InkPassThrough:
        case ConversionModel::InkPassThrough2: return SeparateInkLines(conversion, ink_buffer, lines);
        case ConversionModel::None: break;
    }
    return false;
}

}  // namespace kova::halftone
