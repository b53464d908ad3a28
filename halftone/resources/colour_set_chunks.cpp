/*
 * Reads the chunks of a colour set field by field, in stored order, through the caller's
 * ByteReader. A failed read stays with that reader, so a run of reads can be tested once with Ok()
 * at its end. The grid reader and the ramp readers share the helpers for channel kinds, levels and
 * values, and what they return still points at the chunk's bytes. A broken rule ends the read with
 * an empty result, for some rules with a detail code passed to build.Fail.
 */
#include "halftone/resources/colour_set_chunks.h"

#include <algorithm>
#include <cstdlib>

#include "halftone/common/ink_set_list.h"
#include "halftone/resources/resource_format.h"

namespace kova::halftone {
namespace {

constexpr DetailCode BAD_DIMENSION = ResourceCode(4454);
constexpr DetailCode AXIS_SIZES_DIFFER = ResourceCode(4455);
constexpr DetailCode AXIS_LEVELS_DIFFER = ResourceCode(4456);
constexpr DetailCode BAD_GRID_LEVELS = ResourceCode(4457);
constexpr DetailCode BAD_MONO_LEVELS = ResourceCode(4458);
constexpr DetailCode BAD_VALUE_FORMAT = ResourceCode(4459);
constexpr DetailCode BAD_GRAY_AXIS_LEVELS = ResourceCode(4460);

constexpr uint8_t END_OF_CHANNELS = 255;
constexpr std::array<int32_t, 4> VALUE_MASKS = {0x0FF0, 0x0FFF, 0x00FF, 0xFF00};
constexpr uint8_t GRAY_TABLE_FORMAT = 1;
constexpr int32_t MAX_GRAY_SLOTS = 12;
constexpr uint8_t ALL_INKS_KIND = 20;

constexpr uint8_t TINT_DIMENSION = 4;
constexpr int TINT_RANGE_COUNT = 3;

// The number of the LutVariant enumerator doubles as the size of a value in bytes, so renumbering
// the enum would change how much is read.
ValueArray TakeValues(ByteReader& in, uint64_t count, LutVariant variant) {
    const auto value_size = static_cast<int32_t>(variant);
    return {in.Take(count, static_cast<uint64_t>(value_size)), value_size};
}

// The reader moves past all slots even when the end mark comes early. With 4 slots holding 1, 2,
// 255, 0 the result is 1, 2 and the reader has still moved 4 bytes.
std::span<const uint8_t> TakeChannelKinds(ByteReader& in, int32_t slots) {
    const auto kinds = in.Take(static_cast<uint64_t>(slots));
    return {kinds.begin(), std::ranges::find(kinds, END_OF_CHANNELS)};
}

// The part that every ramp ends with: a level for each row, then the rows.
void TakeRows(ByteReader& in, int32_t rows, LutVariant level_size, LutVariant value_size, InkTable& table) {
    table.levels = TakeValues(in, static_cast<uint64_t>(rows), level_size);
    // table.slots is the length of a row and must be set before the call: 17 rows of 4 slots take
    // 68 values.
    table.values = TakeValues(in, static_cast<uint64_t>(rows) * static_cast<uint64_t>(table.slots), value_size);
}

// Accepts a ramp that starts at 0, ends at the full level and never falls. Bytes 0, 128, 128, 255
// pass, while 0, 200, 100, 255 do not. Testing the count first keeps count - 1 from wrapping on an
// empty table.
bool IsLevelTable(const ValueArray& levels) {
    const auto count = static_cast<size_t>(levels.Count());
    if (count < 2 || levels[0] != 0 || levels[count - 1] != (levels.IsWide() ? 0xFF00 : 0xFF)) return false;
    for (size_t i = 1; i < count; ++i)
        if (levels[i] < levels[i - 1]) return false;
    return true;
}

// Inks without a curve of their own may have an entry all the same.
bool IsSkippedTintKind(uint8_t kind) {
    // Of the numbers up to 23 this leaves 1 to 6, 17 to 19 and 22 for the caller to judge.
    return kind == 0 || (kind >= 7 && kind <= 16) || kind == 20 || kind == 21 || kind == 23;
}

// The chunk holds four x values, the ends being implied, and six y values that begin with those of the ends.
std::optional<TintCurve> ReadTintCurve(ByteReader xs, ByteReader ys, int32_t flag) {
    // Braced initialisers run from left to right, which keeps the reads in stored order; as
    // arguments of a function call they would have no fixed order.
    const std::array<int32_t, 4> x = {xs.S16(), xs.S16(), xs.S16(), xs.S16()};
    const std::array<int32_t, 6> y = {ys.S16(), ys.S16(), ys.S16(), ys.S16(), ys.S16(), ys.S16()};
    if (!xs.Ok() || !ys.Ok()) return std::nullopt;
    if (std::ranges::any_of(x, [](int32_t value) { return std::abs(value) > TINT_RANGE; })) return std::nullopt;
    if ((flag == 1 || flag == 2) && y[2] != 0) return std::nullopt;
    // Stored x[i] pairs with y[i + 2], while y[0] belongs to TINT_RANGE and y[1] to -TINT_RANGE.
    // The two lists must be reordered together or the pairs come apart.
    return TintCurve{{x[2], x[0], x[3], x[1], -TINT_RANGE, TINT_RANGE}, {y[4], y[2], y[5], y[3], y[1], y[0]}};
}

}  // namespace

std::optional<ColourGrid> ReadColourGrid(ByteReader& in, LutVariant variant, EngineBuild build) {
    ColourGrid grid;
    grid.dimension = in.U8();
    grid.slots = in.U8();
    in.Skip(1);
    if (grid.dimension != 3 && grid.dimension != 4) return build.Fail(BAD_DIMENSION);

    const auto axis_sizes = in.Take(static_cast<uint64_t>(grid.dimension));
    if (!in.Ok()) return std::nullopt;
    const uint8_t points = axis_sizes[0];
    if (std::ranges::count(axis_sizes, points) != grid.dimension) return build.Fail(AXIS_SIZES_DIFFER);
    grid.channel_kinds = TakeChannelKinds(in, grid.slots);

    const auto value_size = static_cast<int32_t>(variant);
    const auto first_axis = in.Take(points, static_cast<uint64_t>(value_size));
    // Grows to points to the power of the dimension: 17 points on 3 axes make 4913 nodes. It is 64
    // bits wide because 255 points on 4 axes already make 4228250625, before the slots are
    // multiplied in.
    uint64_t nodes = points;
    for (int32_t axis = 1; axis < grid.dimension; ++axis, nodes *= points) {
        const auto levels = in.Take(first_axis.size());
        if (!in.Ok()) return std::nullopt;
        if (!std::ranges::equal(levels, first_axis)) return build.Fail(AXIS_LEVELS_DIFFER);
    }
    // The loop has shown every axis to be equal byte for byte, so the first one can stand for all.
    grid.levels = {first_axis, value_size};
    if (!IsLevelTable(grid.levels)) return build.Fail(BAD_GRID_LEVELS);

    grid.values = TakeValues(in, nodes * static_cast<uint64_t>(grid.slots), variant);
    return in.Ok() ? std::optional(grid) : std::nullopt;
}

std::optional<MonoTable> ReadMonoTable(ByteReader& in, LutVariant variant, EngineBuild build) {
    MonoTable table;
    table.kind = in.U8();
    table.slots = in.U8();
    in.Skip(1);
    // The row count is read as an argument, and so before TakeRows takes anything from the same
    // reader.
    TakeRows(in, in.U8(), variant, variant, table);
    if (!in.Ok()) return std::nullopt;
    if (!IsLevelTable(table.levels)) return build.Fail(BAD_MONO_LEVELS);
    return table;
}

std::optional<GrayAxisTable> ReadGrayAxisTable(ByteReader& in, EngineBuild build) {
    GrayAxisTable table;
    table.kind = in.U8();
    table.slots = in.U8();
    in.Skip(1);
    const int32_t rows = in.U8();
    table.gamma = in.S16();
    in.Skip(1);
    const uint8_t mask_index = in.U8();
    in.Skip(2);
    if (mask_index >= VALUE_MASKS.size()) return build.Fail(BAD_VALUE_FORMAT);
    table.value_mask = VALUE_MASKS[mask_index];

    table.channel_kinds = TakeChannelKinds(in, table.slots);
    // Levels are bytes here although the values are words, so the ramp has to end at 0xFF.
    TakeRows(in, rows, LutVariant::Bytes, LutVariant::Words, table);
    if (!in.Ok()) return std::nullopt;
    if (!IsLevelTable(table.levels)) return build.Fail(BAD_GRAY_AXIS_LEVELS);
    return table;
}

std::optional<GrayTable> ReadGrayTable(ByteReader& in, EngineBuild build) {
    if (in.U8() != GRAY_TABLE_FORMAT) return build.Fail(BAD_VALUE_FORMAT);
    GrayTable table;
    table.slots = in.U8();
    in.Skip(1);
    const int32_t rows = in.S16();
    table.gamma = in.S16();
    in.Skip(1);
    const uint8_t mask_index = in.U8();
    in.Skip(2);
    // These limits carry no detail code, unlike the format test above. The mask index must be
    // below 4 before it selects a mask.
    if (table.slots > MAX_GRAY_SLOTS || table.gamma <= 0 || mask_index >= VALUE_MASKS.size()) return std::nullopt;
    table.value_mask = VALUE_MASKS[mask_index];

    table.channel_kinds = TakeChannelKinds(in, table.slots);
    TakeRows(in, rows, LutVariant::Bytes, LutVariant::Words, table);
    return in.Ok() ? std::optional(table) : std::nullopt;
}

std::optional<TintTable> ReadTintTable(ByteReader& in) {
    TintTable table;
    const uint8_t entries = in.U8();
    in.Skip(1);
    if (in.U8() != TINT_DIMENSION) return std::nullopt;
    table.flag = in.U8();
    const auto kinds = in.Take(entries);
    // Each range is stored as its upper end, then its lower end, and || keeps the two reads in
    // that order.
    for (int range = 0; range < TINT_RANGE_COUNT; ++range)
        if (in.S16() != TINT_RANGE || in.S16() != -TINT_RANGE) return std::nullopt;

    constexpr size_t X_RECORD_SIZE = 4 * sizeof(int16_t);
    constexpr size_t Y_RECORD_SIZE = 6 * sizeof(int16_t);
    const size_t x_records = in.Position();
    // All x records come before all y records. With 5 entries the y records start 40 bytes after
    // the x records, and entry 2 lies 16 bytes into the one block and 24 into the other.
    const size_t y_records = x_records + X_RECORD_SIZE * entries;
    for (size_t i = 0; i < kinds.size(); ++i) {
        // A skipped entry still occupies its two records, so i must go on counting it.
        if (IsSkippedTintKind(kinds[i])) continue;
        if (kinds[i] > INK_LIGHT_MAGENTA) return std::nullopt;
        const auto curve =
            ReadTintCurve(in.At(x_records + X_RECORD_SIZE * i), in.At(y_records + Y_RECORD_SIZE * i), table.flag);
        if (!curve) return std::nullopt;
        // A kind that occurs twice keeps its later curve, and one that never occurs keeps the
        // default.
        table.curves[kinds[i] - size_t{INK_CYAN}] = *curve;
    }
    return table;
}

std::optional<int32_t> ReadInkLimit(ByteReader& in) {
    in.Skip(1);
    const auto kinds = in.Take(in.U8());
    const auto all_inks = std::ranges::find(kinds, ALL_INKS_KIND);
    if (all_inks == kinds.end()) return std::nullopt;
    // The values follow the kinds in the same order. For kinds 1, 20, 3 the match is at index 1,
    // so one value is skipped and the second is returned. A value cut short shows only in the
    // state of the reader.
    in.Skip(static_cast<uint64_t>(all_inks - kinds.begin()), sizeof(int16_t));
    return in.S16();
}

}  // namespace kova::halftone
