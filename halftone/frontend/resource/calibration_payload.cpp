/*
 * Recognises a calibration resource by its opening bytes, has it checked, and returns the profile
 * part as a view, so the resource must outlive the result.
 */
#include "halftone/frontend/resource/calibration_payload.h"

#include <algorithm>
#include <string_view>

#include "base/codec/table_wrapper.h"
#include "base/util/byte_reader.h"
#include "base/util/calibration_check.h"

namespace kova::halftone {
namespace {

constexpr std::string_view BLOCK_SIGNATURE = "KECC";
constexpr size_t HEADER_LENGTH_OFFSET = 4;
constexpr size_t BYTES_BEFORE_HEADER = 8;
constexpr size_t TOTAL_LENGTH_OFFSET = 284;

std::optional<std::span<const uint8_t>> PayloadOfBlock(const ByteReader& block) {
    // The header length leaves out the first 8 bytes, so a length of 512 starts the payload at
    // 520. The total length counts from the start of the block and so gives the end directly. The
    // sum is taken in 64 bits, where a length near the 32-bit limit cannot wrap.
    const uint64_t start = uint64_t{block.At(HEADER_LENGTH_OFFSET).U32()} + BYTES_BEFORE_HEADER;
    const uint64_t end = block.At(TOTAL_LENGTH_OFFSET).U32();
    if (start >= end || end > block.Size()) return std::nullopt;
    return block.At(start).Take(end - start);
}

}  // namespace

std::optional<std::span<const uint8_t>> GetPayload(std::span<const uint8_t> resource) {
    const ByteReader in(resource, ByteOrder::Little);
    const bool is_block = in.At(0).Text(BLOCK_SIGNATURE.size()) == BLOCK_SIGNATURE;
    const bool is_packed =
        std::ranges::equal(in.At(0).Take(codec::TABLE_SIGNATURE_PREFIX.size()), codec::TABLE_SIGNATURE_PREFIX);
    if (!is_block && !is_packed) return std::span<const uint8_t>();

    CalibrationCheck check;
    check.SetResource(resource);
    if (!check.IsValidResource()) return std::nullopt;
    return is_block ? PayloadOfBlock(in) : resource;
}

}  // namespace kova::halftone
