#include "base/tdff/file_table.h"

#include "base/tdff/stored_table.h"

namespace kova::tdff {
namespace {

void SeekToStart(TdffStream& stream, TableHandle start) {
    stream.Seek(MARK_POSITION);
    stream.ReadByteOrderMark();
    if (start != ROOT_TABLE) return stream.Seek(static_cast<int64_t>(start));
    stream.Seek(ROOT_OFFSET_POSITION);
    stream.Seek(stream.ReadInt32());
}

// A list of entries that the source cuts off is an overrun, also for a lookup: taken as missing, what it seeks would
// send the print-mode readers on to the values of a group or a base print mode, or to no overrides at all.
StoredTable TableAt(TdffStream& stream, IdPath path) {
    return StoredTable(stream).Descend(path);
}

// The values of the table at the stream's position.
void CollectValues(TdffStream& stream, TdffValueList& values) {
    const StoredTable table = TableAt(stream, {});
    ReadBudget budget(stream);
    values.resize(table.Count());
    for (int32_t index = 0; index < table.Count(); ++index) {
        const StoredTable::Entry entry = table.At(index);
        table.LocateValue(entry);
        budget.Spend(entry.head);
        Check(values[index].Init(entry.head));
        table.ReadValue(entry, values[index].data.data());
    }
}

}  // namespace

TdffResult TdffFileTable::Open(const char* path) {
    if (!path) return TDFF_ERR_PARAM;
    Clear();
    return Attempt([&] { m_Path = path; });
}

TdffResult TdffFileTable::OpenMemory(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return TDFF_ERR_PARAM;
    return Attempt([&] { m_Copy.assign(bytes.begin(), bytes.end()); });
}

template <typename Walk>
TdffResult TdffFileTable::Query(TableHandle start, Walk&& walk) const {
    const auto run = [&](TdffStream&& stream) {
        SeekToStart(stream, start);
        return walk(stream);
    };
    return Attempt([&] {
        if (!m_Copy.empty()) return run(TdffMemoryStream(std::span(m_Copy), FileImage{}));
        Require(!m_Path.empty(), TDFF_ERR_PARAM);
        return run(TdffFileStream(m_Path.c_str(), FileMode::ReadBinary, TDFF_ERR_UNKNOWN));
    });
}

TdffResult TdffFileTable::GetValue(IdPath path, TdffType& type, int32_t& count, void* buffer, int32_t capacity,
                                   TableHandle start) {
    type = TdffType::None;
    count = 0;
    if (path.Empty()) return TDFF_ERR_PARAM;
    return Query(start, [&](TdffStream& stream) {
        const StoredTable table = TableAt(stream, path.WithoutLast());
        const StoredTable::Entry entry = table.Find(path.Last());
        table.LocateValue(entry);
        type = entry.head.type;
        count = entry.head.count;
        if (count == 0) return TDFF_OK;
        if (!buffer || capacity < count) return TDFF_ERR_INSUFFICENT_BUFFER;
        table.ReadValue(entry, buffer);
        return TDFF_OK;
    });
}

TdffResult TdffFileTable::GetEntry(IdPath table, int32_t index, EntryHead& entry, TableHandle start) {
    return Query(start, [&](TdffStream& stream) {
        const StoredTable stored = TableAt(stream, table);
        Require(index >= 0 && index < stored.Count(), TDFF_ERR_NOTSUPPORT);
        entry = stored.At(index).head;
    });
}

TdffResult TdffFileTable::GetCount(IdPath table, int32_t& count, TableHandle start) {
    return Query(start, [&](TdffStream& stream) { count = TableAt(stream, table).Count(); });
}

TdffResult TdffFileTable::FindTable(IdPath table, TableHandle& handle) {
    if (table.Empty()) return TDFF_ERR_PARAM;
    return Query(ROOT_TABLE, [&](TdffStream& stream) {
        const StoredTable parent = TableAt(stream, table.WithoutLast());
        handle = static_cast<TableHandle>(parent.ChildPosition(parent.Find(table.Last())));
    });
}

TdffResult TdffFileTable::GetValues(IdPath table, TdffValueList& values, TableHandle start) {
    return Query(start, [&](TdffStream& stream) {
        if (!table.Empty()) {
            const StoredTable parent = TableAt(stream, table.WithoutLast());
            stream.Seek(parent.ChildPosition(parent.Find(table.Last())));
        }
        CollectValues(stream, values);
    });
}

TdffResult TdffFileTable::GetValuesAt(int32_t index, TdffValueList& values, TableHandle start) {
    return Query(start, [&](TdffStream& stream) {
        const StoredTable parent = TableAt(stream, {});
        Require(index >= 0 && index < parent.Count(), TDFF_ERR_PARAM);
        stream.Seek(parent.ChildPosition(parent.At(index)));
        CollectValues(stream, values);
    });
}

}  // namespace kova::tdff
