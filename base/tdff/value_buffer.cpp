/*
 * Holds a detached copy of one value and hands it out as raw bytes, integers or text. Init sizes
 * the bytes from an entry head, and the readers rely on data holding exactly count elements of
 * type, a rule that the public fields do not enforce.
 */
#include "base/tdff/value_buffer.h"

#include <algorithm>

#include "base/util/memory.h"

namespace kova::tdff {

TdffResult TdffValueBuffer::Init(const EntryHead& head) {
    return Attempt([&] {
        Require(head.count >= 0 && head.ByteSize() <= INT32_MAX, TDFF_ERR_ALLOC_MEM);
        *this = {head.id, head.type, head.count, std::vector<uint8_t>(static_cast<size_t>(head.ByteSize()))};
    });
}

TdffResult TdffValueBuffer::CopyOut(void* buffer, int32_t capacity) const {
    // Tested before the buffer, so a null buffer is accepted here.
    if (capacity == 0) return TDFF_OK;
    if (!buffer || capacity < count) return TDFF_ERR_INSUFFICENT_BUFFER;
    MemCopy(buffer, data.data(), data.size());
    return TDFF_OK;
}

std::vector<int32_t> TdffValueBuffer::Ints() const {
    Require(count == 0 || GetTdffTypeSize(type) == sizeof(int32_t), TDFF_ERR_PARAM);
    std::vector<int32_t> values(count);
    MemCopy(values.data(), data.data(), data.size());
    return values;
}

std::string_view TdffValueBuffer::Text() const {
    Require(count == 0 || GetTdffTypeSize(type) == sizeof(char), TDFF_ERR_PARAM);
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    // The view points into data. Without a zero, find gives npos and the whole run is kept.
    return text.substr(0, text.find('\0'));
}

const TdffValueBuffer* FindById(const TdffValueList& values, int32_t id) {
    const auto found = std::ranges::find(values, id, &TdffValueBuffer::id);
    // Points into the list, so growing the list can invalidate it.
    return found == values.end() ? nullptr : &*found;
}

}  // namespace kova::tdff
