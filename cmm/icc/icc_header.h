/*
 * Turns the first 128 bytes of a profile into a record of typed fields, read one after another as
 * big-endian values. Nothing is validated here; the caller has to compare file_signature with
 * ICC_FILE_SIGNATURE itself.
 */
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "cmm/icc/icc_numbers.h"

namespace kova::cmm {

inline constexpr size_t ICC_HEADER_SIZE = 128;
inline constexpr Signature ICC_FILE_SIGNATURE = "acsp";

// The fields of a profile's header, in file order.
struct IccRawHeader {
    uint32_t size = 0;
    Signature preferred_cmm;
    std::array<uint8_t, 4> version{};
    Signature profile_class;
    Signature data_space;
    Signature connection_space;
    DateTimeNumber created{};
    Signature file_signature;
    Signature platform;
    uint32_t flags = 0;
    Signature manufacturer;
    Signature model;
    uint64_t attributes = 0;
    uint32_t rendering_intent = 0;
    XyzNumber illuminant{};
    Signature creator;
    std::array<uint8_t, 16> profile_id{};
    std::array<uint8_t, 28> reserved{};
};

inline IccRawHeader DecodeIccHeader(std::span<const uint8_t, ICC_HEADER_SIZE> bytes) {
    ByteReader in(bytes, ByteOrder::Big);
    IccRawHeader header;
    // The argument order alone decides which bytes a field receives. Six fields of 4 bytes and the
    // 12 of created come first, so file_signature is read from offset 36. All widths together make
    // up ICC_HEADER_SIZE.
    ReadFields(in, header.size, header.preferred_cmm, header.version, header.profile_class, header.data_space,
               header.connection_space, header.created, header.file_signature, header.platform, header.flags,
               header.manufacturer, header.model, header.attributes, header.rendering_intent, header.illuminant,
               header.creator, header.profile_id, header.reserved);
    return header;
}

}  // namespace kova::cmm
