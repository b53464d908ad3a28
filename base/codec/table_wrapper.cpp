#include "base/codec/table_wrapper.h"

#include <algorithm>
#include <limits>

#include "base/codec/table_stream.h"
#include "base/util/byte_reader.h"

namespace kova::codec {
namespace {

// A symbol takes at least one bit.
constexpr uint64_t MAX_EXPANSION = 8 * MAX_COPY_LENGTH;

}  // namespace

CompressedTableWrapper ReadTableWrapper(std::span<const uint8_t> data) {
    ByteReader in(data, ByteOrder::Little);
    if (!std::ranges::equal(in.Take(TABLE_SIGNATURE_PREFIX.size()), TABLE_SIGNATURE_PREFIX)) return {WrapperKind::None};
    const uint8_t mark = in.U8();
    if (mark != TABLE_MARK_PACKED && mark != TABLE_MARK_PLANAR) return {WrapperKind::None};

    const auto stream = in.Take(in.U32());
    const uint32_t unpacked_length = ByteReader(stream, ByteOrder::Little).U32();
    if (unpacked_length == 0 || unpacked_length > uint32_t{std::numeric_limits<int32_t>::max()} ||
        unpacked_length > MAX_EXPANSION * stream.size())
        return {WrapperKind::Damaged};
    return {mark == TABLE_MARK_PLANAR ? WrapperKind::Planar : WrapperKind::Packed, stream, unpacked_length};
}

}  // namespace kova::codec
