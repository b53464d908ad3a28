// The half of a separation kernel that does not depend on the inks.
//
// A step looks at a block of 2 x 2 input pixels; where it covers a single input column, the right pixels are the left
// ones. What becomes of a block follows from the input alone, so it is decided here for a strip of steps at a time, in
// short loops over byte arrays that the compiler turns into vector code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "halftone/kernels/separation_kernel.h"
#include "halftone/kernels/strip_dither.h"

namespace kova::halftone {

enum class KernelRole {
    OneRow,  // identical lines at an even scale: a step reads one pixel and writes two to row 0
    TwoRow,  // a step writes two pixels to each row
    Direct,  // the same, with direct-ink pixels
    Half,    // a step writes one pixel to each row, and nothing is smoothed
};

constexpr int RowCountOf(KernelRole role) {
    return role == KernelRole::OneRow ? 1 : 2;
}

constexpr int StepWidthOf(KernelRole role) {
    return role == KernelRole::Half ? 1 : 2;
}

// RGB leaves the last channel at 0.
using Colour = std::array<uint8_t, 4>;

struct Pixel {
    Colour colour;
    uint8_t attribute;

    int Group() const { return PlaneGroupOfAttribute(attribute); }
};

class BlockStrip {
public:
    // Records the output range in the buffer. The strip is empty until Advance is called.
    BlockStrip(const SeparationArgs& args, KernelRole role, InkPlaneBuffer& buffer);

    // Reads the next strip and copies its attributes to the buffer. False when the range is done.
    bool Advance();

    int StepCount() const { return m_StepCount; }
    size_t FirstOutputPixel() const { return m_Position; }

    StepDither DitherAt(int step) const { return m_Dither.At(step); }

    // `side` is 0 for the left pixel and 1 for the right one.
    Pixel PixelAt(int step, int line, int side) const {
        const auto& [channels, attributes] = m_Lines[line];
        const int x = 2 * step + side;
        return {{channels[0][x], channels[1][x], channels[2][x], channels[3][x]}, attributes[x]};
    }

    // The pixels are close in colour, of one plane group, and none is a direct-ink pixel.
    bool IsSimilar(int step) const { return m_Groups[step + 1] != NO_GROUP; }

    // The rest is about similar blocks.
    int GroupAt(int step) const { return m_Groups[step + 1]; }
    Colour MeanAt(int step) const { return {m_Means[0][step], m_Means[1][step], m_Means[2][step], m_Means[3][step]}; }
    // The step before was a similar block of the same group, with its reference colour close to this one's.
    bool IsSmoothed(int step) const { return m_Smoothed[step]; }
    // The same, but with its reference colour equal to this block's mean.
    bool IsRepeated(int step) const { return m_Repeated[step]; }

private:
    static constexpr uint8_t NO_GROUP = 0xFF;

    using PixelBytes = std::array<uint8_t, 2 * STRIP_STEPS>;  // left and right, step after step
    // Entry 0 is the last step of the strip before.
    using History = std::array<uint8_t, STRIP_STEPS + 1>;

    struct Line {
        std::array<PixelBytes, 4> channels;
        PixelBytes attributes;
    };

    void Gather();
    void CopyAttributes() const;
    void GroupByAttributes();
    void CompareAndAverage(int channel);
    void CompareWithStepBefore();

    const LinePair& m_Input;
    const KernelRole m_Role;
    const int m_Channels;
    const InkPlaneBuffer& m_Buffer;
    const InkPlaneRange m_Output;

    size_t m_Position;
    int m_StepCount = 0;
    StripDither m_Dither;

    std::array<Line, 2> m_Lines{};
    std::array<PerStep<uint8_t>, 4> m_Means{};
    // A block's reference colour is its top left pixel; at half scale, its mean.
    std::array<History, 4> m_References{};
    History m_Groups;
    PerStep<uint8_t> m_Smoothed;
    PerStep<uint8_t> m_Repeated;
};

}  // namespace kova::halftone
