/*
 * Assembles the pipeline in the order in which its parts depend on each other. The conversion
 * comes first, because it supplies the output width and sample size that both the stage and the
 * plane buffer are created with. The first part that fails ends the build with null.
 */
#include "halftone/pipeline/colour/colour_pipeline.h"

#include <optional>

#include "base/util/arithmetic.h"
#include "halftone/common/memory_pool.h"
#include "halftone/pipeline/colour/clear_option.h"
#include "halftone/pipeline/stage/halftone_stage.h"

namespace kova::halftone {
namespace {

// The planes of ink input that the clear option silences. None for an option that this input cannot follow.
std::optional<PlaneMask> BuildChannelMasks(ClearOption option, int32_t input_type, const InkSetList& ink_set) {
    // Without this test the mask below would keep every plane for these options, and the request
    // would be silently ignored.
    if (NeedsColourGrid(option) && input_type != INPUT_TYPE_RGB && input_type != INPUT_TYPE_CMYK) return std::nullopt;
    const ChannelMask channels = InkInputChannelMask(option, ink_set.FindLutOrderIndex(INK_CLEAR));
    PlaneMask masks;
    // True silences a plane, the reverse of Keeps. With the clear ink on plane 4, Without marks
    // only plane 4 and Only marks all the others.
    for (int plane = 0; plane < ink_set.GetLutOrderCount(); ++plane) masks[plane] = !channels.Keeps(plane);
    return masks;
}

// Half scale rounds up so that an odd last pixel keeps a dot: 5 pixels give 3, while scale 4 gives
// 20. A product that overflows gives none.
std::optional<int32_t> OutputWidth(const LineGeometry& geometry) {
    if (geometry.scale == HALF_SCALE) return CeilDiv(geometry.width, 2);
    return CheckedProduct({geometry.width, geometry.scale});
}

}  // namespace

ColourPipeline* BuildColourPipeline(const NqmImage& image, const NqmHalftone& halftone, const NqmOption& option,
                                    const NqmValueBlock& values, const InkSetList& ink_set, MemoryPool& pool) {
    const auto channel_masks = BuildChannelMasks(ClearOption{option.clear_flag}, image.input_type, ink_set);
    if (!channel_masks) return nullptr;
    const auto conversion = CreateColourConversion(image, halftone, values, ink_set);
    if (!conversion) return nullptr;
    const auto width = OutputWidth(conversion->geometry);
    if (!width) return nullptr;

    // Stage and buffer must be given the same sample size, as one reads what the other holds.
    const int sample_bytes = conversion->GetInkSampleBytes();
    HalftoneStage* const stage = CreateHalftoneStage(halftone, conversion->model, *width, sample_bytes, ink_set, pool);
    if (!stage) return nullptr;

    InkPlaneBuffer* const ink_buffer = CreateInkPlaneBuffer({.planes = ink_set.GetInkCount(),
                                                             .width = *width,
                                                             .sample_bytes = sample_bytes,
                                                             .has_attributes = image.intent_offset > 0,
                                                             .channel_masks = *channel_masks,
                                                             .blank_clear_ink = ink_set.FindLutOrderIndex(INK_CLEAR)},
                                                            pool);
    if (!ink_buffer) return nullptr;
    // An option that was never set is refused, and so stays off.
    ink_buffer->SetHalfScaleOption(values.half_scale_option);

    return pool.New<ColourPipeline>(*conversion, ink_buffer, stage);
}

}  // namespace kova::halftone
