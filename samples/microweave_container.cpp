/*
 * Builds microweave containers from a transform table, a packed weave resource or both. The table
 * is written as plain little-endian bytes, while the weave resource is compressed and gets a new
 * header. Each part goes into the container under its own key, and an empty part is left out.
 */
#include "samples/microweave_container.h"

#include "base/codec/table_stream.h"
#include "base/util/byte_writer.h"
#include "cmm/codec/table_encoder.h"
#include "samples/container_builder.h"

namespace kova::samples {
namespace {

constexpr int32_t WEAVE_RESOURCE_KEY = 256;
constexpr int32_t TABLE_KEY = 768;

constexpr int BASE_INK_CODES = 32;
constexpr size_t VERSION_SIZE = 4;
constexpr size_t RESOURCE_HEADER_SIZE = 9;
constexpr uint8_t PACKED = 1;

}  // namespace

std::vector<uint8_t> AllLayeredInkCodes() {
    std::vector<uint8_t> codes;
    // The marks use the two top bits and the codes the low five, so the 4 x 32 = 128 results are
    // all different. They are ordered by mark as listed, not by value.
    for (const int mark : {0x00, 0x80, 0x40, 0xC0})
        for (int code = 0; code < BASE_INK_CODES; ++code) codes.push_back(static_cast<uint8_t>(mark | code));
    return codes;
}

std::vector<uint8_t> BuildSimpleTransformTable(const SimpleTransformTable& table) {
    ByteWriter out(ByteOrder::Little);
    out.U16(1).Zeros(3).U32(table.band_rasters).U8(table.compression);
    // One count serves both code lists, so they must be equally long.
    out.U16(std::ssize(table.input_codes)).Bytes(table.input_codes).Bytes(table.output_codes);
    return out.Release();
}

std::vector<uint8_t> PackWeaveResource(std::span<const uint8_t> unpacked) {
    // The input must have at least its nine header bytes, as subspan does not check this. Only the
    // first four, the version, are carried over.
    const auto payload = unpacked.subspan(RESOURCE_HEADER_SIZE);
    // No symbol takes more than 12 bits.
    std::vector<uint8_t> stream(2 * payload.size() + 2 * codec::STREAM_HEADER_SIZE);
    // The buffer is allocated for the worst case and cut here to the length in use.
    stream.resize(cmm::CompressTable(payload, stream));

    const int64_t size = std::ssize(payload);
    ByteWriter out(ByteOrder::Little);
    out.Bytes(unpacked.first(VERSION_SIZE)).U8(PACKED);
    // The unpacked size is stored as two 16-bit halves, the high one first, each with its low byte
    // first. A size of 0x00012345 becomes 01 00 45 23 in neither plain byte order but as 01 45 00
    // 23, so the order of these calls matters.
    out.U8(size >> 16).U8(size).U8(size >> 24).U8(size >> 8);
    // The codec's own stream header is dropped, as the nine bytes written above take its place.
    return out.Bytes(std::span(stream).subspan(codec::STREAM_HEADER_SIZE)).Release();
}

std::vector<uint8_t> BuildMicroweaveContainer(std::span<const uint8_t> table, std::span<const uint8_t> packed_weave) {
    ContainerBuilder container(tdff::ResourceKind::Microweave);
    if (!packed_weave.empty()) container.Bytes({tdff::ID_MICROWEAVE_RESOURCES, WEAVE_RESOURCE_KEY}, packed_weave);
    if (!table.empty()) container.Bytes({tdff::ID_MICROWEAVE_RESOURCES, TABLE_KEY}, table);
    return container.Build();
}

std::vector<uint8_t> BuildMicroweaveContainer(const SimpleTransformTable& table) {
    return BuildMicroweaveContainer(BuildSimpleTransformTable(table), {});
}

}  // namespace kova::samples
