/*
 * Loads the dot amounts of every ink from a description, checks them, and offers the operations
 * that compare and reshape the resulting tables. One refused ink makes the whole load fail.
 * Accumulating and splitting change a table in place: the first turns the amount of each size into
 * a sum over it and the larger sizes, so it must run just once, and the second cuts the table down
 * to the sizes of one plane.
 */
#include "halftone/pipeline/stage/dot_size_table.h"

#include <algorithm>
#include <numeric>

namespace kova::halftone {
namespace {

constexpr DetailCode NO_LEVELS{6751, 0};
constexpr DetailCode WRONG_LEVEL_COUNT{6752, 0};
constexpr DetailCode WRONG_FULL_COVERAGE{6753, 0};
constexpr DetailCode WRONG_SIZE_COUNT{6754, 0};
constexpr DetailCode SIZES_DECREASE{6755, 0};
constexpr DetailCode AMOUNT_WITHOUT_SIZE{6756, 0};
constexpr DetailCode DOUBLE_GAMMA_DIFFERS{6758, 0};

// Refuses a negative amount and a level whose sizes add up to more than full coverage.
// LoadDotSizeTable then returns an empty result without calling build.Fail.
bool LoadAmounts(const DotChannel& channel, DotSizeTable& table) {
    for (int32_t level = 0; level < HALFTONE_LEVEL_COUNT; ++level) {
        for (int32_t size = 0; size < table.size_count; ++size) {
            const int32_t amount = channel.DotDescriptionTableValue(size, level);
            if (amount < 0) return false;
            table.levels[level][size] = static_cast<uint16_t>(amount);
        }
        if (TotalAmount(table.levels[level]) > FULL_COVERAGE) return false;
    }
    return true;
}

bool SizesDecrease(const DotSizeTable& table) {
    // A copy, as the removal shifts the sizes. Zeros stand for unused sizes and are left out: 4,
    // 0, 9 passes as 4, 9, while 9, 0, 4 decreases. Equal sizes pass.
    auto sizes = table.sizes;
    return !std::is_sorted(sizes.begin(), std::remove(sizes.begin(), sizes.end(), 0));
}

bool HasAmountWithoutSize(const DotSizeTable& table) {
    for (int32_t size = 0; size < table.size_count; ++size)
        if (table.sizes[size] == 0 && UsesDotSize(table, size)) return true;
    return false;
}

std::optional<DotSizeTable> LoadDotSizeTable(const DotChannel* channel, int32_t size_count, EngineBuild build) {
    if (!channel || channel->width == 0) return build.Fail(NO_LEVELS);
    if (channel->width != HALFTONE_LEVEL_COUNT) return build.Fail(WRONG_LEVEL_COUNT);
    if (channel->parameter != FULL_COVERAGE) return build.Fail(WRONG_FULL_COVERAGE);
    if (channel->dot_count == 0 || channel->dot_count != size_count) return build.Fail(WRONG_SIZE_COUNT);

    DotSizeTable table{.size_count = size_count, .sizes = channel->dot_sizes, .double_gamma = channel->double_gamma};
    if (!LoadAmounts(*channel, table)) return std::nullopt;
    if (SizesDecrease(table)) return build.Fail(SIZES_DECREASE);
    if (HasAmountWithoutSize(table)) return build.Fail(AMOUNT_WITHOUT_SIZE);
    return table;
}

bool SameSizes(const DotSizeTable& first, const DotSizeTable& second) {
    return first.size_count == second.size_count && first.sizes == second.sizes;
}

template <typename Values>
void KeepPlaneSizes(Values& values, int32_t first_size) {
    // Starts zeroed, so the places behind the plane's sizes are cleared. Sizes and amounts both go
    // through here and so keep matching positions.
    Values kept{};
    std::copy_n(values.begin() + first_size, PLANE_DOT_SIZES, kept.begin());
    values = kept;
}

}  // namespace

std::optional<DotSizeTableSet> LoadDotSizeTableSet(const DotDescription& description, const InkSetList& ink_set,
                                                   EngineBuild build, MemoryPool& pool) {
    const DotSizeTableSet tables = pool.NewArray<DotSizeTable>(ink_set.GetInkCount());
    for (int32_t ink = 0; ink < ink_set.GetInkCount(); ++ink) {
        const DotChannel* channel = description.FindChannel(ink_set.GetInkCode(ink));
        const auto table = LoadDotSizeTable(channel, ink_set.GetInkMaxLevel(ink), build);
        if (!table) return std::nullopt;
        tables[ink] = *table;
    }

    // A set-up product of NQM_CPR states the pair of each ink.
    const auto differs = [&](const DotSizeTable& table) { return table.double_gamma != tables[0].double_gamma; };
    // Comparing with the first ink is enough. With no inks the lambda never runs, so tables[0] is
    // not read.
    if (!build.is_cpr && std::ranges::any_of(tables, differs)) return build.Fail(DOUBLE_GAMMA_DIFFERS);
    return tables;
}

bool SameDotSizeTables(std::span<const DotSizeTable> first, std::span<const DotSizeTable> second) {
    // The amounts are left out here; SameLevelRecords compares them too. Sets of different length
    // differ.
    return std::ranges::equal(first, second, SameSizes);
}

bool SameLevelRecords(const DotSizeTable& first, const DotSizeTable& second) {
    return SameSizes(first, second) && first.levels == second.levels;
}

bool UsesDotSize(const DotSizeTable& table, int32_t size) {
    return std::ranges::any_of(table.levels, [size](const DotAmounts& amounts) { return amounts[size] != 0; });
}

int32_t TotalAmount(const DotAmounts& amounts) {
    return std::accumulate(amounts.begin(), amounts.end(), 0);
}

DotAmounts AmountsAtPosition(const DotSizeTable& table, uint16_t position) {
    const auto [level, fraction] = SplitPosition(position);
    DotAmounts amounts = table.levels[level];
    if (level == LAST_HALFTONE_LEVEL) return amounts;
    for (int32_t size = 0; size < table.size_count; ++size) {
        const int32_t step = (table.levels[level + 1][size] - amounts[size]) * static_cast<int32_t>(fraction);
        // Integer division cuts towards zero, so half a level is added with the sign of the step.
        // Halfway from 10 to 13 the change of 1.5 becomes 2 and gives 12; from 13 to 10 it becomes
        // -2 and gives 11.
        const int32_t away_from_zero = step < 0 ? -POSITIONS_PER_LEVEL / 2 : POSITIONS_PER_LEVEL / 2;
        amounts[size] = static_cast<uint16_t>(amounts[size] + (step + away_from_zero) / POSITIONS_PER_LEVEL);
    }
    return amounts;
}

DotSizeTable ResampleDotSizeTable(const DotSizeTable& table, std::span<const uint32_t> gray_table, int32_t column,
                                  int32_t row_stride) {
    // The copy keeps the sizes, their count and the double gamma; only the levels are replaced.
    // `gray_table` has a row for each gray, and the low 16 bits of an entry are the position.
    DotSizeTable resampled = table;
    for (int32_t gray = 0; gray < HALFTONE_LEVEL_COUNT; ++gray)
        resampled.levels[gray] =
            AmountsAtPosition(table, static_cast<uint16_t>(gray_table[gray * row_stride + column]));
    return resampled;
}

UpsampledLevels UpsampleDotSizeTable(const DotSizeTable& table) {
    UpsampledLevels levels{};
    for (int32_t level = 0; level < HALFTONE_LEVEL_COUNT; ++level) {
        const DotAmounts& lower = table.levels[level];
        // The last level is paired with itself, so its second entry repeats it.
        const DotAmounts& upper = table.levels[std::min(level + 1, LAST_HALFTONE_LEVEL)];
        DotAmounts between{};
        std::ranges::transform(lower, upper, between.begin(), [](int a, int b) { return (a + b) / 2; });
        // Where one size takes over from another, halving each can lose a count of a coverage that is meant to hold.
        levels[2 * level] = lower;
        // With 5 and 0 below and 0 and 5 above, both halves are 2 and add up to 4, one short of 5,
        // so the lower entry is repeated.
        levels[2 * level + 1] = TotalAmount(lower) == TotalAmount(between) + 1 ? lower : between;
    }
    return levels;
}

void AccumulateDotSizes(DotAmounts& amounts) {
    // Runs from the largest size down: 10, 20, 5 becomes 35, 25, 5.
    std::partial_sum(amounts.rbegin(), amounts.rend(), amounts.rbegin());
}

void AccumulateDotSizes(DotSizeTable& table) {
    for (DotAmounts& amounts : table.levels) AccumulateDotSizes(amounts);
}

void SplitDotSizes(DotSizeTable& table, bool light) {
    // Tables that already fit a plane stay as they are, so a second call changes nothing.
    if (table.size_count <= PLANE_DOT_SIZES) return;
    const int32_t first_size = FirstSizeOfPlane(table.size_count, light);
    KeepPlaneSizes(table.sizes, first_size);
    for (DotAmounts& amounts : table.levels) KeepPlaneSizes(amounts, first_size);
    table.size_count = PLANE_DOT_SIZES;
}

}  // namespace kova::halftone
