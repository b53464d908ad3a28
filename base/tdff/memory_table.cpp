#include "base/tdff/memory_table.h"

#include <algorithm>
#include <utility>

namespace kova::tdff {
namespace {

constexpr int MAX_LEVELS = 256;

int32_t IdOf(const std::unique_ptr<TdffValue>& value) {
    return value->GetId();
}

}  // namespace

TdffMemoryTable::ValueList::iterator TdffMemoryTable::Position(int32_t id) {
    return std::ranges::find(m_Values, id, IdOf);
}

TdffMemoryTable::ValueList::iterator TdffMemoryTable::ExistingPosition(int32_t id) {
    const auto position = Position(id);
    Require(position != m_Values.end(), TDFF_ERR_NOTSUPPORT);
    return position;
}

TdffMemoryTable& TdffMemoryTable::Descend(IdPath table, TableHandle start) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): one handle type serves file positions and child tables.
    TdffMemoryTable* current = start == ROOT_TABLE ? this : reinterpret_cast<TdffMemoryTable*>(start);
    for (const int32_t id : table) current = &(*current->ExistingPosition(id))->Table();
    return *current;
}

TdffValue& TdffMemoryTable::ValueAt(IdPath path, TableHandle start) {
    Require(!path.Empty(), TDFF_ERR_PARAM);
    return **Descend(path.WithoutLast(), start).ExistingPosition(path.Last());
}

template <typename Edit>
void TdffMemoryTable::EditValue(int32_t id, TdffType type, Edit&& edit) {
    if (const auto position = Position(id); position != m_Values.end()) {
        Require((*position)->GetType() == type, TDFF_ERR_PARAM);
        return edit(**position);
    }
    auto value = std::make_unique<TdffValue>(id, type);
    edit(*value);
    m_Values.push_back(std::move(value));
}

void TdffMemoryTable::Store(IdPath table, const EntryHead& head, const void* data) {
    if (table.Empty()) {
        EditValue(head.id, head.type, [&](TdffValue& value) { Check(value.SetData(data, head.count)); });
    } else {
        EditValue(table.First(), TdffType::Table,
                  [&](TdffValue& child) { child.Table().Store(table.WithoutFirst(), head, data); });
    }
}

void TdffMemoryTable::Merge(const StoredTable& stored, ReadBudget& budget, int levels_left, TdffResult overrun) {
    Require(levels_left > 0, overrun);
    for (int32_t index = 0; index < stored.Count(); ++index) {
        const StoredTable::Entry entry = stored.At(index);
        EditValue(entry.head.id, entry.head.type, [&](TdffValue& value) {
            if (value.IsTable()) {
                budget.Spend(ENTRY_COUNT_SIZE);
                return value.Table().Merge(stored.Child(entry), budget, levels_left - 1, overrun);
            }
            stored.LocateValue(entry);
            budget.Spend(entry.head);
            if (entry.head.count == 0) return;
            std::vector<uint8_t> elements(static_cast<size_t>(entry.head.ByteSize()));
            stored.ReadValue(entry, elements.data());
            Check(value.SetData(elements.data(), entry.head.count));
        });
    }
}

TdffResult TdffMemoryTable::Read(TdffStream& stream) {
    return Attempt([&] {
        ReadBudget budget(stream);
        Merge(StoredTable(stream), budget, MAX_LEVELS, stream.OverrunCode());
    });
}

int64_t TdffMemoryTable::ByteSize() const {
    int64_t size = ENTRY_COUNT_SIZE + ENTRY_SIZE * static_cast<int64_t>(m_Values.size());
    for (const auto& value : m_Values) {
        if (value->IsTable()) {
            size += value->Table().ByteSize();
        } else if (const EntryHead head = value->Head(); !head.IsInline()) {
            size += head.ByteSize();
        }
    }
    return size;
}

TdffResult TdffMemoryTable::GetSize(int32_t& size) const {
    const int64_t bytes = ByteSize();
    if (bytes > INT32_MAX - HEADER_SIZE) return TDFF_ERR_UNKNOWN;
    size = static_cast<int32_t>(bytes);
    return TDFF_OK;
}

