// The tags of a set-up product, and the records that both builds write alike. A writer returns its record's size.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "halftone/common/ink_set_list.h"
#include "halftone/engine/setup/setup_writer.h"
#include "halftone/pipeline/stage/screen_matrix.h"

namespace kova::halftone {

inline constexpr uint32_t TAG_RGB_LUT = 0x10;  // plus the plane group
inline constexpr uint32_t TAG_GRAY_LUT = 0x20;
inline constexpr uint32_t TAG_CMYK_LUT = 0x30;
inline constexpr uint32_t TAG_PLANE_RGB_LUTS = 0x1010;
inline constexpr uint32_t TAG_PLANE_CMYK_LUTS = 0x1030;
inline constexpr uint32_t TAG_GRID_NODES = 0x20001;
inline constexpr uint32_t TAG_DENSE_COORDINATES = 0x30001;
inline constexpr uint32_t TAG_RESOURCE_COORDINATES = 0x30002;

// The place of an ink in the tags of its tone, matrix-reference and offset records.
class InkTags {
public:
    // Empty when the format has no slot for one of the inks.
    static std::vector<InkTags> OfInks(const CodeList& ink_codes);
    // The numbered channels of a direct ink set have tags of their own.
    static std::vector<InkTags> OfChannels(const CodeList& channels);

    uint32_t Tone() const { return TONE + m_Base + m_Slot; }
    uint32_t MatrixReference(uint32_t screen_row) const {
        return MATRIX_REFERENCE + m_Base + ROWS_PER_SLOT * m_Slot + screen_row;
    }
    uint32_t Offset() const { return OFFSET + m_Base + m_Slot; }

private:
    static constexpr uint32_t TONE = 0x10000;
    static constexpr uint32_t MATRIX_REFERENCE = 0x40100;
    static constexpr uint32_t OFFSET = 0x50000;
    static constexpr uint32_t CHANNEL_BASE = 0x1000;
    static constexpr uint32_t ROWS_PER_SLOT = 16;

    InkTags(uint32_t base, uint32_t slot) : m_Base(base), m_Slot(slot) {}

    uint32_t m_Base;
    uint32_t m_Slot;
};

// Opens the record of one colour table; its values follow.
void BeginLutRecord(SetupWriter& out, uint32_t tag, int ink_count, int32_t ink_set_id, int nodes_per_axis);
int32_t WriteGrayLutRecord(SetupWriter& out, std::span<const uint32_t> table, int ink_count, int32_t ink_set_id);

void WriteScreenHeaderRecord(SetupWriter& out, size_t matrix_count);
// The matrix has neither a bias nor extension columns.
int32_t WriteMatrixRecord(SetupWriter& out, size_t index, const ScreenMatrix& matrix);
int32_t WriteMatrixReferenceRecord(SetupWriter& out, uint32_t tag, size_t matrix_index);
int32_t WriteOffsetRecord(SetupWriter& out, uint32_t tag, ScreenOffset offset);

}  // namespace kova::halftone
