#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/tdff/format.h"
#include "base/tdff/result.h"

namespace kova::tdff {

// A copy of one value, its elements in native byte order.
struct TdffValueBuffer {
    int32_t id = 0;
    TdffType type = TdffType::Raw;
    int32_t count = 0;
    std::vector<uint8_t> data;

    // Makes room for the elements, all zero. On failure the buffer is unchanged.
    TdffResult Init(const EntryHead& head);

    // The capacity is in elements; 0 copies nothing and succeeds.
    TdffResult CopyOut(void* buffer, int32_t capacity) const;

    int32_t GetByteSize() const { return static_cast<int32_t>(data.size()); }

    // Both throw TDFF_ERR_PARAM when the elements are of another size. The text ends at its first zero.
    std::vector<int32_t> Ints() const;
    std::string_view Text() const;
};

using TdffValueList = std::vector<TdffValueBuffer>;

// The first value with the identifier, or null.
const TdffValueBuffer* FindById(const TdffValueList& values, int32_t id);

}  // namespace kova::tdff
