#include "microweave/tavi/core/raster_buffer.h"

#include <algorithm>

namespace kova::microweave {
namespace {

const RasterBuffer::Shape& Checked(const RasterBuffer::Shape& shape) {
    RequireSoundResource(shape.ring_size >= 1);
    return shape;
}

// With room for the largest left offset within a group.
int32_t LineStride(int32_t line_bytes, const PlaneLayout& layout) {
    const int64_t stride = (int64_t{line_bytes} + layout.GroupBytes() + layout.phases - 2) / layout.phases + 2;
    Require(stride < INT32_MAX, ERR_NO_MEMORY_RING);
    return static_cast<int32_t>(stride);
}

}  // namespace

RasterBuffer::RasterBuffer(const TaviEnvironment& environment, const BufferParams& params, const Shape& shape)
    : m_Environment(environment),
      m_Layout(params),
      m_Shape(Checked(shape)),
      m_Stride(LineStride(shape.line_bytes, m_Layout)),
      m_Packer(environment, m_Layout),
      m_Bytes(environment, {shape.ring_size, shape.rows, shape.sub_rows, m_Layout.planes, MaxWidth()},
              ERR_NO_MEMORY_RING),
      m_Blanks(environment, {shape.ring_size, LineCount(), m_Layout.planes}, ERR_NO_MEMORY_RING_BLANKS),
      m_Present(environment, {shape.ring_size, LineCount()}, ERR_NO_MEMORY_RING_PRESENCE) {}

int32_t RasterBuffer::StartPage(int32_t left_offset) {
    const int32_t dots_per_byte = 8 / m_Layout.bits;
    const int32_t rest = left_offset % (m_Layout.GroupBytes() * dots_per_byte);
    m_HorizontalStart = left_offset - rest;
    m_ByteOffset = rest / dots_per_byte;
    m_Shift = rest % dots_per_byte;
    m_Packer.SetShift(m_Shift);
    m_RastersStored = 0;
    return m_Shift;
}

size_t RasterBuffer::LineIndex(int64_t raster, int32_t line) const {
    return static_cast<size_t>(raster % m_Shape.ring_size * LineCount() + line);
}

size_t RasterBuffer::PlaneIndex(size_t line_index, int32_t plane) const {
    return line_index * static_cast<size_t>(m_Layout.planes) + static_cast<size_t>(plane);
}

uint8_t* RasterBuffer::PlaneStart(size_t plane_index) const {
    return &m_Bytes[plane_index * static_cast<size_t>(MaxWidth())];
}

bool RasterBuffer::StoreRaster(std::span<const uint8_t* const> lines) {
    const size_t first_index = LineIndex(m_RastersStored++, 0);
    const int32_t size = m_Shape.line_bytes;
    bool has_data = false;
    for (size_t i = 0; i < static_cast<size_t>(LineCount()); ++i) {
        const uint8_t* const line = i < lines.size() ? lines[i] : nullptr;
        const bool present = line && m_Environment.count_leading_zero_bytes(line, size) < size;
        m_Present[first_index + i] = present;
        has_data |= present;
        for (int32_t plane = 0; present && plane < m_Layout.planes; ++plane)
            StorePlane({line, static_cast<size_t>(size)}, first_index + i, plane);
    }
    return has_data;
}

void RasterBuffer::StorePlane(std::span<const uint8_t> line, size_t line_index, int32_t plane) {
    const size_t index = PlaneIndex(line_index, plane);
    uint8_t* const start = PlaneStart(index);
    const auto start_byte = static_cast<size_t>(m_ByteOffset / m_Layout.phases);
    uint8_t* const end = m_Packer.Pack(line, m_ByteOffset % m_Layout.phases, plane, start + start_byte);
    // An earlier page may have had another left offset.
    m_Environment.fill(start, 0, start_byte);
    m_Environment.fill(end, 0, static_cast<size_t>(start + m_Stride - end));
    m_Blanks[index] = {m_Environment.count_leading_zero_bytes(start, m_Stride),
                       m_Environment.count_trailing_zero_bytes(start, m_Stride)};
}

std::optional<RasterBuffer::Line> RasterBuffer::GetRow(int64_t raster, int32_t row, int32_t sub_row,
                                                       int32_t plane) const {
    if (row >= m_Shape.rows || sub_row < 0 || sub_row >= m_Shape.sub_rows) return std::nullopt;
    RequireSoundResource(plane >= 0 && plane < m_Layout.planes);
    RequireSoundResource(raster < m_RastersStored &&
                         raster >= std::max<int64_t>(m_RastersStored - m_Shape.ring_size, 0));
    const size_t line_index = LineIndex(raster, sub_row * m_Shape.rows + row);
    const size_t index = PlaneIndex(line_index, plane);
    if (!m_Present[line_index] || m_Blanks[index].left == m_Stride) return std::nullopt;
    return Line{PlaneStart(index), m_Blanks[index]};
}

RasterBuffer::Extent RasterBuffer::GetExtent(Blanks least) const {
    const int32_t offset = least.left - least.left % (m_Layout.GroupBytes() / m_Layout.phases);
    const int32_t width = (m_Shift != 0 ? 1 : 0) + m_Stride - offset - least.right;
    return {offset, RoundUp(width, 2), m_HorizontalStart + int64_t{offset} * m_Layout.phases * 8 / m_Layout.bits};
}

}  // namespace kova::microweave
