// The dot tables and tone curves of one plane and line pass of an NQM_CPR job.
#pragma once

#include <cstdint>
#include <span>

#include "halftone/pipeline/stage/halftone_curves.h"

namespace kova::halftone {

struct CprToneOptions {
    CprJobSettings settings;
    bool for_abr = false;     // create mode 4, not 2
    int32_t abwp_value = -1;  // of the plane's colour set; -1 without one
    bool wide_lut = false;    // that colour set is of the 16-bit variant
    // The ink-select entry's flags B and C.
    bool use_calibration = true;
    bool use_densities = true;
    std::span<const int32_t> duties;  // have passed CheckDutyValues; empty with a duty factor
};

struct CprToneRecord {
    // A table's double-gamma pair and the duty beside its curves go into the record of its ink.
    HalftoneCurves curves;
    int32_t table_type = 0;
};

// Loads the tables, straightens them where the colour tables need it, and corrects and scales the curves. Null when
// something is refused.
CprToneRecord* CprCreateToneRecord(const DotDescription& description, const CprToneOptions& options,
                                   const ToneCorrection& correction, const NqmHalftone& halftone,
                                   const InkSetList& ink_set, MemoryPool& pool);

// A 16-bit colour table holds ink amounts, not values on a double-gamma curve. This rebuilds each table that was made
// for such a curve, so that its volume rises in a straight line to full coverage with its largest dots.
void CprRescaleDotSizeTables(HalftoneCurves& curves);

}  // namespace kova::halftone
