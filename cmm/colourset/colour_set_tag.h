// The kinds of tag that a colour set holds. docs/formats/colour_set_document.md lists their fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cmm/colourset/colour_set_record.h"

namespace kova::cmm {

// Four characters, as they read from a little-endian word.
using ColourSetSignature = uint32_t;

constexpr ColourSetSignature SignatureOf(const char (&name)[5]) {
    ColourSetSignature signature = 0;
    for (int i = 3; i >= 0; --i) signature = signature << 8 | static_cast<uint8_t>(name[i]);
    return signature;
}

// The fields of a grid table: clut, cgry, wlut and wgry. Other tags with inputs and outputs begin alike.
namespace lut_field {
enum : size_t { SIGNATURE, INPUT_COUNT, OUTPUT_COUNT, FLAGS, GRID_POINTS, INK_CODES, GRID_VALUES, NODE_VALUES };
}

// The rest of a row table: mlut and wmlt.
namespace row_field {
enum : size_t { ROW_COUNT = lut_field::GRID_POINTS, LEVELS, VALUES };
}

// The entries of a curve: gmcn and wgcn.
inline constexpr size_t CURVE_ENTRIES_FIELD = 3;

class ColourSetTag : public ColourSetRecord {
public:
    // A new tag of the kind that the signature names; of an unknown kind only the signature is kept. The version is
    // the number in the document's header.
    ColourSetTag(ColourSetSignature signature, int32_t version);

    ColourSetSignature GetSignature() const { return Get(lut_field::SIGNATURE); }
};

}  // namespace kova::cmm
