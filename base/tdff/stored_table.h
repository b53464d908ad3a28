#pragma once

#include <cstdint>

#include "base/tdff/stream.h"

namespace kova::tdff {

// Bounds the work of reading many values. In a sound container no two entries share bytes, so all that is read fits
// into the source; entries that point at the same bytes could otherwise multiply a small file without limit.
class ReadBudget {
public:
    ReadBudget() = default;
    explicit ReadBudget(const TdffStream& source) : m_Left(source.Size()), m_Failure(source.OverrunCode()) {}

    // Pays for one entry and `data_size` bytes behind it.
    void Spend(int64_t data_size) {
        m_Left -= ENTRY_SIZE + data_size;
        Require(m_Left >= 0, m_Failure);
    }
    void Spend(const EntryHead& head) { Spend(head.IsInline() ? 0 : head.ByteSize()); }

private:
    int64_t m_Left = INT64_MAX;
    TdffResult m_Failure = TDFF_ERR_UNKNOWN;
};

// One table as it lies in a stream: the only place that turns stored counts and offsets into positions, and it checks
// each against the source. Failures are thrown.
class StoredTable {
public:
    struct Entry {
        EntryHead head;
        int64_t field_position;
    };

    // The table at the stream's position; the stream's overrun code when the source cannot hold its entries.
    explicit StoredTable(TdffStream& stream);

    int32_t Count() const { return m_Count; }
    int64_t Position() const { return m_Position; }

    Entry At(int32_t index) const;
    // The first entry with the identifier; TDFF_ERR_NOTSUPPORT when there is none.
    Entry Find(int32_t id) const;

    // TDFF_ERR_PARAM when the entry, or a step of the path, is not a child table.
    int64_t ChildPosition(const Entry& entry) const;
    StoredTable Child(const Entry& entry) const;
    StoredTable Descend(IdPath path) const;

    // Where the entry's elements lie, once they are known to lie inside the source. Call it before allocating.
    int64_t LocateValue(const Entry& entry) const;
    void ReadValue(const Entry& entry, void* destination) const;

private:
    int64_t ReadOffset(const Entry& entry) const;

    TdffStream* m_Stream;
    int64_t m_Position;
    int32_t m_Count;
};

}  // namespace kova::tdff
