#pragma once

#include "halftone/common/ink_set_list.h"
#include "halftone/common/nqm_records.h"
#include "halftone/common/value_block.h"
#include "halftone/pipeline/colour/colour_conversion.h"
#include "halftone/pipeline/colour/ink_plane_buffer.h"

namespace kova::halftone {

class MemoryPool;
class HalftoneStage;

// The road of a band through the NQM engine: the conversion fills the ink planes, and the stage turns them into dots.
// It is built at job start and lives in the engine's pool, as do its parts. Their tables are bound afterwards.
struct ColourPipeline {
    ColourConversion conversion;
    InkPlaneBuffer* ink_buffer;
    HalftoneStage* stage;
};

// Null for a job that cannot be converted or halftoned. The ink set must outlive the pipeline.
ColourPipeline* BuildColourPipeline(const NqmImage& image, const NqmHalftone& halftone, const NqmOption& option,
                                    const NqmValueBlock& values, const InkSetList& ink_set, MemoryPool& pool);

}  // namespace kova::halftone
