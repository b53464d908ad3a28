#pragma once

#include <cstdint>

#include "base/tdff/format.h"
#include "base/tdff/result.h"
#include "base/tdff/stream.h"
#include "base/tdff/value_buffer.h"

namespace kova::tdff {

class TdffValue;

// A table of a container. No operation throws. Counts and capacities are in elements of the value's own type. Where
// identifiers repeat, the first entry answers. An operation that a kind of table does not offer gives
// TDFF_ERR_NOTSUPPORT, as does an identifier that is not there.
class TdffTable {
public:
    virtual ~TdffTable() = default;

    // Both kinds.

    // Takes in the table at the stream's position.
    virtual TdffResult Read(TdffStream& stream) = 0;
    virtual void Clear() = 0;
    // Stores type and count, then copies; a null or short buffer gives TDFF_ERR_INSUFFICENT_BUFFER. The count is known
    // to fit the container, so it is safe to allocate by.
    virtual TdffResult GetValue(IdPath path, TdffType& type, int32_t& count, void* buffer, int32_t capacity,
                                TableHandle start) = 0;
    virtual TdffResult GetEntry(IdPath table, int32_t index, EntryHead& entry, TableHandle start) = 0;
    virtual TdffResult GetCount(IdPath table, int32_t& count, TableHandle start) = 0;
    virtual TdffResult FindTable(IdPath table, TableHandle& handle) = 0;

    // The on-file kind: all values of a table, or of the index-th child of the start table.

    virtual TdffResult GetValues(IdPath, TdffValueList&, TableHandle) { return TDFF_ERR_NOTSUPPORT; }
    virtual TdffResult GetValuesAt(int32_t, TdffValueList&, TableHandle) { return TDFF_ERR_NOTSUPPORT; }

    // The in-memory kind; see TdffMemoryTable.

    virtual TdffResult Write(TdffStream&) const { return TDFF_ERR_NOTSUPPORT; }
    virtual TdffResult GetSize(int32_t&) const { return TDFF_ERR_NOTSUPPORT; }
    virtual TdffResult FindValue(IdPath, TdffValue*&, TableHandle) { return TDFF_ERR_NOTSUPPORT; }
    virtual TdffResult SetValue(IdPath, TdffType, int32_t, const void*) { return TDFF_ERR_NOTSUPPORT; }
    virtual TdffResult PutValue(IdPath, const TdffValue&) { return TDFF_ERR_NOTSUPPORT; }
    virtual TdffResult RemoveValue(IdPath) { return TDFF_ERR_NOTSUPPORT; }
    virtual TdffResult MoveValue(IdPath, int32_t, int32_t) { return TDFF_ERR_NOTSUPPORT; }
    virtual TdffResult Sort(IdPath, bool) { return TDFF_ERR_NOTSUPPORT; }
};

}  // namespace kova::tdff
