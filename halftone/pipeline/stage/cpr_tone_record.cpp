/*
 * Builds the tone record of a plane in a fixed order: load the dot tables, derive their curves,
 * straighten tables made for a double gamma if the colour tables are wide, then correct and scale
 * the curves. Straightening finds, for each level, the place on the old volume curve that delivers
 * an evenly rising volume, and interpolates the dot amounts there. A refusal at any stage ends in
 * null.
 */
#include "halftone/pipeline/stage/cpr_tone_record.h"

#include <algorithm>

namespace kova::halftone {
namespace {

constexpr int32_t WIDE_LUT_DEPTH = 2;
constexpr DoubleGammaPair STRAIGHT{100, 100};

bool IsStraight(const DotSizeTable& table) {
    return table.double_gamma == STRAIGHT;
}

// -1 for a table without dots.
int32_t LastUsedSizeColumn(const DotSizeTable& table) {
    int32_t size = table.size_count - 1;
    while (size >= 0 && !UsesDotSize(table, size)) --size;
    return size;
}

// A level's amounts and the volume that they deliver.
struct VolumePoint {
    DotAmounts amounts;
    int64_t volume;
};

DotAmounts AmountsForVolume(int64_t volume, const VolumePoint& lower, const VolumePoint& upper) {
    DotAmounts amounts = lower.amounts;
    // Equal volumes leave nothing to interpolate and would divide by zero.
    if (upper.volume == lower.volume) return amounts;
    for (size_t size = 0; size < amounts.size(); ++size) {
        // Signed, because smaller dots can become fewer while larger ones take over. Halfway
        // between two volumes, amounts of 10 and 30 give 20.
        const int64_t rise = upper.amounts[size] - lower.amounts[size];
        const int64_t amount = amounts[size] + (volume - lower.volume) * rise / (upper.volume - lower.volume);
        // A rounded position can put the volume just below the lower point.
        amounts[size] = static_cast<uint16_t>(std::clamp<int64_t>(amount, 0, FULL_COVERAGE));
    }
    return amounts;
}

// The levels that deliver the wanted volumes. Behind the table's last level they tend to `solid`.
auto CprResampleAlongAxis(const DotSizeTable& table, const InkToneCurves& curves, const VolumePoint& solid) {
    const auto point = [&](uint32_t level) {
        return level < HALFTONE_LEVEL_COUNT ? VolumePoint{table.levels[level], curves.reference[level]} : solid;
    };
    const LevelPositions positions = ApplyToneCurveToTable(curves);
    // The new levels go into a copy, since point still reads the old ones from the table.
    auto levels = table.levels;
    for (int32_t i = 0; i < HALFTONE_LEVEL_COUNT; ++i) {
        const uint32_t level = SplitPosition(positions[i]).level;
        levels[i] = AmountsForVolume(curves.wanted[i], point(level), point(level + 1));
    }
    return levels;
}

void Straighten(DotSizeTable& table, InkToneCurves& curves) {
    // Set even for a table without dots, so that it counts as straight from here on.
    table.double_gamma = STRAIGHT;
    const int32_t largest = LastUsedSizeColumn(table);
    if (largest < 0) return;

    // The target is the largest used dot at full coverage, with the other sizes at 0. The product
    // is formed in 64 bits.
    VolumePoint solid{.volume = int64_t{table.sizes[largest]} * FULL_COVERAGE};
    solid.amounts[largest] = FULL_COVERAGE;
    for (int32_t level = 0; level < HALFTONE_LEVEL_COUNT; ++level)
        curves.wanted[level] = static_cast<uint32_t>(solid.volume * level / LAST_HALFTONE_LEVEL);
    table.levels = CprResampleAlongAxis(table, curves, solid);
    // Amounts are whole numbers, so the volumes really reached differ a little from the straight
    // line. Both curves are taken from the finished table and start out equal, with no correction
    // pending.
    curves.reference = curves.wanted = WeightedLevelCurve(table);
}

bool CprLoadToneCurve(HalftoneCurves& curves, const CprToneOptions& options, ToneCorrection correction,
                      const NqmHalftone& halftone, const InkSetList& ink_set) {
    // The correction was passed by value, so emptying a field here does not touch the caller's.
    if (!options.use_calibration) correction.calib_table = {};
    if (!options.use_densities) correction.printer_id = {};
    if (!ApplyToneCorrection(correction, halftone, ink_set, CPR_BUILD, curves.tables, curves.curves)) return false;
    if (!options.duties.empty()) ApplyDutyScales(curves, options.duties);
    return true;
}

}  // namespace

CprToneRecord* CprCreateToneRecord(const DotDescription& description, const CprToneOptions& options,
                                   const ToneCorrection& correction, const NqmHalftone& halftone,
                                   const InkSetList& ink_set, MemoryPool& pool) {
    const auto tables = LoadDotSizeTableSet(description, ink_set, CPR_BUILD, pool);
    const auto tone_curves = tables ? CreateToneCurveSet(*tables, CPR_BUILD, pool) : std::nullopt;
    if (!tone_curves) return nullptr;
    HalftoneCurves curves{*tables, *tone_curves};

    // This has to precede CprLoadToneCurve, because Straighten overwrites both curves and would
    // wipe out the corrections.
    if (options.settings.lut_depth == WIDE_LUT_DEPTH) {
        // A 16-bit colour set holds amounts already, so its dots must have been made for them.
        if (options.wide_lut && !std::ranges::all_of(curves.tables, IsStraight)) return nullptr;
        CprRescaleDotSizeTables(curves);
    }
    if (!CprLoadToneCurve(curves, options, correction, halftone, ink_set)) return nullptr;

    // Used when the colour set's value is 0 as well as when there is no colour set.
    const int32_t default_type = options.for_abr ? 1 : 0;
    return pool.New<CprToneRecord>(curves, options.abwp_value > 0 ? options.abwp_value : default_type);
}

void CprRescaleDotSizeTables(HalftoneCurves& curves) {
    // Tables and curves share one index for each ink. Straight tables are skipped, so a second
    // call changes nothing.
    for (size_t ink = 0; ink < curves.tables.size(); ++ink)
        if (!IsStraight(curves.tables[ink])) Straighten(curves.tables[ink], curves.curves[ink]);
}

}  // namespace kova::halftone
