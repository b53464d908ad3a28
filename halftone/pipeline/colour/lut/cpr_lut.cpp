/*
 * Builds the grid and gray tables that go into the set-up product, at either depth. For a grid,
 * the gamma tables decide first whether colour set and depth go together; then the resource grid
 * is adjusted, the input levels are chosen and the dense grid is resampled at them. Both grids are
 * stored packed with the same node stride. Everything the result points to is in the pool, because
 * the working copies end with the build.
 */
#include "halftone/pipeline/colour/lut/cpr_lut.h"

#include <vector>

#include "halftone/common/memory_pool.h"
#include "halftone/pipeline/colour/lut/dense_grid.h"
#include "halftone/pipeline/colour/lut/gray_table.h"
#include "halftone/pipeline/colour/lut/resource_grid.h"

namespace kova::halftone {
namespace {

// An 8-bit colour set brings its double-gamma curve; the values of a 16-bit one are amounts, so its curve must be the
// straight line, and it cannot be cut down to 8 bits.
std::optional<GammaTables> GammaTablesOfVariant(const ColourSet& colour_set, const NqmHalftone& halftone,
                                                LutDepth depth) {
    if (colour_set.variant == LutVariant::Bytes) return BuildGammaTables(colour_set, halftone, CPR_BUILD);
    const bool linear = colour_set.DoubleGammaOf(halftone.IsMonochrome()) == DoubleGammaPair{};
    // The default tables stand for "no curve needed". An empty result makes CprBuildGridLut refuse
    // the colour set.
    return depth == LutDepth::Words && linear ? std::optional(GammaTables{}) : std::nullopt;
}

// The levels that the colour set's list entry asks for, else the built-in ones. Empty for a list that leaves the
// input range or does not rise by at least one 8-bit level from node to node.
std::vector<uint32_t> DenseLevels(const ColourSet& colour_set, LutKind kind, LutDepth depth) {
    const uint32_t unit = LevelUnit(depth);
    if (colour_set.value_list.empty()) return GetGridNodeLevels(GetConversionGridSize(kind), kind, unit);

    std::vector<uint32_t> levels;
    for (const int64_t value : colour_set.value_list) {
        // An 8-bit list is scaled to the depth, so at depth 2 a value of 10 becomes 2560; a 16-bit
        // list is taken as it is.
        const int64_t level = colour_set.variant == LutVariant::Bytes ? value * unit : value;
        // At depth 1, the list 0, 10, 10 is refused because the third level must be at least 11.
        // The comparison is signed and 64 bits wide, so negative values are caught too.
        if (level < (levels.empty() ? 0 : levels.back() + unit) || level > TopValue(depth)) return {};
        levels.push_back(static_cast<uint32_t>(level));
    }
    return levels;
}

PlaneMask ProcessInkPlanes(const InkSetList& ink_set) {
    PlaneMask planes;
    for (int plane = 0; plane < ink_set.GetLutOrderCount(); ++plane) {
        // Goes by ink code and not by position, so the mask follows the LUT order of the ink set,
        // unlike the fixed masks in colour_lut.cpp.
        planes[plane] = ink_set.GetLutOrderCode(plane) <= INK_YELLOW;
    }
    return planes;
}

std::span<const uint32_t> PackNodes(const LevelTable& grid, int node_words, MemoryPool& pool) {
    const std::span<uint32_t> words = pool.NewArray<uint32_t>(grid.RowCount() * node_words);
    for (size_t node = 0; node < grid.RowCount(); ++node) {
        const auto inks = grid.Row(node);
        if (grid.depth == LutDepth::Words) {
            PackInks2(&words[node * node_words], inks);
        } else {
            // PackInks4 gets bytes, while a row of the level table holds wider values; at this
            // depth they must already fit in eight bits.
            std::array<uint8_t, MAX_INKS> bytes{};
            std::ranges::copy(inks, bytes.begin());
            PackInks4(&words[node * node_words], std::span(bytes).first(inks.size()));
        }
    }
    return words;
}

}  // namespace

CprGridLut* CprBuildGridLut(const ColourSet& colour_set, const CprLutParameters& parameters,
                            const NqmHalftone& halftone, const NqmCprOption& option, const InkSetList& ink_set,
                            MemoryPool& pool) {
    const LutDepth depth{parameters.depth};
    const auto gamma = GammaTablesOfVariant(colour_set, halftone, depth);
    if (!gamma) return nullptr;

    // Only an 8-bit colour set at depth 2 needs its ink values turned into amounts, which the
    // forward curve does. The request points into the local `gamma`, so it must not outlive it.
    const bool widens = depth == LutDepth::Words && colour_set.variant == LutVariant::Bytes;
    const GridRequest request{
        .build = CPR_BUILD,
        .kind = parameters.kind,
        .depth = depth,
        .halftone = halftone,
        .ink_set = ink_set,
        .color_adj = parameters.adjust ? option.color_adj : NqmColorAdj{.gamma = option.color_adj.gamma},
        .duty = parameters.duty,
        .clear_option = ClearOption{parameters.clear_option},
        .widening = widens ? &gamma->forward : nullptr,
    };
    const auto resource = PrepareResourceGrid(colour_set, request);
    const std::vector<uint32_t> levels = DenseLevels(colour_set, parameters.kind, depth);
    // Both checks come before BuildDenseGrid, the first step that takes the pool.
    if (!resource || levels.empty()) return nullptr;
    const auto dense = BuildDenseGrid(*resource, levels, *gamma, ProcessInkPlanes(ink_set), pool);
    if (!dense) return nullptr;

    const LevelTable& grid = resource->grid;
    // The dense grid's `node_words` is also used to pack the resource grid, because NodeCount and
    // Value apply one stride to both. `lut_variant` and `level_table_entries` stay 0 until the
    // set-up product fills them.
    return pool.New<CprGridLut>(CprGridLut{
        .dimension = grid.dimension,
        .depth = parameters.depth,
        .ink_count = grid.ink_count,
        .node_words = dense->node_words,
        .dense = {static_cast<int>(levels.size()), dense->nodes, dense->coordinates},
        .resource = {grid.LevelCount(), PackNodes(grid, dense->node_words, pool), dense->resource_coordinates},
        .levels = pool.Copy(levels),
        .resource_levels = pool.Copy(grid.levels),
        .gray_axis = dense->gray_axis,
        .gamma = *gamma,
    });
}

CprGrayLut* CprBuildGrayLut(const ColourSet& colour_set, const CprLutParameters& parameters, const NqmCprOption& option,
                            const InkSetList& ink_set, MemoryPool& pool) {
    // A gray table needs the colour set's own `abwp` record, and one whose values span the full
    // ink amount.
    if (!colour_set.abwp || colour_set.abwp->value_mask != FULL_INK_AMOUNT) return nullptr;
    // A null adjustment leaves the gray values unadjusted. The depth is not passed on: it is only
    // recorded in the result, and the table is built alike for both.
    const auto table = BuildGrayTable(colour_set, parameters.adjust ? &option.abwp_adj : nullptr, ink_set, pool);
    return table.empty() ? nullptr : pool.New<CprGrayLut>(table, ink_set.GetLutOrderCount(), parameters.depth);
}

}  // namespace kova::halftone
