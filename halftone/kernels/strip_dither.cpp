/*
 * Computes the dither of a whole strip at a time. The constructor steps the generator from the
 * seed, while NextStrip moves every value a full strip ahead on its own. Both end in CutChoices,
 * which derives offsets and roundings from m_Bits.
 */
#include "halftone/kernels/strip_dither.h"

#include "halftone/pipeline/colour/row_seed.h"

namespace kova::halftone {
namespace {

static_assert(STRIP_STEPS % 2 == 0, "every strip starts on the same one of two steps");

constexpr uint8_t HALF_A_NODE = 0x80;

constexpr uint32_t AfterOneStrip(uint32_t bits) {
    for (int step = 0; step < STRIP_STEPS; ++step) bits = DitherLcg(bits);
    return bits;
}

// Many steps of a linear generator are one linear step, so no value of a strip has to wait for its neighbour.
constexpr uint32_t STRIP_ADDEND = AfterOneStrip(0);
constexpr uint32_t STRIP_FACTOR = AfterOneStrip(1) - STRIP_ADDEND;

uint8_t Draw(uint32_t bits) {
    // Bit 24 is left to the mean's rounding, so the mask drops it: 0xB5000000 gives 0xB4.
    return static_cast<uint8_t>(bits >> 24 & 0xFE);
}

}  // namespace

StripDither::StripDither(uint32_t seed, bool starts_on_second) : m_FirstDrawingStep(starts_on_second ? 1 : 0) {
    m_Bits[0] = seed;
    for (int step = 1; step < STRIP_STEPS; ++step) m_Bits[step] = DitherLcg(m_Bits[step - 1]);
    CutChoices(seed);
}

void StripDither::NextStrip() {
    // Must be read before the loop overwrites it, since the new first step may be its partner.
    const uint32_t bits_before = m_Bits.back();
    for (uint32_t& bits : m_Bits) bits = bits * STRIP_FACTOR + STRIP_ADDEND;
    CutChoices(bits_before);
}

void StripDither::CutChoices(uint32_t bits_before) {
    for (int step = 0; step < STRIP_STEPS; ++step)
        m_MeanRoundings[step] = m_Bits[step] >> StepDither::MEAN_ROUNDING_BIT & 3;

    // Both values last only when drawing starts at step 1 and pairs straddle two strips; from step
    // 0 the loop overwrites them.
    m_Offsets.front() = Draw(bits_before) ^ HALF_A_NODE;
    m_Offsets.back() = Draw(m_Bits.back());
    for (int step = m_FirstDrawingStep; step + 1 < STRIP_STEPS; step += 2) {
        m_Offsets[step] = Draw(m_Bits[step]);
        m_Offsets[step + 1] = Draw(m_Bits[step]) ^ HALF_A_NODE;
    }
}

}  // namespace kova::halftone
