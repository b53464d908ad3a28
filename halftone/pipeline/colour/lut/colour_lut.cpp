/*
 * Builds the tables of one plane group and gives them back. For RGB and CMYK, the colour set's
 * grid is adjusted, resampled to the dense nodes and stored beside its gamma tables; gray takes a
 * separate, shorter path. Results are assembled from pool blocks, and a ColourLut is allocated
 * only once its table exists. Thresholds and ink data can be added afterwards, but only to a grid
 * table.
 */
#include "halftone/pipeline/colour/lut/colour_lut.h"

#include "halftone/common/memory_pool.h"
#include "halftone/pipeline/colour/lut/dense_grid.h"
#include "halftone/pipeline/colour/lut/gray_table.h"
#include "halftone/pipeline/colour/lut/node_format.h"
#include "halftone/pipeline/colour/lut/resource_grid.h"

namespace kova::halftone {
namespace {

// FreeColourLut returns the codes up to NO_GRAY_LUT; INK_DATA_SIZE is left as the last error
// instead, since AttachLutInkData returns a bool.
constexpr int32_t NO_LUT = 6201;
constexpr int32_t UNKNOWN_LUT_KIND = 6202;
constexpr int32_t NO_GRID_LUT = 6301;
constexpr int32_t NO_GRAY_LUT = 7401;
constexpr int32_t INK_DATA_SIZE = 20403;

// The planes of the four process inks: all of four, else those that they have in the usual order of six or more.
PlaneMask BoostedPlanes(int ink_count) {
    // Bit 0 is plane 0, so 0b110101 picks planes 0, 2, 4 and 5.
    return ink_count == 4 ? 0b1111 : 0b110101;
}

// Rows of one byte per ink, filled up to whole words.
template <typename ValueOf>
std::span<const uint8_t> PaddedRows(size_t rows, int ink_count, MemoryPool& pool, ValueOf value_of) {
    const size_t row_bytes = PackedWordCount(ink_count) * sizeof(uint32_t);
    const std::span<uint8_t> bytes = pool.NewArray<uint8_t>(rows * row_bytes);
    for (size_t row = 0; row < rows; ++row) {
        // The cast keeps only the low eight bits, so `value_of` must not exceed 255. The filler
        // bytes at the end of a row are not set here.
        for (int ink = 0; ink < ink_count; ++ink)
            bytes[row * row_bytes + ink] = static_cast<uint8_t>(value_of(row, ink));
    }
    return bytes;
}

GridLut* BuildColourLut(const ColourSet& colour_set, const GridRequest& request, MemoryPool& pool) {
    // This step and the gamma tables take no pool, so a colour set that fails in either leaves no
    // block behind.
    const auto resource = PrepareResourceGrid(colour_set, request);
    if (!resource) return nullptr;
    const auto gamma = BuildGammaTables(colour_set, request.halftone, NQM_BUILD);
    if (!gamma) return nullptr;

    const LevelTable& grid = resource->grid;
    const auto levels = GetGridNodeLevels(GetConversionGridSize(request.kind), request.kind);
    const auto dense = BuildDenseGrid(*resource, levels, *gamma, BoostedPlanes(grid.ink_count), pool);
    if (!dense) return nullptr;

    GridLut* const lut = pool.New<GridLut>();
    lut->ink_count = grid.ink_count;
    lut->nodes = dense->nodes;
    lut->coordinates = dense->coordinates;
    lut->gamma = *gamma;
    // Copied because `grid` belongs to the local `resource`, which ends with this function.
    lut->resource_grid =
        PaddedRows(grid.RowCount(), grid.ink_count, pool, [&](size_t node, int ink) { return grid.Row(node)[ink]; });
    lut->resource_coordinates = dense->resource_coordinates;
    if (resource->gray_axis) {
        // Unpacks one row per dense level, 64 for RGB, into bytes. The packed axis is not kept in
        // the GridLut, so it is freed, but only after the copy has read it.
        lut->gray_axis = PaddedRows(levels.size(), grid.ink_count, pool, [&](size_t row, int ink) {
            return UnpackInk4(&dense->gray_axis[row * dense->node_words], ink);
        });
        pool.PoolFree(dense->gray_axis.data());
    }
    return lut;
}

GrayLut* BuildGrayLut(const ColourSet& colour_set, const NqmAbwpAdj& adjust, const InkSetList& ink_set,
                      MemoryPool& pool) {
    const auto table = BuildGrayTable(colour_set, &adjust, ink_set, pool);
    return table.empty() ? nullptr : pool.New<GrayLut>(table, ink_set.GetLutOrderCount());
}

int32_t FreeBlocks(std::initializer_list<const void*> blocks, MemoryPool& pool) {
    for (const void* block : blocks) {
        // Stops at the first failure and leaves the remaining blocks allocated. Callers list the
        // owning structure last, so it outlasts a failure on its contents.
        if (const int32_t result = pool.PoolFree(block)) return result;
    }
    return 0;
}

}  // namespace

bool ColourLut::SetLutInkThreshold(int32_t level, int plane) {
    if (!grid || plane < 0 || plane >= MAX_INKS) return false;
    // The level is stored unchecked. As it is compared unsigned, -1 stands above every ink value.
    grid->threshold[plane] = level;
    return true;
}

ColourLut* CreateColourLut(const ColourSet& colour_set, LutKind kind, const NqmHalftone& halftone,
                           const NqmOption& option, int32_t clear_option, const InkSetList& ink_set, MemoryPool& pool) {
    ColourLut lut{.kind = kind};
    if (kind == LutKind::Gray) {
        lut.gray = BuildGrayLut(colour_set, option.abwp_adj, ink_set, pool);
    } else if (IsGridLutKind(kind)) {
        const GridRequest request{.build = NQM_BUILD,
                                  .kind = kind,
                                  .halftone = halftone,
                                  .ink_set = ink_set,
                                  .color_adj = option.color_adj,
                                  .duty = option.multi_duty,
                                  .clear_option = ClearOption{clear_option}};
        lut.grid = BuildColourLut(colour_set, request, pool);
    }
    // For LutKind::None neither pointer is set, so the result is null rather than an empty table.
    return lut.grid || lut.gray ? pool.New<ColourLut>(lut) : nullptr;
}

ColourLut* CreateGammaOnlyLut(const ColourSet& colour_set, ConversionModel model, const NqmHalftone& halftone,
                              MemoryPool& pool) {
    // InkPassThrough maps to LutKind::None and therefore needs its own test.
    if (!IsGridLutKind(ColourLutKindOfModel(model)) && model != ConversionModel::InkPassThrough) return nullptr;
    const auto gamma = BuildGammaTables(colour_set, halftone, NQM_BUILD);
    // The kind is Rgb even for a CMYK model, and `nodes` stays empty, so this table serves gamma
    // lookups only.
    return gamma ? pool.New<ColourLut>(LutKind::Rgb, pool.New<GridLut>(GridLut{.gamma = *gamma})) : nullptr;
}

bool AttachLutInkData(ColourLut& lut, std::span<const uint8_t> data, int levels, const NqmOption& option,
                      const InkSetList& ink_set, MemoryPool& pool) {
    const int inks = ink_set.GetInkCount();
    // Six inks at 256 levels need 256 * 8 = 2048 bytes, four inks 1024. The product is formed in
    // 64 bits so that a large `levels` cannot wrap into a match.
    const int slots = inks == 1 || inks == 4 ? inks : 8;
    if (!lut.grid) return false;
    if (std::ssize(data) != int64_t{levels} * slots) {
        NqmSetLastError(INK_DATA_SIZE);
        return false;
    }
    const auto factor = GetDutyFactor(option.multi_duty);
    if (!factor) return false;

    const std::span<uint8_t> scaled = pool.Copy(data);
    // Scaling can pass the byte range: without the limit, 260 would be stored as 4 instead of 255.
    for (uint8_t& value : scaled) value = static_cast<uint8_t>(std::min(ApplyDutyFactor(value, *factor), 0xFFu));
    lut.grid->ink_data = scaled;
    return true;
}

int32_t FreeColourLut(ColourLut* lut, MemoryPool& pool) {
    if (!lut) return NO_LUT;
    if (lut->kind == LutKind::Gray) {
        return lut->gray ? FreeBlocks({lut->gray->table.data(), lut->gray, lut}, pool) : NO_GRAY_LUT;
    }
    if (!IsGridLutKind(lut->kind)) return UNKNOWN_LUT_KIND;
    const GridLut* const grid = lut->grid;
    if (!grid) return NO_GRID_LUT;
    // The list reads all pointers out of `grid` before the first block is freed. After a result of
    // 0 the caller must drop `lut`.
    return FreeBlocks(
        {grid->nodes.data(), grid->resource_grid.data(), grid->gray_axis.data(), grid->ink_data.data(), grid, lut},
        pool);
}

}  // namespace kova::halftone
