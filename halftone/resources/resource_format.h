// What the binary resources have in common: they are little-endian, their offsets count from their first byte, and
// most begin with four unused bytes, a signature and a 32-bit version.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "base/util/byte_reader.h"
#include "halftone/common/engine_build.h"

namespace kova::halftone {

inline constexpr size_t SIGNATURE_OFFSET = 4;
inline constexpr size_t VERSION_OFFSET = 8;

inline constexpr std::string_view COLOUR_SET_SIGNATURE = "KV";  // at offset 0
inline constexpr std::string_view DOT_DESCRIPTION_SIGNATURE = "\xFB\x69\xF7\xDC";
inline constexpr std::string_view SCREEN_INDEX_SIGNATURE = "\xFC\xF9\x2E\xB8";
inline constexpr std::string_view PLAIN_SCREEN_SIGNATURE = "\xCF\xF9\x2E\x47";
inline constexpr std::string_view TILED_SCREEN_SIGNATURE = "\xE7\xCB\x0D\x1E";
inline constexpr std::string_view VINFO_SIGNATURE = "\xE7\xCB\x0D\xFF";

inline ByteReader ReadResourceAt(std::span<const uint8_t> bytes, uint64_t offset) {
    return ByteReader(bytes, ByteOrder::Little).At(offset);
}

inline bool HasSignature(std::span<const uint8_t> bytes, std::string_view signature,
                         uint64_t offset = SIGNATURE_OFFSET) {
    return ReadResourceAt(bytes, offset).Text(signature.size()) == signature;
}

// Both builds number a parser's failures alike: NQM as module x 100 + n, NQM_CPR as module x 10000 + n.
constexpr DetailCode ResourceCode(int32_t nqm_code) {
    return {nqm_code, nqm_code / 100 * 10000 + nqm_code % 100};
}

// A resource of another type stands where these are expected.
inline constexpr DetailCode NOT_A_COLOUR_SET = ResourceCode(4451);
inline constexpr DetailCode NOT_A_DOT_DESCRIPTION = ResourceCode(4551);
inline constexpr DetailCode NOT_AN_INK_RESOURCE = ResourceCode(4651);
inline constexpr DetailCode NOT_A_SCREEN_ELEMENT = ResourceCode(4951);

// One rule of a format, and what to record when it is broken.
struct FormatRule {
    bool holds;
    DetailCode code;
};

// Records the code of the first rule that does not hold.
inline bool AllHold(std::initializer_list<FormatRule> rules, EngineBuild build) {
    for (const FormatRule& rule : rules) {
        if (rule.holds) continue;
        build.Fail(rule.code);
        return false;
    }
    return true;
}

}  // namespace kova::halftone
