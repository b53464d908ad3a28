// The Decompress module. docs/formats/microweave.md describes the packed resource.
#include <algorithm>
#include <array>

#include "base/codec/table_decoder.h"
#include "microweave/tavi/packed_resource.h"
#include "microweave/tavi/tavi.h"

namespace kova::microweave {
namespace {

constexpr std::array<uint8_t, 3> CHECK_BYTES = {0xAB, 0xB0, 0xA0};

uint32_t PayloadSize(const uint8_t* header) {
    return uint32_t{header[7]} << 24 | uint32_t{header[5]} << 16 | uint32_t{header[8]} << 8 | header[6];
}

int64_t UnpackedSize(const uint8_t* header) {
    return int64_t{PayloadSize(header)} + PACKED_HEADER_SIZE;
}

void DecodePayload(std::span<const uint8_t> stream, std::span<uint8_t> payload, const TaviEnvironment& environment) {
    const EngineBuffer<codec::DecompressWorkArea> work_area(environment, {1}, ERR_NO_MEMORY_DECODER);
    const codec::DecodeResult result = codec::DecodeTableBits(stream, payload.size(), payload, work_area[0]);
    Require(result.status != codec::DecodeStatus::InvalidSymbol, ERR_STREAM_ENDS_EARLY);
    Require(result.status != codec::DecodeStatus::OutputFull, ERR_STREAM_OVERRUNS);
    Require(result.count != 0, ERR_NOTHING_DECODED);
    Require(result.count == payload.size(), ERR_SIZE_DIFFERS);
    Require(std::ranges::equal(payload.first(CHECK_BYTES.size()), CHECK_BYTES), ERR_CHECK_BYTES);
}

}  // namespace

TaviErrorCode MW_GetResourceDataSize(const uint8_t* p_src, int32_t src_size, int32_t* p_size) {
    if (!p_src || !p_size) return ERR_SIZE_QUERY_NULL_ARGUMENT;
    if (src_size <= PACKED_HEADER_SIZE) return ERR_SOURCE_TOO_SMALL;
    if (p_src[PACK_FLAG_OFFSET] != PACK_FLAG_PACKED) return ERR_SIZE_QUERY_NOT_PACKED;
    if (UnpackedSize(p_src) > INT32_MAX) return ERR_DESTINATION_TOO_SMALL;
    *p_size = static_cast<int32_t>(UnpackedSize(p_src));
    return TAVI_OK;
}

TaviErrorCode MW_DecompressResource(const uint8_t* p_src, int32_t src_size, uint8_t* p_dest, int32_t dest_size,
                                    const void* p_IDCode, const TaviEnvironment* p_environment) {
    if (p_IDCode) return ERR_ID_CODE;
    if (!p_src || !p_dest || !p_environment) return ERR_UNPACK_NULL_ARGUMENT;
    if (src_size <= PACKED_HEADER_SIZE) return ERR_SOURCE_TOO_SMALL;
    if (PayloadSize(p_src) < CHECK_BYTES.size()) return ERR_PAYLOAD_TOO_SMALL;
    if (UnpackedSize(p_src) > dest_size) return ERR_DESTINATION_TOO_SMALL;
    if (p_src[PACK_FLAG_OFFSET] != PACK_FLAG_PACKED) return ERR_NOT_PACKED;

    return ResultOf(ERR_NO_MEMORY_DECODER, [&] {
        p_environment->copy(p_dest, p_src, PACKED_HEADER_SIZE);
        DecodePayload({p_src + PACKED_HEADER_SIZE, p_src + src_size}, {p_dest + PACKED_HEADER_SIZE, PayloadSize(p_src)},
                      *p_environment);
        p_dest[PACK_FLAG_OFFSET] = PACK_FLAG_UNPACKED;
    });
}

}  // namespace kova::microweave
