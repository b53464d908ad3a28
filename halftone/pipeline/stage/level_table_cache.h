// Turns one plane's dot table and tone curves into the level table that the kernels read, and keeps the result.
#pragma once

#include <cstdint>
#include <span>

#include "halftone/pipeline/colour/conversion_model.h"
#include "halftone/pipeline/stage/brs_slot.h"
#include "halftone/pipeline/stage/halftone_curves.h"
#include "halftone/pipeline/stage/halftone_row.h"

namespace kova::halftone {

// Which of the ink's dots a plane prints, and what its samples mean.
struct LevelSource {
    ConversionModel model;
    int sample_bytes;
    int32_t colour_code;
    int32_t ink_index;
    bool light;
    // With the gray model: see ResampleDotSizeTable.
    std::span<const uint32_t> gray_table;
    int32_t gray_column;
    int32_t gray_stride;
};

enum class LevelRecordChange { Kept, Rebuilt, Refused };

class LevelTableCache {
public:
    LevelTableCache() = default;
    LevelTableCache(const LevelSource& source, MemoryPool& pool);

    // Builds the table for one pass, with its amounts scaled by level_scale / 255. While the BRS slot is empty, one
    // that was last built for the same curves and scale is kept.
    LevelRecordChange BuildLevelRecord(const HalftoneCurves& curves, uint8_t level_scale, const BrsSlot& brs,
                                       int32_t pass_line);

    LevelTable Table() const;

private:
    bool HasWideTable() const;

    LevelSource m_Source{};
    std::span<LevelAmounts> m_Levels;  // in the pool
    const HalftoneCurves* m_Curves = nullptr;
    uint8_t m_LevelScale = 0;
};

}  // namespace kova::halftone
