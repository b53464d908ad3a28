/*
 * Turns each plane's dot amounts and screen thresholds into tables that name one ready-made dot
 * pattern for each screen cell and range of levels. A plane whose prepared record and screen
 * descriptor equal an earlier plane's takes over that table. Otherwise the table is built cell by
 * cell: thresholds are counted into dots, levels gathered into ranges, surplus ranges merged, and
 * each range's dots looked up in the list of combinations. A failure in one plane gives null for
 * the whole set.
 */
#include "halftone/pipeline/stage/dot_level_table.h"

#include <algorithm>
#include <bit>
#include <compare>
#include <vector>

#include "base/util/byte_order.h"

namespace kova::halftone {
namespace {

constexpr int32_t SEVERAL_SCREEN_ROWS = 7551;
constexpr int32_t NO_GAMMA_TABLES = 7651;

constexpr int32_t SMALL_CELL_PIXELS = 8;
constexpr int32_t LARGE_CELL_PIXELS = 16;

// How many pixels of a cell print each size. The larger dots go to the lower thresholds.
struct DotCounts {
    int32_t large = 0;
    int32_t medium = 0;
    int32_t small = 0;

    int32_t Total() const { return large + medium + small; }
    // Compares large first, then medium, then small. ListCombinations nests its loops in the same
    // order, which the binary search in CreateDotLevelTable relies on.
    auto operator<=>(const DotCounts&) const = default;
};

// The levels up to `bound` print `dots`.
struct LevelRange {
    uint8_t bound;
    DotCounts dots;
};

// Every way to fill a cell, in rising order.
std::vector<DotCounts> ListCombinations(int32_t pixels) {
    std::vector<DotCounts> combinations;
    for (int32_t large = 0; large <= pixels; ++large)
        for (int32_t medium = 0; large + medium <= pixels; ++medium)
            for (int32_t small = 0; large + medium + small <= pixels; ++small)
                combinations.push_back({large, medium, small});
    return combinations;
}

// Each size adds one to the code of the pixels that print it or a larger one.
uint32_t PatternOf(DotCounts dots) {
    // Sets the low bit of the first `pixels` bit pairs; 16 pixels shift by 32, hence the 64-bit
    // one. For one dot of each size the sum is 1 + 5 + 21 = 27, binary 011011, so ranks 0, 1 and 2
    // get codes 3, 2 and 1.
    const auto ones = [](int32_t pixels) { return static_cast<uint32_t>(((uint64_t{1} << 2 * pixels) - 1) / 3); };
    return ones(dots.large) + ones(dots.large + dots.medium) + ones(dots.Total());
}

uint64_t PackRanks(std::span<const uint8_t> ranks) {
    // Gives 3 bits for 8 ranks and 4 for 16. Ranks must be below that count, or neighbours would
    // overlap.
    const int bits = std::countr_zero(ranks.size());
    uint64_t packed = 0;
    for (size_t pixel = 0; pixel < ranks.size(); ++pixel) packed |= uint64_t{ranks[pixel]} << pixel * bits;
    return packed;
}

DotCounts CountDots(std::span<const uint16_t> sorted_thresholds, const DotAmounts& accumulated) {
    size_t rank = 0;
    const auto take_below = [&](uint16_t amount) {
        int32_t count = 0;
        for (; rank < sorted_thresholds.size() && sorted_thresholds[rank] < amount; ++rank) ++count;
        return count;
    };
    // The braces fix the order from left to right, and `rank` carries over, so a threshold taken
    // by a larger size is not counted again. Thresholds 10, 20, 30, 40 with accumulated amounts
    // 35, 25, 10 give two medium dots and one small; a threshold equal to the amount does not
    // count.
    return {take_below(accumulated[2]), take_below(accumulated[1]), take_below(accumulated[0])};
}

// A new range starts wherever the cell gets darker without losing dots.
std::vector<LevelRange> FindLevelRanges(std::span<const uint16_t> sorted_thresholds, const DotSizeTable& record) {
    std::vector<LevelRange> ranges = {{LAST_HALFTONE_LEVEL, {}}};
    for (int32_t level = 1; level < HALFTONE_LEVEL_COUNT; ++level) {
        const DotCounts dots = CountDots(sorted_thresholds, record.levels[level]);
        // A level passed over here prints the dots of the range before it. One large and three
        // small dots rank above five small ones but are one dot fewer, so they start no range.
        if (dots <= ranges.back().dots || dots.Total() < ranges.back().dots.Total()) continue;
        ranges.back().bound = static_cast<uint8_t>(level - 1);
        ranges.push_back({LAST_HALFTONE_LEVEL, dots});
    }
    return ranges;
}

// Merges the darkest ranges two by two until `entries` are left. There are at most twice as many.
void MergeLevelRanges(std::vector<LevelRange>& ranges, size_t entries, const GammaTables& gamma) {
    if (ranges.size() <= entries) return;
    // With 40 ranges and 32 entries the first 24 stay and the other 16 form 8 pairs. More than
    // twice `entries` would wrap this unsigned difference; the caller rules that out.
    const size_t kept = 2 * entries - ranges.size();
    for (size_t to = kept, from = kept; to + 1 < entries; ++to, from += 2) {
        // The bounds are averaged on the forward gamma curve and brought back through the inverse
        // one. The pair prints the dots of its lighter range.
        const uint32_t mean = (gamma.forward[ranges[from].bound] + gamma.forward[ranges[from + 1].bound] + 1) / 2;
        ranges[to] = {LookupCurve8(gamma.inverse, mean), ranges[from].dots};
    }
    // The last pair keeps its darker range instead, so the darkest dots and the closing bound of
    // 255 survive.
    ranges[entries - 1] = ranges.back();
    ranges.resize(entries);
}

int32_t EntriesPerCell(DotLevelLayout layout, int32_t pixels) {
    const bool few =
        layout == DotLevelLayout::ByCellSize ? pixels == SMALL_CELL_PIXELS : layout == DotLevelLayout::Entries32;
    return few ? 32 : 64;
}

const DotLevelTable* CreateDotLevelTable(const ScreenDescriptor& descriptor, const GammaTables& gamma,
                                         const DotSizeTable& record, DotLevelLayout layout, MemoryPool& pool) {
    const int32_t pixels = descriptor.geometry.CellPixels();
    if (pixels != SMALL_CELL_PIXELS && pixels != LARGE_CELL_PIXELS) return nullptr;
    if (record.size_count != 1 && record.size_count != PLANE_DOT_SIZES) return nullptr;

    const std::vector<DotCounts> combinations = ListCombinations(pixels);
    const auto patterns = pool.NewArray<uint32_t>(std::bit_ceil(combinations.size()));
    std::ranges::transform(combinations, patterns.begin(), PatternOf);

    const size_t cells = descriptor.geometry.CellCount();
    const int32_t entries = EntriesPerCell(layout, pixels);
    const auto bounds = pool.NewArray<uint8_t>(uint64_t{cells} * entries);
    const auto indexes = pool.NewArray<uint16_t>(bounds.size());
    const auto rank_patterns = pool.NewArray<uint8_t>(uint64_t{cells} * sizeof(uint64_t));
    for (size_t cell = 0; cell < cells; ++cell) {
        StoreLittle(&rank_patterns[cell * sizeof(uint64_t)],
                    PackRanks(descriptor.ranks.subspan(cell * pixels, pixels)));
        auto ranges = FindLevelRanges(descriptor.sorted_thresholds.subspan(cell * pixels, pixels), record);
        if (std::ssize(ranges) > 2 * entries) return nullptr;
        MergeLevelRanges(ranges, entries, gamma);
        for (size_t i = 0; i < ranges.size(); ++i) {
            // A cell's dots never outnumber its pixels, so they are in the list and the lower
            // bound is an exact hit.
            const auto combination = std::ranges::lower_bound(combinations, ranges[i].dots);
            bounds[cell * entries + i] = ranges[i].bound;
            indexes[cell * entries + i] = static_cast<uint16_t>(combination - combinations.begin());
        }
    }
    return pool.New<DotLevelTable>(descriptor.geometry, entries, bounds, indexes, patterns, rank_patterns);
}

DotSizeTable BuildDotLevelRecord(const HalftoneCurves& curves, int32_t ink, bool light, bool tone_mapping) {
    DotSizeTable record = curves.tables[ink];
    if (tone_mapping) record = MapDotSizesThroughCurve(record, curves.curves[ink]);
    // Summing before the split makes a kept size count all larger ones, including those that the
    // split then drops.
    AccumulateDotSizes(record);
    SplitDotSizes(record, light);
    return record;
}

// What a table is made from.
struct PlaneSource {
    const ScreenDescriptor* descriptor;
    DotSizeTable record;

