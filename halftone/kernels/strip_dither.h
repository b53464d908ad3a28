#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kova::halftone {

// A kernel works through its lines in strips of this many steps.
inline constexpr int STRIP_STEPS = 128;

template <typename T>
using PerStep = std::array<T, STRIP_STEPS>;

// The random choices of one step, all cut from one value of the generator. From its top: seven bits for the offset,
// two that round a block's mean, one or two that round the mean of its nodes, and one that rounds the smoothing.
struct StepDither {
    static constexpr int MEAN_ROUNDING_BIT = 23;
    static constexpr int SMOOTHING_ROUNDING_BIT = 20;

    uint32_t bits;
    uint32_t offset;  // added to the grid coordinates, in 1/256 of a node

    uint32_t NodeRounding(int log2_nodes) const {
        return bits >> (MEAN_ROUNDING_BIT - log2_nodes) & ((1u << log2_nodes) - 1);
    }
    uint32_t SmoothingRounding() const { return bits >> SMOOTHING_ROUNDING_BIT & 1; }
};

// The dither of a strip. The generator moves on at every step, but steps come in twos: the first draws an offset and
// the second takes the one half a node away, so that their errors cancel.
class StripDither {
public:
    // A call that starts on the second of two steps draws its offset from the seed.
    StripDither(uint32_t seed, bool starts_on_second);

    void NextStrip();

    StepDither At(int step) const { return {m_Bits[step], m_Offsets[step]}; }
    uint8_t MeanRounding(size_t step) const { return m_MeanRoundings[step]; }

private:
    void CutChoices(uint32_t bits_before);

    int m_FirstDrawingStep;
    PerStep<uint32_t> m_Bits;
    PerStep<uint8_t> m_Offsets;
    PerStep<uint8_t> m_MeanRoundings;
};

}  // namespace kova::halftone
