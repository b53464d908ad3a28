// Four of a colour set's tables come in an 8-bit and a 16-bit form, and one set has them all in the same.
#pragma once

#include <optional>

#include "cmm/colourset/colour_set_tag_table.h"

namespace kova::cmm {

enum class TableDepth { Bits8 = 1, Bits16 = 2 };

constexpr ColourSetSignature ColourLutSignature(TableDepth depth) {
    return depth == TableDepth::Bits8 ? SignatureOf("clut") : SignatureOf("wlut");
}

// None without a colour LUT, or when tables of both depths are there.
std::optional<TableDepth> CheckTagSet(const ColourSetTagTable& tags);

// Replaces each table of the other depth by one of this, which goes to the end of the directory. Values are scaled;
// grid coordinates, row levels and curve entries keep their numbers. False, with the work half done, when a coordinate
// does not fit or the directory is full.
bool ConvertTables(ColourSetTagTable& tags, TableDepth depth);

}  // namespace kova::cmm
