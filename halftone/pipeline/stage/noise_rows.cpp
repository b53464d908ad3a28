/*
 * Seeds the error rows of a diffused plane with repeatable noise and hands the error on from pass
 * to pass. Row 0 belongs to the first pass and lives on from line to line, while row 1 is filled
 * when a second pass begins.
 */
#include "halftone/pipeline/stage/noise_rows.h"

#include <algorithm>
#include <utility>

#include "halftone/pipeline/colour/row_seed.h"
#include "halftone/pipeline/stage/diffusion_filters.h"

namespace kova::halftone {
namespace {

constexpr int32_t NOISE_AMPLITUDE = 16;
constexpr uint32_t SEEDS_PER_COLOUR = 1031;

static_assert(NoiseRows::MARGIN >= DIFFUSION_REACH);

// Where the first pass is about to print, the second holds back.
int32_t SecondPassError(int32_t error) {
    return error > 0 ? -(error / 5) : error;
}

}  // namespace

NoiseRows::NoiseRows(int32_t padded_width, int32_t colour_code, MemoryPool& pool) : m_ColourCode(colour_code) {
    for (std::span<int32_t>& row : m_Rows) row = pool.NewArray<int32_t>(int64_t{padded_width} + 2 * MARGIN);
    FillNoiseRow(0);
}

void NoiseRows::FillNoiseRow(int32_t line) {
    constexpr size_t BITS_PER_DRAW = 32;
    const std::span<int32_t> row = m_Rows[0];
    uint32_t bits = SeedRow(static_cast<uint32_t>(line) + SEEDS_PER_COLOUR * m_ColourCode);
    for (size_t i = 0; i < row.size(); ++i) {
        // One draw gives 32 signs, lowest bit first, so entry 33 takes bit 1 of the second draw.
        row[i] = (bits >> i % BITS_PER_DRAW & 1) != 0 ? NOISE_AMPLITUDE : -NOISE_AMPLITUDE;
        if ((i + 1) % BITS_PER_DRAW == 0) bits = DitherLcg(bits);
    }
}

void NoiseRows::SwitchDiffusionPasses(int pass_count) {
    // An error of 10 becomes -2 and one of -10 stays -10.
    if (pass_count > m_PassCount) std::ranges::transform(m_Rows[0], m_Rows[1].begin(), SecondPassError);
    // The swap makes the second pass's error row 0 without copying it.
    if (pass_count < m_PassCount) std::swap(m_Rows[0], m_Rows[1]);
    m_PassCount = pass_count;
}

}  // namespace kova::halftone
