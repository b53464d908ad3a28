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

int ChannelsPerLine(const ColourConversion& conversion) {
    if (const auto* pass = std::get_if<InkPassSelection>(&conversion.selection)) return pass->ink_count;
    return GridDimension(conversion.GetLutKind());
}

bool FitsLine(const InputLines& lines, const LineGeometry& geometry) {
    if (lines.h_offset < 0 || lines.h_size < 0 || lines.h_size > geometry.width - lines.h_offset) return false;
    return geometry.scale != HALF_SCALE || (lines.h_offset % 2 == 0 && lines.h_size % 2 == 0);
}

bool AreAllGiven(const uint8_t* const* rows, int count) {
    return rows && std::find(rows, rows + count, nullptr) == rows + count;
}

bool HasItsRows(const InputLines& lines, const ColourConversion& conversion) {
    if (lines.v_size < 1 || lines.v_size > InkPlaneBuffer::ROWS) return false;
    if (conversion.geometry.attribute_step != 0 && !AreAllGiven(lines.intent_data, lines.v_size)) return false;
    if (IsInkPassThrough(conversion.model)) return lines.input_buffer != nullptr;
    return AreAllGiven(lines.input_buffer, lines.v_size * ChannelsPerLine(conversion));
}

bool AreLinesIdentical(const LinePair& pair) {
    const size_t channels = pair.rows.size() / 2;
    return std::ranges::equal(pair.rows.first(channels), pair.rows.last(channels)) &&
           pair.attribute_rows[0] == pair.attribute_rows[1];
}

void SeparateColours(const SeparationContext& context, const LinePair& pair, int32_t page_line,
                     InkPlaneBuffer& ink_buffer) {
    const bool has_direct_inks = pair.geometry.attribute_step != 0 && context.direct_inks;
    const KernelPair& kernels = has_direct_inks ? context.direct_ink_kernels : context.lut_kernels;
    const SeparationKernel kernel = ink_buffer.AreRowsIdentical() ? kernels.identical_lines : kernels.different_lines;
    kernel({.lines = pair,
            .luts = context.luts,
            .direct_inks = context.direct_inks,
            .extra_ink = &context.extra_ink,
            .seed = SeedRow(page_line / 2)},
           ink_buffer);
}

}  // namespace

bool SeparateBand(const ColourConversion& conversion, InkPlaneBuffer& ink_buffer, const InputLines& lines) {
    if (!FitsLine(lines, conversion.geometry) || !HasItsRows(lines, conversion)) return false;

    const size_t channels = ChannelsPerLine(conversion);
    const Rows given(lines.input_buffer, lines.v_size * channels);
    std::array<const uint8_t*, InkPlaneBuffer::ROWS * MAX_INK_PLANES> rows;
    std::ranges::copy(given.first(channels), rows.begin());
    std::ranges::copy(given.last(channels), rows.begin() + channels);

    LinePair pair{.geometry = conversion.geometry,
                  .rows = Rows(rows.data(), InkPlaneBuffer::ROWS * channels),
                  .first = lines.h_offset,
                  .end = lines.h_offset + lines.h_size};
    if (pair.geometry.attribute_step != 0) {
        pair.attribute_rows = {lines.intent_data[0], lines.intent_data[lines.v_size - 1]};
    }
    ink_buffer.SetRowsIdentical(AreLinesIdentical(pair));

    if (const auto* context = std::get_if<SeparationContext>(&conversion.selection)) {
        SeparateColours(*context, pair, lines.v_position, ink_buffer);
    } else if (conversion.model == ConversionModel::Gray) {
        SeparateGray(pair, ink_buffer);
    } else {
        ink_buffer.SetInkRowEnables(given);
        PassInksThrough(pair, ink_buffer);
    }
    return true;
}

}  // namespace kova::halftone
