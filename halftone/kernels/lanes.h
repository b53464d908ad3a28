// Arithmetic on four ink values at a time, each in a 16-bit lane of one word, the first in the lowest. The spare
// bits above a value take the carries of sums, so no lane disturbs the next.
#pragma once

#include <array>
#include <cstdint>

#include "halftone/pipeline/colour/lut/node_format.h"

namespace kova::halftone {

using Lanes = uint64_t;

inline constexpr int LANES_PER_WORD = 4;
inline constexpr int LANE_BITS = 16;

constexpr Lanes InEveryLane(uint32_t value) {
    return value * Lanes{0x0001'0001'0001'0001};
}

// Looking a rounding up is quicker than spreading it over the lanes.
inline constexpr std::array ROUNDING_LANES{InEveryLane(0), InEveryLane(1), InEveryLane(2), InEveryLane(3)};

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

    // `condition ? chosen : other`, without a branch.
    static InkLanes Select(bool condition, const InkLanes& chosen, InkLanes other) {
        for (int i = 0; i < WORDS; ++i) other.words[i] ^= (other.words[i] ^ chosen.words[i]) & -Lanes{condition};
        return other;
    }

    uint8_t operator[](int ink) const {
        return static_cast<uint8_t>(words[ink / LANES_PER_WORD] >> LANE_BITS * (ink % LANES_PER_WORD));
    }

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

    // (sum + rounding) >> shift for every ink, with a rounding of at most 3.
    InkLanes Divided(uint32_t rounding, int shift) const {
        InkLanes quotient;
        for (int i = 0; i < WORDS; ++i)
            quotient.words[i] = (words[i] + ROUNDING_LANES[rounding]) >> shift & InEveryLane(0xFF);
        return quotient;
    }
};

}  // namespace kova::halftone
