/*
 * Keeps a record as one byte array for each field and turns bytes into numbers only on access. A
 * field's count may be a function that reads earlier fields, so reading and resizing both go
 * through the fields in layout order.
 */
#include "cmm/colourset/colour_set_record.h"

#include "base/util/arithmetic.h"

namespace kova::cmm {

ColourSetRecord::ColourSetRecord(std::span<const FieldDescriptor> layout) : m_Layout(layout), m_Fields(layout.size()) {
    UpdateFieldCounts();
}

uint64_t ColourSetRecord::WantedCount(size_t field) const {
    const FieldDescriptor& descriptor = m_Layout[field];
    return descriptor.count_function ? descriptor.count_function(*this) : descriptor.count;
}

// Each field is filled before the next one's count is worked out. After a failure the earlier
// fields hold new data and the rest are as they were.
bool ColourSetRecord::Read(ByteReader& in) {
    for (size_t field = 0; field < m_Fields.size(); ++field) {
        const auto bytes = in.Take(WantedCount(field), m_Layout[field].width);
        if (!in.Ok()) return false;
        m_Fields[field].assign(bytes.begin(), bytes.end());
    }
    return true;
}

void ColourSetRecord::Write(ByteWriter& out) const {
    for (const std::vector<uint8_t>& field : m_Fields) out.Bytes(field);
}

size_t ColourSetRecord::GetLength() const {
    size_t length = 0;
    for (const std::vector<uint8_t>& field : m_Fields) length += field.size();
    return length;
}

size_t ColourSetRecord::FieldCount(size_t field) const {
    return m_Fields[field].size() / m_Layout[field].width;
}

uint32_t ColourSetRecord::Get(size_t field, size_t index) const {
    const size_t width = m_Layout[field].width;
    uint32_t value = 0;
    // The lowest byte comes first: a 2-byte element stored as 34 12 reads as 0x1234.
    for (size_t byte = 0; byte < width; ++byte) value |= uint32_t{m_Fields[field][index * width + byte]} << 8 * byte;
    return value;
}

void ColourSetRecord::Set(size_t field, size_t index, uint32_t value) {
    const size_t width = m_Layout[field].width;
    for (size_t byte = 0; byte < width; ++byte)
        m_Fields[field][index * width + byte] = static_cast<uint8_t>(value >> 8 * byte);
}

// Bytes that remain keep their positions, so values are not rearranged to suit a new shape. On
// false, the fields before the failing one have already been resized.
bool ColourSetRecord::UpdateFieldCounts() {
    for (size_t field = 0; field < m_Fields.size(); ++field) {
        const auto bytes = CheckedProduct({static_cast<int64_t>(WantedCount(field)), m_Layout[field].width});
        if (!bytes) return false;
        m_Fields[field].resize(*bytes);
    }
    return true;
}

}  // namespace kova::cmm
