// The colour tables of one print mode. Like every parsed resource it points into the bytes it was parsed from, which
// are gone when job start returns, and the parser has checked every extent: an index below a count is safe.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "halftone/common/double_gamma_pair.h"
#include "halftone/common/engine_build.h"
#include "halftone/resources/value_array.h"

namespace kova::halftone {

// Which channels of a row are read; the others read as 0. `channel` may be -1, which names none.
struct ChannelMask {
    enum class Type { All, Without, Only };

    Type type = Type::All;
    int32_t channel = -1;

    bool Keeps(int32_t i) const { return type == Type::All || (i == channel) == (type == Type::Only); }
};

// Rows of ink values: the nodes of a grid, or one row for each input level of a ramp.
struct InkTable {
    int32_t slots = 0;                       // values in a row
    std::span<const uint8_t> channel_kinds;  // the ink codes of the slots in use; a mono table has none
    ValueArray levels;                       // the input level of each row, or of each grid point of an axis
    ValueArray values;

    int32_t ChannelCount() const { return static_cast<int32_t>(channel_kinds.size()); }
    int32_t LevelCount() const { return levels.Count(); }

    int32_t Value(int32_t row, int32_t slot, ChannelMask mask = {}) const {
        return mask.Keeps(slot) ? values[static_cast<size_t>(row) * slots + slot] : 0;
    }
};

// "clut", or "wlut" with 16-bit levels and values. Row i is node i; the first axis varies slowest. The levels, at
// least two, begin with 0, end with 255 (0xFF00) and never fall, but may repeat.
struct ColourGrid : InkTable {
    int32_t dimension = 0;  // 3 or 4
};

// "mlut", or "wmlt" with 16-bit levels and values. The levels are as those of a grid.
struct MonoTable : InkTable {
    int32_t kind = 0;
};

// "egry": the neutral axis of an RGB grid, in 16-bit values. The levels are bytes, as those of a grid.
struct GrayAxisTable : InkTable {
    int32_t kind = 0;
    int32_t gamma = -1;
    int32_t value_mask = 0;
};

// "abwp": the inks of gray printing, in 16-bit values. The levels are bytes in any order.
struct GrayTable : InkTable {
    int32_t gamma = -1;  // positive
    int32_t value_mask = 0;
};

inline constexpr int32_t TINT_RANGE = 75;

// One ink's change against the tint, as six points in no order of x; the last two lie at the ends of the range.
// The default, which an ink without an entry keeps, changes nothing.
struct TintCurve {
    std::array<int32_t, 6> x{0, 0, 0, 0, -TINT_RANGE, TINT_RANGE};
    std::array<int32_t, 6> y{};
};

// What a set without "ctcn" has for every ink: its numbers, as all the missing numbers of a set, are -1.
inline constexpr TintCurve MISSING_TINT_CURVE{{-1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}};

// "ctcn". Its dimension is always 4.
struct TintTable {
    int32_t flag = 0;                   // the unit of y: 1 per cent, 2 per mille
    std::array<TintCurve, 5> curves{};  // of ink codes 1 to 5
};

enum class LutVariant : int32_t { Bytes = 1, Words = 2 };

struct ColourSet {
    // In the NQM build the tables are always the 8-bit ones; in NQM_CPR those of the variant.
    LutVariant variant = LutVariant::Bytes;
    std::optional<ColourGrid> clut;
    std::optional<MonoTable> mlut;
    std::optional<GrayAxisTable> egry;
    std::optional<GrayTable> abwp;
    std::optional<TintTable> ctcn;  // read only beside "abwp"

    // Each is -1 when its chunk is missing.
    DoubleGammaPair cdbg{-1, -1};
    DoubleGammaPair mdbg{-1, -1};
    int32_t gamma = -1;
    int32_t inkd = -1;  // the ink limit of gray printing, 255 for one full ink; also -1 unless it is positive

    // NQM_CPR: the node levels that the set's list entry asks for, for whichever table is used; empty without a list.
    std::span<const int32_t> value_list;

    const DoubleGammaPair& DoubleGammaOf(bool monochrome) const { return monochrome ? mdbg : cdbg; }

    // Fills the first ChannelCount() values of `out` from a row of "egry": signed for NQM, unsigned for NQM_CPR.
    // False when "egry" has more channels than the grid has slots, or there is no grid.
    bool ColourSetEgryRow(int32_t row, ChannelMask mask, std::span<int32_t> out, EngineBuild build) const;

    // The tint curves of cyan, magenta and yellow; the first two are those of the light inks when "abwp" has both.
    // None when it has only one of them. Without "ctcn" each is MISSING_TINT_CURVE.
    std::optional<std::array<TintCurve, 3>> ColourSetSelectCtcn() const;
};

std::optional<ColourSet> ParseColourSet(std::span<const uint8_t> bytes, EngineBuild build);

}  // namespace kova::halftone
