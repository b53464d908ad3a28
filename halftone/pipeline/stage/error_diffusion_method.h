// The kernel and the running error of one plane that is halftoned by error diffusion. Lines carry their error on only
// while they follow each other; any other line starts from noise.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "halftone/pipeline/stage/diffusion_kernels.h"
#include "halftone/pipeline/stage/dot_size_table.h"
#include "halftone/pipeline/stage/noise_rows.h"

namespace kova::halftone {

// The smallest of the first three dot sizes that any of an ink's tables uses. None when a table uses none of them.
std::optional<int> GetDiffusionLevelMode(std::span<const DotSizeTable* const> tables);

// None for a ratio of resolutions that has no filter, or a bit code other than 1 and 2.
std::optional<ErrorDiffusionKernel> SelectDiffusionKernel(const NqmHalftone& halftone, int level_mode);

// Lives in the pool.
class ErrorDiffusionMethod {
public:
    ErrorDiffusionMethod(ErrorDiffusionKernel kernel, int32_t padded_width, int32_t colour_code, MemoryPool& pool)
        : m_Kernel(kernel), m_Errors(padded_width, colour_code, pool) {}

    // Before the first row, and whenever the plane's level table has changed.
    void SetLevelTable(LevelTable table) { BuildDiffusionLevels(m_Kernel, table, m_Levels); }

    void ReseedMethodNoise(int32_t line) { m_Errors.FillNoiseRow(line); }

    // One line is StartLine, then DiffusePass for each pass. A pass whose row is null may be left out.
    void StartLine(int32_t line, int pass_count);
    void DiffusePass(const HalftoneRow& row, int pass);

private:
    ErrorDiffusionKernel m_Kernel;
    DiffusionLevels m_Levels;
    NoiseRows m_Errors;
    int32_t m_LastLine = -1;
};

}  // namespace kova::halftone
