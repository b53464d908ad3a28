/*
 * Keeps one entry as a flat run of native bytes or as a nested table; the constructor settles
 * which, and the other methods branch on IsTable(). For a table, a memory stream over the caller's
 * buffer carries the serialised form in and out, so its counts and capacities are in bytes.
 */
#include "base/tdff/value.h"

#include <cstring>

#include "base/tdff/memory_table.h"
#include "base/util/memory.h"

namespace kova::tdff {

TdffValue::TdffValue(int32_t id, TdffType type) : m_Id(id), m_Type(type) {
    Require(GetTdffTypeSize(type) > 0, TDFF_ERR_ALLOC_MEM);
    if (type == TdffType::Table) m_Table = std::make_unique<TdffMemoryTable>();
}

// Defined here because unique_ptr needs the complete TdffMemoryTable to delete it.
TdffValue::~TdffValue() = default;

int32_t TdffValue::GetCount() const {
    if (!IsTable()) return static_cast<int32_t>(m_Elements.size()) / GetTdffTypeSize(m_Type);
    int32_t size = 0;
    return m_Table->GetSize(size) == TDFF_OK ? size : ENTRY_COUNT_SIZE;
}

TdffResult TdffValue::GetData(void* buffer, int32_t capacity) const {
    if (!buffer && (capacity > 0 || IsTable())) return TDFF_ERR_PARAM;
    if (capacity < GetCount()) return TDFF_ERR_INSUFFICENT_BUFFER;
    if (IsTable()) {
        TdffMemoryStream stream(std::span(static_cast<uint8_t*>(buffer), capacity));
        return m_Table->Write(stream);
    }
    if (buffer) MemCopy(buffer, m_Elements.data(), m_Elements.size());
    return TDFF_OK;
}

TdffResult TdffValue::SetData(const void* data, int32_t count) {
    if (count < 0 || (!data && (count > 0 || IsTable()))) return TDFF_ERR_PARAM;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (IsTable()) {
        TdffMemoryStream stream(std::span(bytes, count));
        return m_Table->Read(stream);
    }
    if (!data) {
        if (m_Type != TdffType::Text && GetTdffTypeSize(m_Type) == 1) m_Elements.clear();
        return TDFF_OK;
    }
    return Attempt([&] {
        // Multiplied in 64 bits, so 2^30 elements of four bytes reach the limit check as 2^32
        // instead of overflowing.
        int64_t size = int64_t{count} * GetTdffTypeSize(m_Type);
        // The terminating zero is stored too: "abc" takes 4 bytes.
        if (m_Type == TdffType::Text && count == 0) size = std::strlen(static_cast<const char*>(data)) + 1;
        Require(size <= INT32_MAX, TDFF_ERR_ALLOC_MEM);
        // The new vector is complete before it replaces the old one, so a failed allocation keeps
        // the old elements.
        m_Elements = std::vector<uint8_t>(bytes, bytes + size);
    });
}

TdffMemoryTable& TdffValue::Table() const {
    Require(IsTable(), TDFF_ERR_PARAM);
    return *m_Table;
}

}  // namespace kova::tdff
