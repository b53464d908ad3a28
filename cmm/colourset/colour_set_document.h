#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cmm/colourset/table_depth.h"

namespace kova::cmm {

// A colour set whose tags fit together, opened so that its colour LUT can be rewritten. The other tags are carried
// along. Nothing but std::bad_alloc is thrown.
class ColourSetDocument {
public:
    // None for bytes that are damaged, mix 8-bit and 16-bit tables, or lack the colour LUT or the rstp tag.
    static std::optional<ColourSetDocument> Parse(std::span<const uint8_t> data);

    std::vector<uint8_t> Write() const { return m_Tags.ToBytes(); }

    TableDepth Depth() const { return m_Depth; }
    // A failure leaves the document as it was.
    bool ConvertTo(TableDepth depth);

    size_t LutInputCount() const { return Lut().Get(lut_field::INPUT_COUNT); }
    size_t LutOutputCount() const { return Lut().Get(lut_field::OUTPUT_COUNT); }
    // One for each output.
    std::span<const uint8_t> LutInkCodes() const { return Lut().FieldBytes(lut_field::INK_CODES); }
    // The coordinates of the grid points along one of the inputs.
    std::vector<int32_t> LutGridValues(size_t input) const;

    // The outputs of each node in turn; the last input varies fastest.
    std::vector<int32_t> LutTable() const;
    // Keeps the low 8 or 16 bits of each value. False unless there are as many as LutTable() gives.
    bool SetLutTable(std::span<const int32_t> values);

private:
    ColourSetDocument(ColourSetTagTable tags, TableDepth depth);

    const ColourSetTag& Lut() const { return *m_Tags.FindTag(ColourLutSignature(m_Depth)); }

    ColourSetTagTable m_Tags;
    TableDepth m_Depth;
};

}  // namespace kova::cmm
