/*
 * Copies the gray values of a colour set into a pool table and adjusts them there on request.
 */
#include "halftone/pipeline/colour/lut/gray_table.h"

#include <algorithm>

#include "halftone/common/memory_pool.h"
#include "halftone/pipeline/colour/conversion_model.h"
#include "halftone/pipeline/colour/tone/gray_adjust.h"

namespace kova::halftone {
namespace {

// The presence of abwp is tested first, because the later conditions read through it. Its channels
// must match the LUT order one by one, as the copy goes by ink index.
bool FitsJob(const ColourSet& colour_set, const InkSetList& ink_set) {
    const auto& abwp = colour_set.abwp;
    return abwp && std::ranges::equal(abwp->channel_kinds, ink_set.lut_order.Codes()) &&
           abwp->LevelCount() == GRAY_TABLE_ROWS && abwp->value_mask > 0 && colour_set.inkd > 0 && colour_set.ctcn &&
           colour_set.ColourSetSelectCtcn();
}

}  // namespace

std::span<const uint32_t> BuildGrayTable(const ColourSet& colour_set, const NqmAbwpAdj* adjust,
                                         const InkSetList& ink_set, MemoryPool& pool) {
    if (!FitsJob(colour_set, ink_set)) return {};

    const int inks = ink_set.GetLutOrderCount();
    const std::span<uint32_t> table = pool.NewArray<uint32_t>(GRAY_TABLE_ROWS * inks);
    for (int row = 0; row < GRAY_TABLE_ROWS; ++row) {
        for (int ink = 0; ink < inks; ++ink) table[row * inks + ink] = colour_set.abwp->Value(row, ink);
    }
    // If the adjustment fails, the caller gets no table rather than unadjusted rows.
    if (adjust && !AdjustGrayLut(table, colour_set, *adjust, ink_set)) return {};
    return table;
}

}  // namespace kova::halftone
