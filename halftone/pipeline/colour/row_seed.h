// The pseudo-random numbers behind the separation dither and the error-diffusion noise. Every line starts from a seed
// that depends on its number alone, so a page prints the same however it is cut into bands.
#pragma once

#include <cstdint>

namespace kova::halftone {

// The next value of the per-pixel generator.
constexpr uint32_t DitherLcg(uint32_t value) {
    return value * 69069u + 62003u;
}

// A 128-bit shift-register generator, oldest word first. It spreads neighbouring line numbers over all seeds.
struct RowSeedState {
    uint32_t s0, s1, s2, s3;
};

constexpr uint32_t StepRowSeed(RowSeedState& state) {
    const uint32_t next = (state.s2 << 1 | state.s3 >> 31) ^ (state.s0 << 1 | state.s1 >> 31);
    state = {state.s1, state.s2, state.s3, next};
    return next;
}

// The first DitherLcg value of line (or line pair) `row`.
constexpr uint32_t SeedRow(uint32_t row) {
    RowSeedState state{
        .s0 = (row / 9 + row / 3 + 1) * 0xEC20BAB2u,
        .s1 = (row / 3 + row + 1) * 0xC02BB292u,
        .s2 = (row / 3 + row + 1) * 406269333u,
        .s3 = (row + 1) * 977509087u,
    };
    return StepRowSeed(state);
}

}  // namespace kova::halftone
