/*
 * Opens a colour set, checks that its tables share one depth and gives access to the values of its
 * colour LUT. The depth selects the tag that Lut() looks up, so m_Tags and m_Depth have to change
 * together.
 */
#include "cmm/colourset/colour_set_document.h"

#include <utility>

namespace kova::cmm {
namespace {

std::vector<int32_t> Elements(const ColourSetTag& tag, size_t field, size_t first, size_t count) {
    std::vector<int32_t> values(count);
    for (size_t i = 0; i < count; ++i) values[i] = static_cast<int32_t>(tag.Get(field, first + i));
    return values;
}

}  // namespace

ColourSetDocument::ColourSetDocument(ColourSetTagTable tags, TableDepth depth)
    : m_Tags(std::move(tags)), m_Depth(depth) {}

std::optional<ColourSetDocument> ColourSetDocument::Parse(std::span<const uint8_t> data) {
    ColourSetTagTable tags;
    if (!tags.LoadBytes(data) || !tags.FindTag(SignatureOf("rstp"))) return std::nullopt;
    // This also proves that the LUT of this depth exists, which Lut() and SetLutTable() rely on
    // when they dereference FindTag() without a test.
    const std::optional<TableDepth> depth = CheckTagSet(tags);
    if (!depth) return std::nullopt;
    return ColourSetDocument(std::move(tags), *depth);
}

bool ColourSetDocument::ConvertTo(TableDepth depth) {
    // ConvertTables() can stop half way, so it works on a copy.
    ColourSetTagTable converted = m_Tags;
    if (!ConvertTables(converted, depth)) return false;
    m_Tags = std::move(converted);
    m_Depth = depth;
    return true;
}

std::vector<int32_t> ColourSetDocument::LutGridValues(size_t input) const {
    size_t first = 0;
    // The coordinates of all inputs lie end to end: with 3, 5 and 4 grid points, those of input 2
    // start at 3 + 5 = 8. The input must be below LutInputCount().
    for (size_t earlier = 0; earlier < input; ++earlier) first += Lut().Get(lut_field::GRID_POINTS, earlier);
    return Elements(Lut(), lut_field::GRID_VALUES, first, Lut().Get(lut_field::GRID_POINTS, input));
}

std::vector<int32_t> ColourSetDocument::LutTable() const {
    return Elements(Lut(), lut_field::NODE_VALUES, 0, Lut().FieldCount(lut_field::NODE_VALUES));
}

bool ColourSetDocument::SetLutTable(std::span<const int32_t> values) {
    ColourSetTag& lut = *m_Tags.FindTag(ColourLutSignature(m_Depth));
    if (values.size() != lut.FieldCount(lut_field::NODE_VALUES)) return false;
    for (size_t i = 0; i < values.size(); ++i) lut.Set(lut_field::NODE_VALUES, i, static_cast<uint32_t>(values[i]));
    return true;
}

}  // namespace kova::cmm
