// Writes a set-up product: records of a tag, a length and a padded payload, all little-endian. The records are run
// twice, once to be measured and once into a block of that size. docs/formats/setup_product.md has their layouts.
#pragma once

#include <cstdint>
#include <span>

#include "halftone/common/memory_pool.h"

namespace kova::halftone {

class SetupWriter {
public:
    // Without a block it only counts, and so it does past the block's end.
    explicit SetupWriter(std::span<uint8_t> block = {}) : m_Block(block) {}

    uint64_t Size() const { return m_Size; }
    // Counted from the start of the open record's payload, as the offsets in a record are.
    uint32_t PayloadSize() const { return static_cast<uint32_t>(m_Size - m_PayloadStart); }

    // Each keeps the low bytes of its value.
    void WriteValue(uint32_t value, int bytes) {
        StoreValue(m_Size, value, bytes);
        m_Size += static_cast<uint64_t>(bytes);
    }
    void WriteU8(uint32_t value) { WriteValue(value, 1); }
    void WriteU16Le(uint32_t value) { WriteValue(value, 2); }
    void WriteU32Le(uint32_t value) { WriteValue(value, 4); }

    // The block comes zero-filled from the pool.
    void WriteZeros(uint64_t count) { m_Size += count; }
    void PadTo(uint32_t alignment) { WriteZeros((alignment - PayloadSize() % alignment) % alignment); }

    // Offset fields stay 0 until MarkOffset points one at what is written next.
    struct OffsetTable {
        uint64_t position;
    };
    OffsetTable ReserveOffsets(size_t count);
    void MarkOffset(OffsetTable table, size_t index);

    // A payload begins with its version. EndRecord returns the size of the record with its header.
    void BeginRecord(uint32_t tag, uint32_t version = 1);
    int32_t EndRecord();

    void WriteEndRecord();

private:
    void WriteRecordHeader(uint32_t tag, uint32_t length);

    void StoreValue(uint64_t position, uint32_t value, int bytes) {
        if (position + static_cast<uint64_t>(bytes) > m_Block.size()) return;
        for (int i = 0; i < bytes; ++i)
            m_Block[static_cast<size_t>(position) + i] = static_cast<uint8_t>(value >> 8 * i);
    }

    std::span<uint8_t> m_Block;
    uint64_t m_Size = 0;
    uint64_t m_PayloadStart = 0;
};

// `write_records` takes a SetupWriter and says whether it could write them all. Empty when it could not.
template <typename WriteRecords>
std::span<const uint8_t> WriteSetupProduct(MemoryPool& pool, WriteRecords write_records) {
    SetupWriter counter;
    if (!write_records(counter)) return {};
    counter.WriteEndRecord();

    const auto block = pool.NewArray<uint8_t>(counter.Size());
    SetupWriter writer(block);
    if (!write_records(writer)) return {};
    writer.WriteEndRecord();
    return writer.Size() == counter.Size() ? block : std::span<uint8_t>();
}

}  // namespace kova::halftone
