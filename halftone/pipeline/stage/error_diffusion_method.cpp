#include "halftone/pipeline/stage/error_diffusion_method.h"

#include <algorithm>

namespace kova::halftone {
namespace {

// Ratios are truncated, so a little more vertical than horizontal resolution still counts as even.
std::optional<DiffusionFilter> FilterOfJob(const NqmHalftone& halftone) {
    const int32_t horizontal = halftone.h_resolution;
    const int32_t vertical = halftone.v_resolution;
    if (horizontal <= 0 || vertical <= 0) return std::nullopt;
    if (horizontal / vertical == 2) return DiffusionFilter::H2;
    if (horizontal / vertical == 4) return DiffusionFilter::H4;
    if (vertical / horizontal == 2) return DiffusionFilter::V2;
    if (vertical / horizontal != 1) return std::nullopt;
    return halftone.ht_type == HT_TYPE_DIFFUSION_6 ? DiffusionFilter::Even6 : DiffusionFilter::Even5;
}

}  // namespace

std::optional<int> GetDiffusionLevelMode(std::span<const DotSizeTable* const> tables) {
    int level_mode = PLANE_DOT_SIZES - 1;
    for (const DotSizeTable* table : tables) {
        int smallest = 0;
        while (smallest < PLANE_DOT_SIZES && !UsesDotSize(*table, smallest)) ++smallest;
        if (smallest == PLANE_DOT_SIZES) return std::nullopt;
        level_mode = std::min(level_mode, smallest);
    }
    return level_mode;
}

std::optional<ErrorDiffusionKernel> SelectDiffusionKernel(const NqmHalftone& halftone, int level_mode) {
    const int32_t bits = halftone.bit_per_color;
    const auto filter = FilterOfJob(halftone);
    if (!filter || (bits != 1 && bits != 2)) return std::nullopt;
    return ErrorDiffusionKernel{.filter = *filter, .bits = bits, .level_mode = bits == 1 ? 0 : level_mode};
}

void ErrorDiffusionMethod::StartLine(int32_t line, int pass_count) {
    m_Errors.SwitchDiffusionPasses(pass_count);
    if (line - 1 != m_LastLine) m_Errors.FillNoiseRow(line);
    m_LastLine = line;
}

void ErrorDiffusionMethod::DiffusePass(const HalftoneRow& row, int pass) {
    RunDiffusionKernel(m_Kernel, m_Levels, row, m_Errors.RowOfPass(pass));
}

}  // namespace kova::halftone
