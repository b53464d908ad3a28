// The error rows of one diffused plane: one for each pass of a line. Starting them from noise instead of zero keeps
// the first dots of a flat area from falling into step.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "halftone/common/memory_pool.h"
#include "halftone/common/nqm_records.h"

namespace kova::halftone {

class NoiseRows {
public:
    // Entries before pixel 0 and behind the padded width.
    static constexpr int32_t MARGIN = 30;

    // The rows are in the pool. They start as the noise of line 0.
    NoiseRows(int32_t padded_width, int32_t colour_code, MemoryPool& pool);

    // Fills the row of pass 0 with noise that depends on the line and the colour code alone.
    void FillNoiseRow(int32_t line);

    // Before each line. A second pass starts from the error of the first; when it ends, its row carries on.
    void SwitchDiffusionPasses(int pass_count);

    // At pixel 0.
    int32_t* RowOfPass(int pass) const { return m_Rows[pass].data() + MARGIN; }

private:
    std::array<std::span<int32_t>, PASS_COUNT> m_Rows;
    int32_t m_ColourCode;
    int m_PassCount = 1;
};

}  // namespace kova::halftone
