// Corrects the wanted volumes of a job's inks for the printer at hand.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "halftone/pipeline/stage/tone_curve.h"

namespace kova::halftone {

struct HlcTable;
struct InkResource;

// Everything is borrowed and may be absent.
struct ToneCorrection {
    // Calibration curves, which take precedence.
    std::span<const uint8_t> calib_table;

    // Measured densities. The HL<c block of the job says which of them belong to a dot size, and the ink resource
    // turns their mean into the size's weight.
    std::span<const uint8_t> printer_id;
    const HlcTable* hlc_table = nullptr;
    const InkResource* ink_resource = nullptr;
    std::string_view micro_name;
    std::string_view ink_set_name;
};

// False for damaged data.
bool ApplyToneCorrection(const ToneCorrection& correction, const NqmHalftone& halftone, const InkSetList& ink_set,
                         EngineBuild build, std::span<const DotSizeTable> tables, ToneCurveSet curves);

}  // namespace kova::halftone
