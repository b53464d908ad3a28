#pragma once

#include <cstdint>

#include "halftone/pipeline/colour/row_seed.h"

namespace kova::halftone {

// The random choices of one step of a kernel, all cut from one generator value.
struct StepDither {
    uint32_t bits;
    uint32_t offset;  // added to the grid coordinates, in 1/256 of a node

    uint32_t MeanRounding() const { return bits >> 23 & 3; }
    uint32_t NodeRounding(int log2_nodes) const { return bits >> (23 - log2_nodes) & ((1u << log2_nodes) - 1); }
    uint32_t SmoothingRounding() const { return bits >> 20 & 1; }
};

// Steps come in twos: the first draws an offset and the second takes the one half a node away, so that their errors
// cancel. The generator moves on at every step, drawn or not.
class SeparationDither {
public:
    explicit SeparationDither(uint32_t seed) : m_Bits(seed), m_Drawn(Draw(seed)) {}

    StepDither Next(bool second_of_two) {
        if (!second_of_two) m_Drawn = Draw(m_Bits);
        const StepDither step{m_Bits, second_of_two ? m_Drawn ^ 0x80 : m_Drawn};
        m_Bits = DitherLcg(m_Bits);
        return step;
    }

private:
    static uint32_t Draw(uint32_t bits) { return bits >> 24 & 0xFE; }

    uint32_t m_Bits;
    uint32_t m_Drawn;
};

}  // namespace kova::halftone
