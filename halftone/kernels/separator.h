// The one loop behind every separation kernel.
//
// A step looks at a block of 2 x 2 input pixels. Where they are alike, their mean is converted once, carefully, and
// smoothed with the step before. Across an edge each pixel is converted alone, from half as many nodes, so that the
// edge stays sharp. Wherever a step covers a single input column, the block's right pixels are its left ones.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "halftone/kernels/grid_sampler.h"
#include "halftone/kernels/pixel_source.h"
#include "halftone/kernels/plane_writer.h"
#include "halftone/kernels/separation_dither.h"
#include "halftone/kernels/threshold_correction.h"
#include "halftone/pipeline/colour/lut/direct_ink_table.h"

namespace kova::halftone {

struct KernelOptions {
    int channels;  // 3 for RGB, 4 for CMYK
    ThresholdPolicy threshold = ThresholdPolicy::None;
    bool clears_blank = false;  // an all-zero colour leaves the blank-clear ink at 0
    bool extra_ink = false;
};

enum class KernelRole {
    OneRow,  // identical lines at an even scale: a step reads one pixel and writes two to row 0
    TwoRow,  // a step writes two pixels to each row
    Direct,  // the same, with direct-ink pixels
    Half,    // a step writes one pixel to each row, and nothing is smoothed
};

template <KernelOptions OPTIONS, KernelRole ROLE, int INKS>
class Separator {
public:
    Separator(const SeparationArgs& args, const InkPlaneBuffer& buffer)
        : m_Source(args.lines),
          m_Sampler(args),
          m_Writer(buffer),
          m_Correction(args),
          m_KeptInks(KeptInks(args, buffer)),
          m_DirectInks(ROLE == KernelRole::Direct ? args.direct_inks->nodes.data() : nullptr),
          m_AveragesAmounts(buffer.GetHalfScaleGammaAverage()) {}

    void Run(const LinePair& lines, uint32_t seed, InkPlaneRange output) {
        const int scale_shift = std::countr_zero<unsigned>(lines.geometry.scale);
        const size_t last_pixel = lines.end - 1;
        const size_t to_right = HALF || lines.geometry.scale == 1 ? 1 : 0;

        SeparationDither dither(seed);
        for (size_t x = output.first, end = x + output.count; x < end; x += STEP_WIDTH) {
            const size_t left = HALF ? 2 * x : x >> scale_shift;
            Step(x, {left, std::min(left + to_right, last_pixel)}, dither.Next((x & STEP_WIDTH) != 0));
        }
    }

private:
    using Inks = InkLanes<INKS>;

    struct Columns {
        size_t left, right;
    };

    static constexpr bool HALF = ROLE == KernelRole::Half;
    static constexpr int ROWS = ROLE == KernelRole::OneRow ? 1 : 2;
    static constexpr int STEP_WIDTH = HALF ? 1 : 2;
    // A similar block is converted from 2 (RGB) or 4 (CMYK) nodes.
    static constexpr int LOG2_NODES = OPTIONS.channels - 2;

    static constexpr Lanes SIMILAR_LIMITS = InEveryLane(25);
    static constexpr Lanes SMOOTHING_LIMITS = MakeLanes(8, 8, 20, 8);
    static constexpr int NO_GROUP = -1;

    void Step(size_t x, Columns columns, StepDither dither) {
        const Pixel top_left = m_Source.At(0, columns.left);
        if constexpr (ROLE == KernelRole::OneRow) {
            WriteBlock(x, ConvertBlock(top_left.colour, top_left, dither));
        } else {
            const Lanes top_right = m_Source.Colour(0, columns.right);
            const Lanes bottom_left = m_Source.Colour(1, columns.left);
            const Lanes bottom_right = m_Source.Colour(1, columns.right);
            // Three of the six pairs decide; comparing the others as well would move dots.
            const bool similar = AreLanesClose(top_left.colour, bottom_right, SIMILAR_LIMITS) &&
                                 AreLanesClose(top_right, top_left.colour, SIMILAR_LIMITS) &&
                                 AreLanesClose(top_right, bottom_left, SIMILAR_LIMITS);
            if (similar && AttributesAgree(columns, top_left.Group())) [[likely]] {
                const Lanes sum = top_left.colour + top_right + bottom_left + bottom_right;
                WriteBlock(x, ConvertBlock(DivideLanes(sum, dither.MeanRounding(), 2), top_left, dither));
            } else {
                SeparatePixels(x, columns, dither);
            }
        }
        if (m_Writer.HasAttributes()) CopyAttributes(x, columns);
    }

    bool AttributesAgree(Columns columns, int group) const {
        if (!m_Source.HasAttributes()) return true;
        const auto fits = [&](int line, size_t column) {
            const uint8_t attribute = m_Source.Attribute(line, column);
            return PlaneGroupOfAttribute(attribute) == group && !IsDirectInk(attribute);
        };
        return fits(0, columns.left) && fits(0, columns.right) && fits(1, columns.left) && fits(1, columns.right);
    }

