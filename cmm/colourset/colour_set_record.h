#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/util/byte_reader.h"
#include "base/util/byte_writer.h"

namespace kova::cmm {

class ColourSetRecord;

// Works out a field's element count from the fields before it.
using CountFunction = uint64_t (*)(const ColourSetRecord& record);

struct FieldDescriptor {
    uint32_t width;  // bytes of an element
    uint32_t count;  // unless there is a function
    CountFunction count_function = nullptr;
};

// A run of fields without gaps, each an array of little-endian numbers. A record stores no length of its own: it
// follows from the counts in its earlier fields. The descriptors are constants that outlive the record.
class ColourSetRecord {
public:
    // All zeros.
    explicit ColourSetRecord(std::span<const FieldDescriptor> layout);

    // False when a field runs past the data; nothing is allocated for such a field.
    bool Read(ByteReader& in);
    void Write(ByteWriter& out) const;
    size_t GetLength() const;

    size_t FieldCount(size_t field) const;
    std::span<const uint8_t> FieldBytes(size_t field) const { return m_Fields[field]; }

    uint32_t Get(size_t field, size_t index = 0) const;
    // Keeps the low bits of the value. After changing one that others are counted by, call UpdateFieldCounts().
    void Set(size_t field, size_t index, uint32_t value);

    // Gives every field the length that its count now asks for: new elements are 0. False for one of 2 GiB or more.
    bool UpdateFieldCounts();

private:
    uint64_t WantedCount(size_t field) const;

    std::span<const FieldDescriptor> m_Layout;
    std::vector<std::vector<uint8_t>> m_Fields;
};

}  // namespace kova::cmm
