// Arithmetic on four 8-bit values at a time, each in a 16-bit lane of one word, the first in the lowest. The spare
// bits above a value take the carries of sums, so no lane disturbs the next.
#pragma once

#include <array>
#include <cstdint>

#include "halftone/pipeline/colour/lut/node_format.h"

namespace kova::halftone {

using Lanes = uint64_t;

inline constexpr int LANES_PER_WORD = 4;
inline constexpr int LANE_BITS = 16;

constexpr Lanes MakeLanes(Lanes first, Lanes second, Lanes third, Lanes fourth) {
    return first | second << LANE_BITS | third << 2 * LANE_BITS | fourth << 3 * LANE_BITS;
}

constexpr Lanes InEveryLane(uint32_t value) {
    return value * MakeLanes(1, 1, 1, 1);
}

constexpr uint8_t LaneValue(Lanes lanes, int lane) {
    return static_cast<uint8_t>(lanes >> LANE_BITS * lane);
}

// (sum + rounding) >> shift in every lane.
constexpr Lanes DivideLanes(Lanes sum, uint32_t rounding, int shift) {
    return (sum + InEveryLane(rounding)) >> shift & InEveryLane(0xFF);
}

// Whether |a - b| <= limit in every lane. A bias in the top bit keeps each difference positive, and survives exactly
// when the difference is within the limit.
constexpr bool AreLanesClose(Lanes a, Lanes b, Lanes limits) {
    constexpr Lanes BIAS = InEveryLane(0x8000);
    return ((BIAS + limits + a - b) & (BIAS + limits + b - a) & BIAS) == BIAS;
}

// The values of a colour's inks, or sums of them.
template <int INKS>
struct InkLanes {
    static constexpr int WORDS = PackedWordCount(INKS);

    std::array<Lanes, WORDS> words{};

    static InkLanes FromNode(const uint32_t* node) {
        InkLanes inks;
        for (int i = 0; i < WORDS; ++i) inks.words[i] = (node[i] | Lanes{node[i]} << 24) & InEveryLane(0xFF);
        return inks;
    }

    uint8_t operator[](int ink) const { return LaneValue(words[ink / LANES_PER_WORD], ink % LANES_PER_WORD); }

    void Set(int ink, uint8_t value) {
        const int shift = LANE_BITS * (ink % LANES_PER_WORD);
        Lanes& word = words[ink / LANES_PER_WORD];
        word = (word & ~(Lanes{0xFF} << shift)) | Lanes{value} << shift;
    }

    InkLanes operator+(InkLanes other) const {
        for (int i = 0; i < WORDS; ++i) other.words[i] += words[i];
        return other;
    }

    InkLanes operator&(InkLanes mask) const {
        for (int i = 0; i < WORDS; ++i) mask.words[i] &= words[i];
        return mask;
    }

    InkLanes Divided(uint32_t rounding, int shift) const {
        InkLanes quotient;
        for (int i = 0; i < WORDS; ++i) quotient.words[i] = DivideLanes(words[i], rounding, shift);
        return quotient;
    }
};

}  // namespace kova::halftone
