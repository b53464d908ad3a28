#pragma once

#include <memory>
#include <vector>

#include "base/tdff/stored_table.h"
#include "base/tdff/table.h"
#include "base/tdff/value.h"

namespace kova::tdff {

// An editable table that owns its values and, through them, the whole tree below it. Values that it hands out stay
// its own, and a handle is valid while its child table exists.
class TdffMemoryTable final : public TdffTable {
public:
    // Merges: an entry whose identifier is held already replaces that value's data, and must be of its type. A failure
    // keeps what was read before it.
    TdffResult Read(TdffStream& stream) override;
    TdffResult Write(TdffStream& stream) const override;
    TdffResult GetSize(int32_t& size) const override;
    void Clear() override { m_Values.clear(); }

    TdffResult GetValue(IdPath path, TdffType& type, int32_t& count, void* buffer, int32_t capacity,
                        TableHandle start) override;
    TdffResult GetEntry(IdPath table, int32_t index, EntryHead& entry, TableHandle start) override;
    TdffResult GetCount(IdPath table, int32_t& count, TableHandle start) override;
    TdffResult FindTable(IdPath table, TableHandle& handle) override;
    TdffResult FindValue(IdPath path, TdffValue*& value, TableHandle start) override;
    TdffResult GetValueAt(int32_t index, TdffValue*& value);

    // Both make the child tables on their way; these stay only when the whole call succeeds.
    TdffResult SetValue(IdPath path, TdffType type, int32_t count, const void* data) override;
    TdffResult PutValue(IdPath table, const TdffValue& value) override;

    TdffResult RemoveValue(IdPath path) override;
    // The value at `from` ends up at `to`.
    TdffResult MoveValue(IdPath table, int32_t from, int32_t to) override;
    // Stable, by identifier; child tables keep their order.
    TdffResult Sort(IdPath table, bool descending) override;

private:
    using ValueList = std::vector<std::unique_ptr<TdffValue>>;

    ValueList::iterator Position(int32_t id);
    ValueList::iterator ExistingPosition(int32_t id);
    TdffMemoryTable& Descend(IdPath table, TableHandle start = ROOT_TABLE);
    TdffValue& ValueAt(IdPath path, TableHandle start = ROOT_TABLE);

    // Calls edit(value) on the value with that identifier, or on a new one that is appended if the edit succeeds.
    template <typename Edit>
    void EditValue(int32_t id, TdffType type, Edit&& edit);
    void Store(IdPath table, const EntryHead& head, const void* data);

    void Merge(const StoredTable& stored, ReadBudget& budget, int levels_left, TdffResult overrun);
    int64_t ByteSize() const;

    ValueList m_Values;
};

}  // namespace kova::tdff
