// How the ink values of one colour (a node) are packed into 32-bit words.
//
// Four 8-bit inks share a word in the byte order 0, 2, 1, 3, so that one mask yields inks 0 and 1, and one shift and
// mask inks 2 and 3, each in a 16-bit lane with room for sums. Two 16-bit inks share a word, the first in the low half.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

namespace kova::halftone {

constexpr int PackedWordCount(int inks) {
    return (inks + 3) / 4;
}

constexpr int PackedPairCount(int inks) {
    return (inks + 1) / 2;
}

// The byte of a node that holds `ink`, counted from the low end of its first word.
constexpr int PackedInkPosition(int ink) {
    return (ink & ~3) | (ink & 1) << 1 | (ink & 2) >> 1;
}

constexpr int PackedInkShift(int ink) {
    return 8 * PackedInkPosition(ink % 4);
}

constexpr uint8_t UnpackInk4(const uint32_t* node, int ink) {
    return static_cast<uint8_t>(node[ink / 4] >> PackedInkShift(ink));
}

constexpr uint16_t UnpackInk2(const uint32_t* node, int ink) {
    return static_cast<uint16_t>(node[ink / 2] >> 16 * (ink % 2));
}

// Both fill whole words, with zeros behind the last ink, and return how many.
constexpr int PackInks4(uint32_t* node, std::span<const uint8_t> inks) {
    const int count = static_cast<int>(inks.size());
    std::fill_n(node, PackedWordCount(count), 0);
    for (int ink = 0; ink < count; ++ink) node[ink / 4] |= uint32_t{inks[ink]} << PackedInkShift(ink);
    return PackedWordCount(count);
}

constexpr int PackInks2(uint32_t* node, std::span<const uint16_t> inks) {
    const int count = static_cast<int>(inks.size());
    std::fill_n(node, PackedPairCount(count), 0);
    for (int ink = 0; ink < count; ++ink) node[ink / 2] |= uint32_t{inks[ink]} << 16 * (ink % 2);
    return PackedPairCount(count);
}

}  // namespace kova::halftone