    static bool IsDirectInk(uint8_t attribute) {
        return ROLE == KernelRole::Direct && (attribute & ATTRIBUTE_DIRECT_INK) != 0;
    }

    // The mean is what is converted, but the top left pixel is what the next step compares with. The history keeps
    // the inks as they were before correction and clearing.
    Inks ConvertBlock(Lanes mean, Pixel top_left, StepDither dither) {
        const int group = top_left.Group();
        const bool continues = group == m_PreviousGroup;

        Inks inks = m_Sampler.template Dithered<LOG2_NODES>(mean, group, dither);
        if constexpr (!HALF) {
            // Averaging a value with itself changes nothing, and spares a branch that noise makes unpredictable.
            const bool smooth = continues & AreLanesClose(top_left.colour, m_PreviousColour, SMOOTHING_LIMITS);
            inks = (inks + (smooth ? m_PreviousInks : inks)).Divided(dither.SmoothingRounding(), 1);
            m_PreviousInks = inks;
        }
        if constexpr (OPTIONS.threshold != ThresholdPolicy::None) {
            const bool repeated = continues && mean == m_PreviousColour;
            inks.words[0] = m_Correction.Correct(inks.words[0], m_Sampler, mean, group, repeated);
        }
        m_PreviousColour = HALF ? mean : top_left.colour;
        m_PreviousGroup = group;
        return Finish(inks, {mean, top_left.attribute});
    }

    void WriteBlock(size_t x, const Inks& inks) const {
        for (int row = 0; row < ROWS; ++row) m_Writer.WriteInks(row, x, inks, inks);
    }

    void SeparatePixels(size_t x, Columns columns, StepDither dither) {
        m_PreviousGroup = NO_GROUP;
#pragma GCC unroll 1
        for (int row = 0; row < ROWS; ++row) {
            const Pixel left = m_Source.At(row, columns.left);
            const Pixel right = m_Source.At(row, columns.right);
            const Inks left_inks = ConvertPixel(left, dither);
            const Inks right_inks = ConvertPixel(right, dither);
            if constexpr (HALF) {
                const Inks mean = AveragePair(left_inks, left.Group(), right_inks, right.Group());
                m_Writer.WriteInks(row, x, mean, mean);
            } else {
                m_Writer.WriteInks(row, x, left_inks, right_inks);
            }
        }
    }

    Inks ConvertPixel(Pixel pixel, StepDither dither) const {
        if (IsDirectInk(pixel.attribute)) {
            return Inks::FromNode(m_DirectInks + LaneValue(pixel.colour, OPTIONS.channels - 1) * Inks::WORDS);
        }
        return Finish(m_Sampler.template Dithered<LOG2_NODES - 1>(pixel.colour, pixel.Group(), dither), pixel);
    }

    Inks AveragePair(const Inks& left, int left_group, const Inks& right, int right_group) const {
        if (!m_AveragesAmounts) return (left + right).Divided(0, 1);
        const GammaTables& left_curve = m_Sampler.Gamma(left_group);
        const GammaTables& right_curve = m_Sampler.Gamma(right_group);
        Inks mean;
#pragma GCC unroll 1
        for (int ink = 0; ink < INKS; ++ink) {
            mean.Set(ink, LookupCurvePairAverage(left[ink], left_curve, right[ink], right_curve));
        }
        return mean;
    }

    // Clears the planes that the option set withholds from this pixel.
    Inks Finish(const Inks& inks, Pixel pixel) const {
        constexpr uint8_t NEVER_BLANK = ATTRIBUTE_DIRECT_INK | ATTRIBUTE_KEEP_BLANK;
        const bool blank = OPTIONS.clears_blank && pixel.colour == 0 && (pixel.attribute & NEVER_BLANK) == 0;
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

    void CopyAttributes(size_t x, Columns columns) const {
        for (int row = 0; row < ROWS; ++row) {
            m_Writer.WriteAttributes(row, x, m_Source.Attribute(row, columns.left),
                                     m_Source.Attribute(row, columns.right));
        }
    }

    const PixelSource<OPTIONS.channels> m_Source;
    const GridSampler<OPTIONS.channels, INKS, OPTIONS.extra_ink> m_Sampler;
    const PlaneWriter<INKS, STEP_WIDTH> m_Writer;
    ThresholdCorrection<OPTIONS.threshold, LOG2_NODES> m_Correction;
    const Inks m_KeptInks;
    const uint32_t* const m_DirectInks;
    const bool m_AveragesAmounts;

    // The last step, if it was a similar block.
    int m_PreviousGroup = NO_GROUP;
    Lanes m_PreviousColour = 0;
    Inks m_PreviousInks;
};

// Inlined whole, the separator is a set of locals that the byte stores into the planes cannot alias.
template <KernelOptions OPTIONS, KernelRole ROLE, int INKS>
[[gnu::flatten]] void Separate(const SeparationArgs& args, InkPlaneBuffer& buffer) {
    const InkPlaneRange output = RecordOutputRange(args.lines, buffer);
    Separator<OPTIONS, ROLE, INKS>(args, buffer).Run(args.lines, args.seed, output);
}

}  // namespace kova::halftone
