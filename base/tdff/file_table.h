#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/tdff/table.h"

namespace kova::tdff {

// The read-only root table. It keeps only where the container is, a path or its own copy of the bytes, and each query
// walks the source afresh: a large container costs no memory, and its file must stay in place.
class TdffFileTable final : public TdffTable {
public:
    // Does not touch the file.
    TdffResult Open(const char* path);
    TdffResult OpenMemory(std::span<const uint8_t> bytes);

    TdffResult Read(TdffStream&) override { return TDFF_OK; }
    void Clear() override { m_Copy = std::vector<uint8_t>(); }

    TdffResult GetValue(IdPath path, TdffType& type, int32_t& count, void* buffer, int32_t capacity,
                        TableHandle start) override;
    TdffResult GetEntry(IdPath table, int32_t index, EntryHead& entry, TableHandle start) override;
    TdffResult GetCount(IdPath table, int32_t& count, TableHandle start) override;
    TdffResult FindTable(IdPath table, TableHandle& handle) override;
    TdffResult GetValues(IdPath table, TdffValueList& values, TableHandle start) override;
    TdffResult GetValuesAt(int32_t index, TdffValueList& values, TableHandle start) override;

private:
    // Runs walk(stream) with the stream at the start table.
    template <typename Walk>
    TdffResult Query(TableHandle start, Walk&& walk) const;

    std::string m_Path;
    std::vector<uint8_t> m_Copy;
};

}  // namespace kova::tdff
