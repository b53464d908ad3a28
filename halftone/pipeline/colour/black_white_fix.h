// At half scale a black pixel beside a white one would be averaged into a halftoned gray, which frays the edges of
// text. The fix-up prints one medium black dot for such a pair instead.
#pragma once

#include <cstdint>

#include "halftone/pipeline/colour/colour_pipeline.h"

namespace kova::halftone {

bool IsBlackWhiteFixAllowed(const NqmHalftone& halftone, const InkSetList& ink_set);

// Runs on the lines that were just halftoned into `output_rows`: for each line, a row or null for every colour code.
// It changes nothing unless the job is RGB and has the fix-up on. False without output rows.
bool FixBlackWhitePairsInBand(const ColourPipeline& pipeline, const InputLines& lines, uint8_t* const* output_rows);

}  // namespace kova::halftone