TdffResult TdffMemoryTable::Write(TdffStream& stream) const {
    return Attempt([&] {
        int32_t size = 0;
        Check(GetSize(size));
        const auto count = static_cast<int64_t>(m_Values.size());
        stream.WriteInt32(count);

        int64_t offset = ENTRY_COUNT_SIZE + ENTRY_SIZE * count;
        for (const auto& value : m_Values) {
            const EntryHead head = value->Head();
            stream.WriteEntryHead(head);
            if (head.IsInline()) {
                stream.WriteValue(value->Elements().data(), head.type, head.count);
                stream.WriteZeros(VALUE_FIELD_SIZE - head.ByteSize());
            } else {
                stream.WriteInt32(std::exchange(offset, offset + head.ByteSize()));
            }
        }
        for (const auto& value : m_Values) {
            if (value->IsTable()) {
                Check(value->Table().Write(stream));
            } else if (const EntryHead head = value->Head(); !head.IsInline()) {
                stream.WriteValue(value->Elements().data(), head.type, head.count);
            }
        }
    });
}

TdffResult TdffMemoryTable::GetValue(IdPath path, TdffType& type, int32_t& count, void* buffer, int32_t capacity,
                                     TableHandle start) {
    type = TdffType::None;
    count = 0;
    return Attempt([&] {
        const TdffValue& value = ValueAt(path, start);
        type = value.GetType();
        count = value.GetCount();
        if (count == 0) return TDFF_OK;
        return buffer ? value.GetData(buffer, capacity) : TDFF_ERR_INSUFFICENT_BUFFER;
    });
}

TdffResult TdffMemoryTable::GetEntry(IdPath table, int32_t index, EntryHead& entry, TableHandle start) {
    return Attempt([&] {
        TdffValue* value = nullptr;
        const TdffResult code = Descend(table, start).GetValueAt(index, value);
        if (value) entry = value->Head();
        return code;
    });
}

TdffResult TdffMemoryTable::GetCount(IdPath table, int32_t& count, TableHandle start) {
    return Attempt([&] { count = static_cast<int32_t>(Descend(table, start).m_Values.size()); });
}

TdffResult TdffMemoryTable::FindTable(IdPath table, TableHandle& handle) {
    return Attempt([&] { handle = reinterpret_cast<TableHandle>(&ValueAt(table).Table()); });
}

TdffResult TdffMemoryTable::FindValue(IdPath path, TdffValue*& value, TableHandle start) {
    return Attempt([&] { value = &ValueAt(path, start); });
}

TdffResult TdffMemoryTable::GetValueAt(int32_t index, TdffValue*& value) {
    if (index < 0 || index >= std::ssize(m_Values)) return TDFF_ERR_NOTSUPPORT;
    value = m_Values[index].get();
    return TDFF_OK;
}

TdffResult TdffMemoryTable::SetValue(IdPath path, TdffType type, int32_t count, const void* data) {
    if (path.Empty() || (count > 0 && !data)) return TDFF_ERR_PARAM;
    return Attempt([&] {
        // No value can be made of an unknown type; one that is there already differs from it.
        if (GetTdffTypeSize(type) == 0) {
            return Attempt([&] { ValueAt(path); }) == TDFF_ERR_NOTSUPPORT ? TDFF_ERR_UNKNOWN : TDFF_ERR_PARAM;
        }
        Store(path.WithoutLast(), {path.Last(), type, count}, data);
        return TDFF_OK;
    });
}

TdffResult TdffMemoryTable::PutValue(IdPath table, const TdffValue& value) {
    return Attempt([&] {
        TdffValueBuffer copy;
        const EntryHead head = value.Head();
        Check(copy.Init(head));
        Check(value.GetData(copy.data.data(), head.count));
        Store(table, head, copy.data.empty() ? nullptr : copy.data.data());
    });
}

TdffResult TdffMemoryTable::RemoveValue(IdPath path) {
    if (path.Empty()) return TDFF_ERR_PARAM;
    return Attempt([&] {
        TdffMemoryTable& parent = Descend(path.WithoutLast());
        parent.m_Values.erase(parent.ExistingPosition(path.Last()));
    });
}

TdffResult TdffMemoryTable::MoveValue(IdPath table, int32_t from, int32_t to) {
    return Attempt([&] {
        ValueList& values = Descend(table).m_Values;
        Require(to >= 0 && to < std::ssize(values), TDFF_ERR_PARAM);
        Require(from >= 0 && from < std::ssize(values), TDFF_ERR_UNKNOWN);
        auto value = std::move(values[from]);
        values.erase(values.begin() + from);
        values.insert(values.begin() + to, std::move(value));
    });
}

TdffResult TdffMemoryTable::Sort(IdPath table, bool descending) {
    return Attempt([&] {
        const auto comes_first = [descending](int32_t a, int32_t b) { return descending ? a > b : a < b; };
        std::ranges::stable_sort(Descend(table).m_Values, comes_first, IdOf);
    });
}

}  // namespace kova::tdff
