// The colour tables of the NQM_CPR build. They are not run but written into the job's set-up product, with 8-bit ink
// values (depth 1) or 16-bit ink amounts (depth 2). They live in the engine's pool and point into no resource.
#pragma once

#include <cstdint>
#include <span>

#include "halftone/common/ink_set_list.h"
#include "halftone/common/nqm_records.h"
#include "halftone/pipeline/colour/conversion_model.h"
#include "halftone/pipeline/colour/lut/grid_positions.h"
#include "halftone/pipeline/colour/lut/node_format.h"
#include "halftone/pipeline/colour/tone/double_gamma.h"

namespace kova::halftone {

class MemoryPool;
struct ColourSet;

struct CprLutParameters {
    LutKind kind = LutKind::None;
    int32_t depth = 1;              // CprJobSettings::lut_depth
    bool adjust = true;             // without it only the gamma of the option's adjustments applies, and none to gray
    int32_t clear_option = 0;       // clear_option.h
    std::span<const int32_t> duty;  // the plane's duty block
};

// A grid of nodes packed as in node_format.h, the first input channel varying slowest.
struct CprGrid {
    int nodes_per_axis = 0;
    std::span<const uint32_t> words;
    // With 7 (resource grid) or 8 (dense grid) fraction bits at depth 1, and 16 at depth 2.
    CoordinateTable coordinates{};
};

struct CprGridLut {
    int dimension = 0;
    int depth = 0;
    int ink_count = 0;
    int node_words = 0;

    CprGrid dense;     // resampled at `levels`
    CprGrid resource;  // the colour set's own, adjusted
    // The input levels of the nodes of either grid: 0 to 255 at depth 1, 0 to 65280 at depth 2.
    std::span<const uint32_t> levels;
    std::span<const uint32_t> resource_levels;
    // One packed node for each of `levels`; empty unless the colour set has a gray axis of its own.
    std::span<const uint32_t> gray_axis;
    GammaTables gamma{};  // of an 8-bit colour set only

    // For the set-up product to fill from CprJobSettings.
    int32_t lut_variant = 0;
    int32_t level_table_entries = 0;

    size_t NodeCount(const CprGrid& grid) const { return grid.words.size() / node_words; }
    uint16_t Value(const CprGrid& grid, size_t node, int ink) const {
        const uint32_t* words = &grid.words[node * node_words];
        return depth == 1 ? UnpackInk4(words, ink) : UnpackInk2(words, ink);
    }
};

// 256 rows of one value per ink, each an ink value with 8 fraction bits.
struct CprGrayLut {
    std::span<const uint32_t> table;
    int ink_count = 0;
    int depth = 0;
};

// Null when the colour set does not fit the job.
CprGridLut* CprBuildGridLut(const ColourSet& colour_set, const CprLutParameters& parameters,
                            const NqmHalftone& halftone, const NqmCprOption& option, const InkSetList& ink_set,
                            MemoryPool& pool);
CprGrayLut* CprBuildGrayLut(const ColourSet& colour_set, const CprLutParameters& parameters, const NqmCprOption& option,
                            const InkSetList& ink_set, MemoryPool& pool);

}  // namespace kova::halftone
