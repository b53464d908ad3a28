/*
 * Encodes the records whose layout is fixed and turns inks into the slots that their tags are
 * built from. Each writer opens a record, writes its fields in order and closes it, which yields
 * the padded size with the header. BeginLutRecord is the exception: it leaves the record open for
 * the caller's values, and the caller must end it.
 */
#include "halftone/engine/setup/setup_records.h"

#include "halftone/pipeline/colour/conversion_model.h"

namespace kova::halftone {
namespace {

constexpr uint32_t TAG_SCREEN_HEADER = 0x40000;
constexpr uint32_t TAG_FIRST_MATRIX = 0x40010;

// The ink of each slot from 1 on. The two blacks never meet in one ink set, and share theirs.
constexpr int32_t INK_SECOND_BLACK = 12;
// The order is part of the format, as a slot is the index here plus 1. Ink 4 has index 4 and so
// slot 5, with the tone tag 0x10005.
constexpr CodeList SLOT_INKS = {1, 2, 3, INK_SECOND_BLACK, 4, 5, 7, 11, 14, 15, 9, 13, 21, 23, 24, 25};

constexpr uint32_t SHIFT_VERTICAL = 1;
constexpr uint32_t SHIFT_HORIZONTAL = 2;

// Only the low byte of the number is stored, so callers must keep it below 256.
int32_t WriteNumberRecord(SetupWriter& out, uint32_t tag, size_t number) {
    out.BeginRecord(tag);
    out.WriteU8(static_cast<uint32_t>(number));
    return out.EndRecord();
}

}  // namespace

std::vector<InkTags> InkTags::OfInks(const CodeList& ink_codes) {
    std::vector<InkTags> tags;
    for (const int32_t ink : ink_codes.Codes()) {
        const int32_t position = SLOT_INKS.Find(ink == INK_BLACK ? INK_SECOND_BLACK : ink);
        // One ink without a slot rejects the whole list, not just that ink.
        if (position < 0) return {};
        tags.push_back(InkTags(0, position + 1));
    }
    return tags;
}

std::vector<InkTags> InkTags::OfChannels(const CodeList& channels) {
    std::vector<InkTags> tags;
    // The channel number is used as the slot unchanged: channel 2 has the tone tag 0x11002.
    for (const int32_t channel : channels.Codes()) tags.push_back(InkTags(CHANNEL_BASE, channel));
    return tags;
}

void BeginLutRecord(SetupWriter& out, uint32_t tag, int ink_count, int32_t ink_set_id, int nodes_per_axis) {
    out.BeginRecord(tag);
    out.WriteU8(ink_count);
    out.WriteU8(ink_set_id);
    out.WriteU16Le(nodes_per_axis);
    // With the version these fields fill 16 bytes, so the table's values start at payload offset
    // 16.
    out.WriteZeros(8);
}

int32_t WriteGrayLutRecord(SetupWriter& out, std::span<const uint32_t> table, int ink_count, int32_t ink_set_id) {
    BeginLutRecord(out, TAG_GRAY_LUT, ink_count, ink_set_id, GRAY_TABLE_ROWS);
    for (const uint32_t value : table) out.WriteU16Le(value);
    return out.EndRecord();
}

void WriteScreenHeaderRecord(SetupWriter& out, size_t matrix_count) {
    WriteNumberRecord(out, TAG_SCREEN_HEADER, matrix_count);
}

int32_t WriteMatrixRecord(SetupWriter& out, size_t index, const ScreenMatrix& matrix) {
    out.BeginRecord(TAG_FIRST_MATRIX + static_cast<uint32_t>(index));
    out.WriteU16Le(matrix.width);
    out.WriteU16Le(matrix.height);
    out.WriteU8(matrix.layout == ScreenLayout::RowPairs ? 1 : 0);
    // A screen element never has both shifts.
    out.WriteU8(matrix.shift_x == 0 ? SHIFT_VERTICAL : SHIFT_HORIZONTAL);
    // The byte before tells which direction this amount belongs to. A matrix without a shift is
    // written as a vertical shift of 0.
    out.WriteU16Le(matrix.shift_x == 0 ? matrix.shift_y : matrix.shift_x);
    out.WriteZeros(4);
    // The cells start at payload offset 16; a matrix of 16 cells makes a record of 8 + 16 + 32 =
    // 56 bytes.
    for (const uint16_t threshold : matrix.cells) out.WriteU16Le(threshold);
    return out.EndRecord();
}

int32_t WriteMatrixReferenceRecord(SetupWriter& out, uint32_t tag, size_t matrix_index) {
    return WriteNumberRecord(out, tag, matrix_index);
}

int32_t WriteOffsetRecord(SetupWriter& out, uint32_t tag, ScreenOffset offset) {
    out.BeginRecord(tag);
    out.WriteU16Le(offset.x);
    out.WriteU16Le(offset.y);
    return out.EndRecord();
}

}  // namespace kova::halftone
