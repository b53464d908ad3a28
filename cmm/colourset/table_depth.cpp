/*
 * Finds out which depth a colour set's tables have and converts a set to the other depth.
 * TABLE_PAIRS ties the two signatures of a table to the function that converts it, and both the
 * check and the conversion walk this list. A conversion fills a newly created tag from the old
 * one, adds it and then removes the old one.
 */
#include "cmm/colourset/table_depth.h"

#include <algorithm>
#include <utility>

namespace kova::cmm {
namespace {

constexpr uint32_t BYTE_MAX = 255;
// 255 * 257 = 65535, so the ends of the byte range map onto the ends of the word range.
constexpr uint32_t BYTE_TO_WORD = 257;

// Copies the fields that give a table its shape, which are all those before its coordinates.
bool CopyShape(const ColourSetTag& from, ColourSetTag& to, size_t coordinates) {
    for (size_t field = lut_field::INPUT_COUNT; field < coordinates; ++field) {
        for (size_t i = 0; i < from.FieldCount(field); ++i) to.Set(field, i, from.Get(field, i));
        // The next field's length may depend on this one, so it is brought up to date before Set()
        // writes there. The last pass also sizes the coordinates and values.
        if (!to.UpdateFieldCounts()) return false;
    }
    return true;
}

template <size_t Coordinates, size_t Values>
bool ConvertTable(const ColourSetTag& from, ColourSetTag& to, TableDepth depth) {
    if (!CopyShape(from, to, Coordinates)) return false;
    for (size_t i = 0; i < from.FieldCount(Coordinates); ++i) {
        // This matters only on the way to 8 bits, where Set() would cut the number to its low
        // byte.
        if (from.Get(Coordinates, i) > BYTE_MAX) return false;
        to.Set(Coordinates, i, from.Get(Coordinates, i));
    }
    // Narrowing rounds to the nearest byte: 128 gives 256 / 257 = 0, 129 gives 1, and 25700 gives
    // 100 again.
    for (size_t i = 0; i < from.FieldCount(Values); ++i) {
        const uint32_t value = from.Get(Values, i);
        to.Set(Values, i,
               depth == TableDepth::Bits16 ? value * BYTE_TO_WORD : (value + BYTE_TO_WORD / 2) / BYTE_TO_WORD);
    }
    return true;
}

constexpr auto ConvertGridTable = ConvertTable<lut_field::GRID_VALUES, lut_field::NODE_VALUES>;
constexpr auto ConvertRowTable = ConvertTable<row_field::LEVELS, row_field::VALUES>;

bool ConvertColourLut(const ColourSetTag& from, ColourSetTag& to, TableDepth depth) {
    const uint32_t inputs = from.Get(lut_field::INPUT_COUNT);
    return (inputs == 3 || inputs == 4) && ConvertGridTable(from, to, depth);
}

// Only the entries that both forms have.
bool ConvertCurve(const ColourSetTag& from, ColourSetTag& to, TableDepth) {
    const size_t entries = std::min(from.FieldCount(CURVE_ENTRIES_FIELD), to.FieldCount(CURVE_ENTRIES_FIELD));
    for (size_t i = 0; i < entries; ++i) to.Set(CURVE_ENTRIES_FIELD, i, from.Get(CURVE_ENTRIES_FIELD, i));
    return true;
}

struct TablePair {
    ColourSetSignature narrow;
    ColourSetSignature wide;
    bool (*convert)(const ColourSetTag& from, ColourSetTag& to, TableDepth depth);

    ColourSetSignature Of(TableDepth depth) const { return depth == TableDepth::Bits8 ? narrow : wide; }
    ColourSetSignature OtherThan(TableDepth depth) const { return depth == TableDepth::Bits8 ? wide : narrow; }
};

constexpr TablePair TABLE_PAIRS[] = {
    {ColourLutSignature(TableDepth::Bits8), ColourLutSignature(TableDepth::Bits16), ConvertColourLut},
    {SignatureOf("mlut"), SignatureOf("wmlt"), ConvertRowTable},
    {SignatureOf("cgry"), SignatureOf("wgry"), ConvertGridTable},
    {SignatureOf("gmcn"), SignatureOf("wgcn"), ConvertCurve},
};

}  // namespace

// A depth fits if its colour LUT is there and no table of the other depth is: wlut next to mlut
// fits neither.
std::optional<TableDepth> CheckTagSet(const ColourSetTagTable& tags) {
    for (const TableDepth depth : {TableDepth::Bits8, TableDepth::Bits16}) {
        const auto has_other = [&](const TablePair& pair) { return tags.FindTag(pair.OtherThan(depth)) != nullptr; };
        if (tags.FindTag(ColourLutSignature(depth)) && std::ranges::none_of(TABLE_PAIRS, has_other)) return depth;
    }
    return std::nullopt;
}

bool ConvertTables(ColourSetTagTable& tags, TableDepth depth) {
    for (const TablePair& pair : TABLE_PAIRS) {
        // This points into the table, so it must not be used after AddTag(), which may move the
        // entries.
        const ColourSetTag* source = tags.FindTag(pair.OtherThan(depth));
        if (!source) continue;
        ColourSetTag converted = tags.CreateColourSetTag(pair.Of(depth));
        if (!pair.convert(*source, converted, depth) || !tags.AddTag(std::move(converted))) return false;
        // The old tag goes only after the new one is in, so a signature not yet listed needs a
        // free entry: with 64 entries AddTag() gives null.
        tags.RemoveTag(pair.OtherThan(depth));
    }
    return CheckTagSet(tags) == depth;
}

}  // namespace kova::cmm
