// The one loop behind every separation kernel.
//
// Where the pixels of a block are alike, their mean is converted once, carefully, and smoothed with the step before.
// Across an edge each pixel is converted alone, from half as many nodes, so that the edge stays sharp.
#pragma once

#include <cstdint>

#include "halftone/kernels/block_strip.h"
#include "halftone/kernels/grid_sampler.h"
#include "halftone/kernels/plane_writer.h"
#include "halftone/kernels/threshold_correction.h"
#include "halftone/pipeline/colour/lut/direct_ink_table.h"

namespace kova::halftone {

struct KernelOptions {
    int channels;
    ThresholdPolicy threshold = ThresholdPolicy::None;
    bool clears_blank = false;  // an all-zero colour leaves the blank-clear ink at 0
    bool extra_ink = false;
};

template <KernelOptions OPTIONS, KernelRole ROLE, int INKS>
class Separator {
public:
    Separator(const SeparationArgs& args, const InkPlaneBuffer& buffer)
        : m_Sampler(args),
          m_Writer(buffer),
          m_Correction(args),
          m_KeptInks(KeptInks(args, buffer)),
          m_DirectInks(ROLE == KernelRole::Direct ? args.direct_inks->nodes.data() : nullptr),
          m_AveragesAmounts(buffer.GetHalfScaleGammaAverage()) {}

    void SeparateStrip(const BlockStrip& strip) {
        size_t x = strip.FirstOutputPixel();
        for (int step = 0, steps = strip.StepCount(); step < steps; ++step, x += StepWidthOf(ROLE)) {
            if (ROLE == KernelRole::OneRow || strip.IsSimilar(step)) [[likely]] {
                const Inks inks = ConvertBlock(strip, step);
                for (int row = 0; row < RowCountOf(ROLE); ++row) m_Writer.WriteInks(row, x, inks, inks);
            } else {
                SeparatePixels(strip, step, x);
            }
        }
    }

private:
    using Inks = InkLanes<INKS>;

    // A similar block is converted from 2 (RGB) or 4 (CMYK) nodes.
    static constexpr int LOG2_NODES = OPTIONS.channels == RGB_CHANNELS ? 1 : 2;

    // Smoothing sees the inks as they are before correction and clearing.
    Inks ConvertBlock(const BlockStrip& strip, int step) {
        const Colour mean = strip.MeanAt(step);
        const int group = strip.GroupAt(step);
        const StepDither dither = strip.DitherAt(step);

        Inks inks = m_Sampler.template Dithered<LOG2_NODES>(mean, group, dither);
        if constexpr (ROLE != KernelRole::Half) {
            // Averaging a value with itself changes nothing, and spares a branch that noise makes unpredictable.
            const Inks partner = Inks::Select(strip.IsSmoothed(step), m_PreviousInks, inks);
            inks = m_PreviousInks = (inks + partner).Divided(dither.SmoothingRounding(), 1);
        }
        if constexpr (OPTIONS.threshold != ThresholdPolicy::None) {
            inks.words[0] = m_Correction.Correct(inks.words[0], m_Sampler, strip, step);
        }
        return Finish(inks, {mean, strip.PixelAt(step, 0, 0).attribute});
    }

    void SeparatePixels(const BlockStrip& strip, int step, size_t x) const {
        for (int row = 0; row < RowCountOf(ROLE); ++row) {
            const Pixel left = strip.PixelAt(step, row, 0);
            const Pixel right = strip.PixelAt(step, row, 1);
            const Inks left_inks = ConvertPixel(left, strip.DitherAt(step));
            const Inks right_inks = ConvertPixel(right, strip.DitherAt(step));
            if constexpr (ROLE == KernelRole::Half) {
                const Inks mean = AveragePair(left_inks, left.Group(), right_inks, right.Group());
                m_Writer.WriteInks(row, x, mean, mean);
            } else {
                m_Writer.WriteInks(row, x, left_inks, right_inks);
            }
        }
    }

    Inks ConvertPixel(Pixel pixel, StepDither dither) const {
        if (ROLE == KernelRole::Direct && (pixel.attribute & ATTRIBUTE_DIRECT_INK) != 0) {
            return Inks::FromNode(m_DirectInks + pixel.colour[OPTIONS.channels - 1] * Inks::WORDS);
        }
        return Finish(m_Sampler.template Dithered<LOG2_NODES - 1>(pixel.colour, pixel.Group(), dither), pixel);
    }

    Inks AveragePair(const Inks& left, int left_group, const Inks& right, int right_group) const {
        if (!m_AveragesAmounts) return (left + right).Divided(0, 1);
        const GammaTables& left_curve = m_Sampler.Gamma(left_group);
        const GammaTables& right_curve = m_Sampler.Gamma(right_group);
        Inks mean;
        for (int ink = 0; ink < INKS; ++ink) {
            mean.Set(ink, LookupCurvePairAverage(left[ink], left_curve, right[ink], right_curve));
        }
        return mean;
    }

    // Clears the planes that the option set withholds from this pixel.
    Inks Finish(const Inks& inks, Pixel pixel) const {
        constexpr uint8_t NEVER_BLANK = ATTRIBUTE_DIRECT_INK | ATTRIBUTE_KEEP_BLANK;
        const auto [cyan, magenta, yellow, black] = pixel.colour;
        const bool blank =
            OPTIONS.clears_blank && (cyan | magenta | yellow | black | (pixel.attribute & NEVER_BLANK)) == 0;
        return blank || OPTIONS.extra_ink ? inks & m_KeptInks : inks;
    }

    static Inks KeptInks(const SeparationArgs& args, const InkPlaneBuffer& buffer) {
        Inks mask;
        for (int ink = 0; ink < INKS; ++ink) {
            const bool kept = OPTIONS.extra_ink ? ReceivesInk(*args.extra_ink, ink) : ink != buffer.GetBlankClearInk();
            mask.Set(ink, kept ? 0xFF : 0);
        }
        return mask;
    }

    const GridSampler<OPTIONS.channels, INKS, OPTIONS.extra_ink> m_Sampler;
    const PlaneWriter<INKS, StepWidthOf(ROLE)> m_Writer;
    ThresholdCorrection<OPTIONS.threshold, LOG2_NODES> m_Correction;
    const Inks m_KeptInks;
    const uint32_t* const m_DirectInks;
    const bool m_AveragesAmounts;
    Inks m_PreviousInks;
};

// Inlined whole, the separator is a set of locals that the byte stores into the planes cannot alias. Builds with checks
// do without that: instrumenting 230 such loops takes minutes.
template <KernelOptions OPTIONS, KernelRole ROLE, int INKS>
#if defined(NDEBUG)
[[gnu::flatten]]
#endif
void Separate(const SeparationArgs& args, InkPlaneBuffer& buffer) {
    Separator<OPTIONS, ROLE, INKS> separator(args, buffer);
    for (BlockStrip strip(args, ROLE, buffer); strip.Advance();) separator.SeparateStrip(strip);
}

}  // namespace kova::halftone
