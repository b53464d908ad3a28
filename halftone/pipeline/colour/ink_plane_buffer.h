#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>

namespace kova::halftone {

class MemoryPool;

inline constexpr int MAX_INK_PLANES = 16;

// One bit per ink plane, in the LUT order of the ink set.
using PlaneMask = std::bitset<MAX_INK_PLANES>;

// The attribute byte that a host may give with every pixel.
inline constexpr uint8_t ATTRIBUTE_CLASS_MASK = 0x03;
inline constexpr uint8_t ATTRIBUTE_CLASS_GROUP_1 = 0x01;  // separated through the table of plane group 1
inline constexpr uint8_t ATTRIBUTE_DIRECT_INK = 0x04;     // the last channel indexes the DirectInkTable
inline constexpr uint8_t ATTRIBUTE_KEEP_BLANK = 0x10;     // exempt from blank clearing

constexpr int PlaneGroupOfAttribute(uint8_t attribute) {
    return (attribute & ATTRIBUTE_CLASS_MASK) == ATTRIBUTE_CLASS_GROUP_1 ? 1 : 0;
}

// Output pixels [first, first + count) of a row.
struct InkPlaneRange {
    int first = 0;
    int count = 0;
};

// One separated line pair: two rows for every ink, and optionally two rows of attribute bytes. The separation kernels
// write it and the halftone stage reads it. It lives in the engine's pool, as do its rows.
class InkPlaneBuffer {
public:
    static constexpr int ROWS = 2;

    struct Layout {
        int planes = 0;
        int width = 0;  // output pixels
        int sample_bytes = 1;
        bool has_attributes = false;
        PlaneMask channel_masks;   // planes that the pass-through kernels write as 0
        int blank_clear_ink = -1;  // plane that blank CMYK pixels leave at 0
    };

    // `band_memory` holds BandMemorySize(layout) bytes, aligned for the samples.
    InkPlaneBuffer(const Layout& layout, std::span<uint8_t> band_memory);

    // 0 for a layout that is invalid or too large.
    static size_t BandMemorySize(const Layout& layout);

    int GetInkPlaneCount() const { return m_Layout.planes; }
    int GetSampleBytes() const { return m_Layout.sample_bytes; }
    // Samples in a row: a multiple of 8 that leaves at least one spare behind the last output pixel.
    int GetPaddedWidth() const { return m_PaddedWidth; }

    // A row, indexed by output pixel; null when there is no such row, it is disabled or its samples have the other
    // size. While the rows are identical, row 1 is row 0.
    uint8_t* GetInkPlane8(int plane, int row) const { return InkRow(plane, row, sizeof(uint8_t)); }
    uint16_t* GetInkPlane16(int plane, int row) const {
        return reinterpret_cast<uint16_t*>(InkRow(plane, row, sizeof(uint16_t)));
    }
    uint8_t* GetAttributePlane(int row) const;

    // The pixels that the last kernel wrote. A range outside the row is refused.
    InkPlaneRange GetInkPlaneRange() const { return m_Range; }
    bool SetInkPlaneRange(int first, int end);

    bool AreRowsIdentical() const { return m_RowsIdentical; }
    int GetDistinctRowCount() const { return m_RowsIdentical ? 1 : ROWS; }
    void SetRowsIdentical(bool identical) { m_RowsIdentical = identical; }

    // Enables exactly the rows whose input is supplied: `input_rows` holds a pointer or null for every plane of one or
    // two lines.
    void SetInkRowEnables(std::span<const uint8_t* const> input_rows);

    bool GetChannelMask(int plane) const { return HasPlane(plane) && m_Layout.channel_masks[plane]; }
    int GetBlankClearInk() const { return m_Layout.blank_clear_ink; }

    // Whether the half-scale kernels average ink amounts instead of ink values. Only 0 and 1 are accepted.
    bool GetHalfScaleGammaAverage() const { return m_HalfScaleGammaAverage; }
    bool SetHalfScaleOption(int32_t value);

private:
    bool HasPlane(int plane) const { return plane >= 0 && plane < m_Layout.planes; }
    uint8_t* InkRow(int plane, int row, int sample_bytes) const;

    Layout m_Layout;
    int m_PaddedWidth;
    std::span<uint8_t> m_BandMemory;
    InkPlaneRange m_Range;
    std::array<PlaneMask, ROWS> m_DisabledPlanes;
    bool m_RowsIdentical = false;
    bool m_HalfScaleGammaAverage = false;
};

// Null for an invalid layout.
InkPlaneBuffer* CreateInkPlaneBuffer(const InkPlaneBuffer::Layout& layout, MemoryPool& pool);

}  // namespace kova::halftone
