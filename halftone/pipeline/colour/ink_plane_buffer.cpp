/*
 * Keeps the two rows of every ink, and behind them the optional attribute rows, in one flat block
 * and hands out pointers into it. The size calculation and both row getters rest on the same
 * arithmetic, so they must change together. A lookup first applies the identical-rows flag and
 * then, for inks, the disabled bits, so both must be set before pointers are fetched.
 */
#include "halftone/pipeline/colour/ink_plane_buffer.h"

#include "base/util/arithmetic.h"
#include "halftone/common/memory_pool.h"

namespace kova::halftone {
namespace {

int64_t PadWidth(int width) {
    // The added 1 secures the spare sample: width 7 gives 8, but width 8 gives 16.
    return RoundUp(int64_t{width} + 1, 8);
}

}  // namespace

InkPlaneBuffer::InkPlaneBuffer(const Layout& layout, std::span<uint8_t> band_memory)
    : m_Layout(layout), m_PaddedWidth(static_cast<int>(PadWidth(layout.width))), m_BandMemory(band_memory) {}

size_t InkPlaneBuffer::BandMemorySize(const Layout& layout) {
    if (layout.planes <= 0 || layout.planes > MAX_INK_PLANES || layout.width <= 0) return 0;
    if (layout.sample_bytes != 1 && layout.sample_bytes != 2) return 0;
    const int planes = layout.planes + (layout.has_attributes ? 1 : 0);
    // Four one-byte planes of 100 pixels with attributes take 5 * 2 * 104 = 1040 bytes. An
    // overflowing product becomes 0, which CreateInkPlaneBuffer treats as invalid.
    return CheckedProduct({planes, ROWS, PadWidth(layout.width), layout.sample_bytes}).value_or(0);
}

uint8_t* InkPlaneBuffer::InkRow(int plane, int row, int sample_bytes) const {
    if (!HasPlane(plane) || row < 0 || row >= ROWS || sample_bytes != m_Layout.sample_bytes) return nullptr;
    // Must precede the disabled check, so that row 1 of an identical pair follows the enable bit
    // of row 0.
    if (m_RowsIdentical) row = 0;
    if (m_DisabledPlanes[row][plane]) return nullptr;
    return &m_BandMemory[(plane * ROWS + row) * m_PaddedWidth * sample_bytes];
}

uint8_t* InkPlaneBuffer::GetAttributePlane(int row) const {
    if (!m_Layout.has_attributes || row < 0 || row >= ROWS) return nullptr;
    if (m_RowsIdentical) row = 0;
    return &m_BandMemory[(m_Layout.planes * ROWS * m_Layout.sample_bytes + row) * m_PaddedWidth];
}

bool InkPlaneBuffer::SetInkPlaneRange(int first, int end) {
    if (first < 0 || end < first || end > m_PaddedWidth) return false;
    m_Range = {first, end - first};
    return true;
}

void InkPlaneBuffer::SetInkRowEnables(std::span<const uint8_t* const> input_rows) {
    for (int row = 0; row < ROWS; ++row) {
        for (int plane = 0; plane < m_Layout.planes; ++plane) {
            const size_t entry = row * m_Layout.planes + plane;
            // With a single line, the entries for row 1 lie past the end and count as disabled.
            m_DisabledPlanes[row][plane] = entry >= input_rows.size() || !input_rows[entry];
        }
    }
}

bool InkPlaneBuffer::SetHalfScaleOption(int32_t value) {
    if (value != 0 && value != 1) return false;
    m_HalfScaleGammaAverage = value == 1;
    return true;
}

InkPlaneBuffer* CreateInkPlaneBuffer(const InkPlaneBuffer::Layout& layout, MemoryPool& pool) {
    const size_t size = InkPlaneBuffer::BandMemorySize(layout);
    return size == 0 ? nullptr : pool.New<InkPlaneBuffer>(layout, pool.NewArray<uint8_t>(size));
}

}  // namespace kova::halftone