    bool operator==(const PlaneSource& other) const {
        return descriptor == other.descriptor && SameLevelRecords(record, other.record);
    }
};

}  // namespace

const DotLevelTableSet* CreateDotLevelTableSet(const GammaTables* gamma, const HalftoneCurves& curves,
                                               const ScreenTables& screens, DotLevelLayout layout, bool tone_mapping,
                                               const InkSetList& ink_set, MemoryPool& pool) {
    if (screens.RowCount() != 1 || !gamma) {
        NqmSetLastError(screens.RowCount() != 1 ? SEVERAL_SCREEN_ROWS : NO_GAMMA_TABLES);
        return nullptr;
    }

    DotLevelTableSet set;
    std::vector<PlaneSource> sources;
    for (int32_t plane = 0; plane < ink_set.GetColourCodeCount(); ++plane) {
        const int32_t ink = ink_set.GetColourCodeInkIndex(plane);
        const bool light = ink_set.IsLightInk(ink_set.GetColourCode(plane)) == 1;
        const ScreenDescriptor* descriptor = screens.GetScreenDescriptor(0, ink);
        if (!descriptor) return nullptr;
        sources.push_back({descriptor, BuildDotLevelRecord(curves, ink, light, tone_mapping)});

        // `sources` grows by one each round, so its indexes are plane indexes. The search finds
        // the plane's own entry at the latest; a smaller index means that the table already
        // exists.
        const auto first_alike = std::find(sources.begin(), sources.end(), sources.back()) - sources.begin();
        if (first_alike == plane) {
            set.tables[plane] = CreateDotLevelTable(*descriptor, *gamma, sources.back().record, layout, pool);
            if (!set.tables[plane]) return nullptr;
            ++set.built_count;
        }
        set.tables[plane] = set.tables[first_alike];
    }
    return pool.New<DotLevelTableSet>(set);
}

}  // namespace kova::halftone
