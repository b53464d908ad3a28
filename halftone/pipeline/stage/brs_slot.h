// A BRS function of the host would give an ink a tone table of its own on each line. The engine accepts no such
// function, so in a job the slot stays empty.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "halftone/pipeline/stage/tone_curve.h"

namespace kova::halftone {

// For each level, the level to print in its place, in sixteenths.
using BrsTable = std::array<uint32_t, HALFTONE_LEVEL_COUNT>;

struct BrsSlot {
    struct Entry {
        int32_t ink_code;
        int32_t pass_line;
        const BrsTable* table;  // borrowed; null leaves the ink as it is
    };

    int32_t function = 0;  // 0 for none
    std::span<const Entry> entries;

    bool IsEmpty() const { return function == 0; }

    // Before each line. The engine has no way to call a function, so only an empty slot succeeds.
    bool RunBrsHook() const { return IsEmpty(); }

    // The curves for one pass of a plane. None when there is a function but no entry for the pass.
    std::optional<InkToneCurves> ApplyBrsTable(InkToneCurves curves, int32_t colour_code, int32_t pass_line) const;
};

}  // namespace kova::halftone
