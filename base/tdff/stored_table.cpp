#include "base/tdff/stored_table.h"

namespace kova::tdff {
namespace {

int64_t EntryOffset(int32_t index) {
    return ENTRY_COUNT_SIZE + int64_t{ENTRY_SIZE} * index;
}

}  // namespace

StoredTable::StoredTable(TdffStream& stream)
    : m_Stream(&stream), m_Position(stream.Tell()), m_Count(stream.ReadInt32()) {
    Require(m_Count >= 0 && stream.Holds(m_Position, EntryOffset(m_Count)), stream.OverrunCode());
}

StoredTable::Entry StoredTable::At(int32_t index) const {
    m_Stream->Seek(m_Position + EntryOffset(index));
    const Entry entry{m_Stream->ReadEntryHead(), m_Stream->Tell()};
    m_Stream->ReadInt32();  // reading on keeps a scan inside the file's buffer, which a seek would drop
    return entry;
}

StoredTable::Entry StoredTable::Find(int32_t id) const {
    for (int32_t index = 0; index < m_Count; ++index) {
        if (const Entry entry = At(index); entry.head.id == id) return entry;
    }
    throw TdffException(TDFF_ERR_NOTSUPPORT);
}

int64_t StoredTable::ReadOffset(const Entry& entry) const {
    m_Stream->Seek(entry.field_position);
    return m_Stream->ReadInt32();
}

int64_t StoredTable::ChildPosition(const Entry& entry) const {
    Require(entry.head.type == TdffType::Table, TDFF_ERR_PARAM);
    const int64_t offset = ReadOffset(entry);
    // A child lies behind its parent's entries, so no walk can come back to a table it has passed.
    Require(offset >= EntryOffset(m_Count) && m_Stream->Holds(m_Position + offset, ENTRY_COUNT_SIZE),
            m_Stream->OverrunCode());
    return m_Position + offset;
}

StoredTable StoredTable::Child(const Entry& entry) const {
    m_Stream->Seek(ChildPosition(entry));
    return StoredTable(*m_Stream);
}

StoredTable StoredTable::Descend(IdPath path) const {
    StoredTable table = *this;
    for (const int32_t id : path) table = table.Child(table.Find(id));
    return table;
}

int64_t StoredTable::LocateValue(const Entry& entry) const {
    const EntryHead& head = entry.head;
    if (head.count == 0) return entry.field_position;
    Require(GetTdffTypeSize(head.type) > 0, TDFF_ERR_PARAM);
    Require(head.count > 0, m_Stream->OverrunCode());
    if (head.IsInline()) return entry.field_position;

    const int64_t offset = ReadOffset(entry);
    Require(offset >= 0 && m_Stream->Holds(m_Position + offset, head.ByteSize()), m_Stream->OverrunCode());
    return m_Position + offset;
}

void StoredTable::ReadValue(const Entry& entry, void* destination) const {
    m_Stream->Seek(LocateValue(entry));
    m_Stream->ReadValue(destination, entry.head.type, entry.head.count);
}

}  // namespace kova::tdff
