#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/tdff/format.h"
#include "base/tdff/result.h"

namespace kova::tdff {

class TdffMemoryTable;

// One entry of a TdffMemoryTable: elements in native byte order, or a child table. A child table's data is its
// serialised form, little-endian and without a container header.
class TdffValue {
public:
    // Throws TDFF_ERR_ALLOC_MEM for a type without an element size.
    TdffValue(int32_t id, TdffType type);
    ~TdffValue();

    int32_t GetId() const { return m_Id; }
    TdffType GetType() const { return m_Type; }
    bool IsTable() const { return m_Table != nullptr; }
    int32_t GetCount() const;
    EntryHead Head() const { return {m_Id, m_Type, GetCount()}; }

    TdffResult GetData(void* buffer, int32_t capacity) const;
    // A text of count 0 is measured. A child table merges what it is given. With count 0 and no data, a byte value is
    // emptied and any other stays as it is.
    TdffResult SetData(const void* data, int32_t count);

    // Empty for a child table.
    std::span<const uint8_t> Elements() const { return m_Elements; }
    // Throws TDFF_ERR_PARAM for any other value.
    TdffMemoryTable& Table() const;

private:
    int32_t m_Id;
    TdffType m_Type;
    std::vector<uint8_t> m_Elements;
    std::unique_ptr<TdffMemoryTable> m_Table;
};

}  // namespace kova::tdff
