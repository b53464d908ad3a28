/*
 * Builds an ink set's dot tables together with a pair of volume curves per ink, and later scales
 * the wanted curve by a duty. Both curves start out equal; the duty changes only the wanted one,
 * and the gap between the two is what reshapes the dots.
 */
#include "halftone/pipeline/stage/halftone_curves.h"

#include <algorithm>

namespace kova::halftone {
namespace {

constexpr DetailCode BAD_REFERENCE_CURVE{6852, 0};

// Leaves room in 32 bits for a fraction of eight bits and the largest duty.
constexpr uint32_t VOLUME_LIMIT = 0x400000;
constexpr int32_t MAX_DUTY = 4 * NEUTRAL_DUTY;

// A sorted curve ends in its largest volume, so testing the last entry bounds them all. Equal
// neighbours pass.
bool CheckToneCurves(std::span<const InkToneCurves> curves) {
    return std::ranges::all_of(curves, [](const InkToneCurves& ink) {
        return std::ranges::is_sorted(ink.reference) && ink.reference.back() < VOLUME_LIMIT;
    });
}

// volume x duty / 1024, with the duty's two bytes taken apart so that the product fits.
uint32_t ScaleByDuty(uint32_t volume, uint32_t duty) {
    // Volume 1000 at duty 1000 (3 x 256 + 232) gives 906 + 3000 + 2 = 3908, and a quarter of that
    // is 977. Adding 2 rounds to nearest, and duty 1024 returns the volume unchanged.
    return ((volume * (duty & 0xFF) >> 8) + volume * (duty >> 8) + 2) >> 2;
}

}  // namespace

HalftoneCurves* CreateHalftoneCurves(const DotDescription& description, const ToneCorrection& correction,
                                     const NqmHalftone& halftone, const InkSetList& ink_set, MemoryPool& pool) {
    const auto tables = LoadDotSizeTableSet(description, ink_set, NQM_BUILD, pool);
    const auto curves = tables ? CreateToneCurveSet(*tables, NQM_BUILD, pool) : std::nullopt;
    // Each step needs the one before it, so the correction only ever sees curves that passed their
    // check.
    if (!curves || !ApplyToneCorrection(correction, halftone, ink_set, NQM_BUILD, *tables, *curves)) return nullptr;
    return pool.New<HalftoneCurves>(*tables, *curves);
}

void FreeHalftoneCurves(const HalftoneCurves* curves, MemoryPool& pool) {
    if (!curves) return;
    // The arrays go first, because they are reached through the struct that is freed last.
    pool.PoolFree(curves->tables.data());
    pool.PoolFree(curves->curves.data());
    pool.PoolFree(curves);
}

std::optional<ToneCurveSet> CreateToneCurveSet(std::span<const DotSizeTable> tables, EngineBuild build,
                                               MemoryPool& pool) {
    const ToneCurveSet curves = pool.NewArray<InkToneCurves>(tables.size());
    for (size_t ink = 0; ink < tables.size(); ++ink) {
        const ToneCurve volumes = WeightedLevelCurve(tables[ink]);
        curves[ink] = {.reference = volumes, .wanted = volumes};
    }
    if (!CheckToneCurves(curves)) return build.Fail(BAD_REFERENCE_CURVE);
    return curves;
}

bool CheckDutyValues(std::span<const int32_t> duties, const InkSetList& ink_set) {
    const auto in_range = [](int32_t duty) { return duty >= 0 && duty <= MAX_DUTY; };
    // The span must hold at least one duty per ink, as taking the first ones does not check its
    // length.
    return std::ranges::all_of(duties.first(ink_set.GetInkCount()), in_range);
}

void ApplyDutyScales(HalftoneCurves& curves, std::span<const int32_t> duties) {
    for (size_t ink = 0; ink < curves.curves.size(); ++ink) {
        curves.curves[ink].duty = duties[ink];
        // Scales in place, so calls add up: duty 512 applied twice leaves a quarter of the volume.
        for (uint32_t& volume : curves.curves[ink].wanted) volume = ScaleByDuty(volume, duties[ink]);
    }
}

}  // namespace kova::halftone
