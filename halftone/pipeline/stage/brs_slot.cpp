/*
 * Replaces the wanted curve of one ink and pass by way of the host's table, leaving the reference
 * curve alone.
 */
#include "halftone/pipeline/stage/brs_slot.h"

#include <algorithm>

namespace kova::halftone {
namespace {

constexpr uint32_t POSITIONS_PER_TABLE_STEP = POSITIONS_PER_LEVEL / 16;
constexpr int32_t INK_CODE_MASK = 0xFF;

}  // namespace

std::optional<InkToneCurves> BrsSlot::ApplyBrsTable(InkToneCurves curves, int32_t colour_code,
                                                    int32_t pass_line) const {
    if (IsEmpty()) return curves;
    // The first match wins, and only the low byte of the colour code counts.
    const auto entry = std::ranges::find_if(entries, [&](const Entry& candidate) {
        return candidate.ink_code == (colour_code & INK_CODE_MASK) && candidate.pass_line == pass_line;
    });
    if (entry == entries.end()) return std::nullopt;
    if (!entry->table) return curves;

    LevelPositions positions = *entry->table;
    // A table value of 40 sixteenths means level 2.5, here in the finer units of RemapToneCurve.
    for (uint32_t& position : positions) position *= POSITIONS_PER_TABLE_STEP;
    curves.wanted = RemapToneCurve(curves, positions);
    return curves;
}

}  // namespace kova::halftone
