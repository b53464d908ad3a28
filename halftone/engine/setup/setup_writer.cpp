/*
 * Patches the fields whose values are known only after later data is written: lengths and offsets
 * are first left as 0 and then stored at their remembered position.
 */
#include "halftone/engine/setup/setup_writer.h"

namespace kova::halftone {
namespace {

constexpr uint32_t WORD_SIZE = 4;
constexpr uint32_t RECORD_HEADER_SIZE = 2 * WORD_SIZE;

}  // namespace

SetupWriter::OffsetTable SetupWriter::ReserveOffsets(size_t count) {
    const OffsetTable table{m_Size};
    WriteZeros(count * WORD_SIZE);
    return table;
}

// The offset counts from the open record's payload, so this must run before the next BeginRecord.
void SetupWriter::MarkOffset(OffsetTable table, size_t index) {
    StoreValue(table.position + index * WORD_SIZE, PayloadSize(), WORD_SIZE);
}

void SetupWriter::WriteRecordHeader(uint32_t tag, uint32_t length) {
    WriteU32Le(tag);
    WriteU32Le(length);
}

void SetupWriter::BeginRecord(uint32_t tag, uint32_t version) {
    WriteRecordHeader(tag, 0);  // EndRecord knows the length
    m_PayloadStart = m_Size;
    WriteU32Le(version);
}

int32_t SetupWriter::EndRecord() {
    PadTo(WORD_SIZE);
    // The length counts the padding but not the header: 5 payload bytes are padded to 8, stored as
    // 8 and returned as 16.
    StoreValue(m_PayloadStart - WORD_SIZE, PayloadSize(), WORD_SIZE);
    return static_cast<int32_t>(RECORD_HEADER_SIZE + PayloadSize());
}

void SetupWriter::WriteEndRecord() {
    WriteRecordHeader(0, 0);
}

}  // namespace kova::halftone
