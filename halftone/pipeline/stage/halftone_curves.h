// The dot tables of one plane group and line pass, with the tone curves that reshape them.
#pragma once

#include <cstdint>
#include <span>

#include "halftone/pipeline/stage/dot_size_table.h"
#include "halftone/pipeline/stage/tone_correction.h"
#include "halftone/pipeline/stage/tone_curve.h"

namespace kova::halftone {

// Lives in the pool and points into no resource.
struct HalftoneCurves {
    DotSizeTableSet tables;
    ToneCurveSet curves;
};

// Null when the description or the correction is refused; the last error may then say why.
HalftoneCurves* CreateHalftoneCurves(const DotDescription& description, const ToneCorrection& correction,
                                     const NqmHalftone& halftone, const InkSetList& ink_set, MemoryPool& pool);

// Gives the curves back to the pool before it ends.
void FreeHalftoneCurves(const HalftoneCurves* curves, MemoryPool& pool);

// Curves that want what the tables deliver. None when the volume of a table falls anywhere or is too large.
std::optional<ToneCurveSet> CreateToneCurveSet(std::span<const DotSizeTable> tables, EngineBuild build,
                                               MemoryPool& pool);

// Whether a duty block of either build holds a duty from 0 to 4096 for every ink.
bool CheckDutyValues(std::span<const int32_t> duties, const InkSetList& ink_set);

// Scales the wanted volumes of each ink by its duty / 1024. The duties have passed CheckDutyValues.
void ApplyDutyScales(HalftoneCurves& curves, std::span<const int32_t> duties);

}  // namespace kova::halftone
