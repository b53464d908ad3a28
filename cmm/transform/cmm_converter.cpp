/*
 * Binds a transform to one pixel format and converts rows of pixels with it. The constructor
 * checks formats and layout first, then prepares either an evaluator that runs the operations on
 * each pixel or a stage set up in advance. Convert takes the stage if there is one and the
 * evaluator otherwise. The evaluators borrow the operation lists kept in the transform, so the
 * transform must outlive a converter that uses them.
 */
#include "cmm/transform/cmm_converter.h"

#include "cmm/stages/row_steps.h"
#include "cmm/transform/stage_setup.h"

namespace kova::cmm {
namespace {

constexpr int64_t MAX_IMAGE_PIXELS = 90'000'000'000;

bool FormatCodesSuit(const CmmTransform& transform, const CmmPixelFormat& format, uint32_t flags) {
    if (flags & CMM_CONVERT_FIXED_CMYK_TO_LAB) {
        return transform.source_space == SpaceId::Cmyk && transform.destination_space == SpaceId::Lab &&
               CheckPixelFormatForSpace(format.source_format, SpaceId::Lab) &&
               CheckPixelFormatForSpace(format.destination_format, SpaceId::Cmyk);
    }
    // A gamut check yields one value per pixel, so no other destination format is accepted.
    if (transform.options.HasAny(CMM_OPTION_GAMUT_CHECK) && format.destination_format != PixelFormatCode::Gray8)
        return false;
    return CheckPixelFormatForSpace(format.source_format, transform.source_space) &&
           CheckPixelFormatForSpace(format.destination_format, transform.destination_space);
}

StagePixelRecord CheckConverterFormats(const CmmTransform& transform, const CmmPixelFormat& format, uint32_t flags) {
    Require(FormatCodesSuit(transform, format, flags), CmmError::FormatMismatch);
    const StagePixelRecord pixels = BuildStagePixelRecord(format);
    // The pixel count is widened to 64 bits before multiplying, since a product of two 32-bit
    // numbers could overflow before it meets the limit.
    Require(
        HoldsPixels(pixels.source, pixels.pixels_per_row, SpaceChannelCount(transform.source_space)) &&
            HoldsPixels(pixels.destination, pixels.pixels_per_row, SpaceChannelCount(transform.destination_space)) &&
            int64_t{format.pixels_per_line} * format.line_count <= MAX_IMAGE_PIXELS,
        CmmError::BadPixelLayout);
    return pixels;
}

const CmmOperationList& KeptOperations(const CmmTransform& transform) {
    // Throws std::bad_variant_access if the transform's stage did not keep its operations.
    return std::get<OperationStage>(transform.stage).operations;
}

}  // namespace

CmmConverter::CmmConverter(const CmmTransform& transform, const CmmPixelFormat& format, uint32_t flags)
    : m_Pixels(CheckConverterFormats(transform, format, flags)) {
    // An unsampled transform returns without making a stage, and the empty m_Stage is what later
    // sends Convert to the evaluator. Ink limits are stored here because the evaluator path has to
    // apply them itself.
    if (transform.quality == CmmQuality::Unsampled) {
        m_Evaluator.emplace(KeptOperations(transform), transform.EndConversions());
        m_SwapRow = MakeSwapRow(m_Pixels);
        if (StageFlags(transform, flags) & STAGE_LIMIT_INK) m_InkLimits = transform.options.ink_limits;
        return;
    }
    if (transform.both_profiles) {
        m_LinkEvaluators.emplace_back(KeptOperations(*transform.second_profile));
        m_LinkEvaluators.emplace_back(KeptOperations(*transform.both_profiles));
    }
    const uint32_t stage_flags = StageFlags(transform, flags);
    StageDescription description = SetupStage(transform, m_Pixels.source.samples.bits, stage_flags, m_GrayGrid);
    const CmmError error = MapStageError(CreateCmmStage(std::move(description), m_Pixels, stage_flags, m_Stage));
    Require(error == CmmError::None, error);
}

CmmError CmmConverter::Convert(int32_t lines, const uint8_t* source, uint8_t* destination) {
    return MapStageError(ForEachRow(m_Pixels, lines, source, destination, [this](const uint8_t* from, uint8_t* to) {
        // ForEachRow already steps through the lines, so the stage is given one row at a time.
        if (m_Stage) return RunCmmStage(*m_Stage, 1, from, to);
        // The order matters: samples are put into host order before any arithmetic, and the ink
        // limit works on the finished row before its byte order is restored.
        from = SourceInHostOrder(from, m_SwapRow);
        EvaluateOperationPixels(from, to);
        CopyAlphaChannel(m_Pixels, from, to);
        if (m_InkLimits && m_Pixels.destination.samples.format_class == FormatClass::Cmyk)
            LimitInkTotal(*m_InkLimits, m_Pixels, to);
        RestoreDestinationOrder(m_Pixels, to);
        return StageError::None;
    }));
}

// Samples are shifted, not scaled, on both sides: 255 is read as 255/256.
void CmmConverter::EvaluateOperationPixels(const uint8_t* source, uint8_t* destination) {
    const ChannelAccess in(m_Pixels.source);
    const ChannelAccess out(m_Pixels.destination);
    const int32_t inputs = InputChannels(m_Evaluator->Operations());
    const int32_t outputs = OutputChannels(m_Evaluator->Operations());
    // The sample depth must not exceed CARRY_BITS, or the shift count would be negative.
    const int32_t source_shift = CARRY_BITS - m_Pixels.source.samples.bits;
    const int32_t destination_bits = m_Pixels.destination.samples.bits;

    for (int32_t i = 0; i < m_Pixels.pixels_per_row; ++i) {
        // Source and destination share the index, so running backwards changes only the order of
        // the visits: a row of four goes 3, 2, 1, 0.
        const int32_t pixel = m_Pixels.RunsBackwards() ? m_Pixels.pixels_per_row - 1 - i : i;
        ColourValues values{};
        for (int32_t channel = 0; channel < inputs; ++channel)
            values[channel] = in.Get(source, pixel, channel) << source_shift;
        // Works in place, so the outputs replace the inputs in the same array, even where their
        // numbers differ.
        m_Evaluator->Evaluate(values);
        for (int32_t channel = 0; channel < outputs; ++channel) {
            // Rounding can reach one past the top: a carried value of 1 << CARRY_BITS becomes 256
            // at 8 bits and is clamped to 255. Negative results become 0.
            const int32_t sample = ShiftRightRounded(values[channel], CARRY_BITS - destination_bits);
            out.Set(destination, pixel, channel, std::clamp(sample, 0, (1 << destination_bits) - 1));
        }
    }
}

}  // namespace kova::cmm
