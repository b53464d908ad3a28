// One, three or four inputs, interpolated between all corners of the cell that holds the pixel.

#include "cmm/stages/kernels/grid_row.h"

namespace kova::cmm {
namespace {

// Interpolates along one input after another and remembers the last pixel, so that a run of equal
// pixels is worked out once. An object therefore carries state from pixel to pixel.
template <size_t Inputs, size_t Outputs, int SourceBits>
class Multilinear : public GridAccess<SourceBits, Inputs, Outputs> {
public:
    using Access = GridAccess<SourceBits, Inputs, Outputs>;
    using Access::Access;
    // With one input the rule depends on the source depth and not on the number of outputs: 8-bit
    // sources round and 16-bit ones truncate.
    static constexpr ByteRule BYTE_RULE = Inputs > 1        ? InterpolatedByteRule(Outputs)
                                          : SourceBits == 8 ? ByteRule::Round
                                                            : ByteRule::Truncate;

    Pixel<Outputs> operator()(const Pixel<Inputs>& samples, int32_t) {
        if constexpr (Inputs == 1) {
            // Without a cell table the grid has a node for each sample value, so the sample leads
            // straight to its node: 10 with three outputs starts at entry 30. This path does not
            // touch the remembered pixel.
            const bool node_for_each_level = this->cells[0] == nullptr;
            if (node_for_each_level) return this->NodeValues(this->entries + samples[0] * Outputs);
        }
        // Continues also stores the pixel, so it must be called exactly once for each one, and the
        // values must be renewed whenever it returns false. The first pixel never matches, since
        // the run starts with -1 in channel 0 and samples are not negative.
        if (!m_Run.Continues(samples)) m_LastValues = Interpolate(this->Locate(samples));
        return m_LastValues;
    }

private:
    using Sums = std::array<double, Outputs>;

    // The weighted sum over the first `Axes` inputs, of the corners from `Corner` on. The sums of a 16-bit source are
    // not exact, so the order matters: input 0 is paired first.
    template <size_t Axes, size_t Corner>
    [[gnu::always_inline]] Sums Blend(const typename Access::Cell& cell) const {
        // The recursion unrolls at compile time. Bit n of Corner stands for the upper side of
        // input n. For three inputs the top call splits into corners 0 to 3 and 4 to 7, each half
        // splits by input 1, and the last level pairs corners 0 and 1, 2 and 3, and so on by input
        // 0.
        Sums sums;
        if constexpr (Axes == 0) {
            const int32_t* node = cell.first_node + this->corners[Corner];
            for (size_t channel = 0; channel < Outputs; ++channel) sums[channel] = node[channel];
        } else {
            const Sums lower = Blend<Axes - 1, Corner>(cell);
            const Sums upper = Blend<Axes - 1, Corner + (1 << (Axes - 1))>(cell);
            const double fraction = cell.fractions[Axes - 1];
            // The two weights add up to FULL and are not divided here, so each level multiplies
            // the scale of the result by FULL.
            const double rest = Access::FULL - fraction;
            for (size_t channel = 0; channel < Outputs; ++channel)
                sums[channel] = rest * lower[channel] + fraction * upper[channel];
        }
        return sums;
    }

    // Brings the sums back from a scale of FULL to the power of Inputs. One factor is kept until
    // HALF has been added.
    Pixel<Outputs> Interpolate(const typename Access::Cell& cell) const {
        constexpr double UNIT = 1.0 / Access::FULL;
        Sums sums = Blend<Inputs, 0>(cell);
        Pixel<Outputs> values;
        for (size_t channel = 0; channel < Outputs; ++channel) {
            // Starting at 1 removes all factors but one: two for three inputs, three for four,
            // none for a single input. These steps are inexact in doubles, so merging them into
            // one product could change the last bit.
            for (size_t axis = 1; axis < Inputs; ++axis) sums[channel] *= UNIT;
            // At this point the sum is on the scale of FULL, where HALF is the right amount for
            // the cast below to round to nearest.
            const double value = (sums[channel] + Access::HALF) * UNIT;
            // The clamp has to come before the cast, because converting a double that does not fit
            // into an int32_t is undefined.
            values[channel] = static_cast<int32_t>(std::min(std::max(value, 0.0), double{TABLE_MAX}));
        }
        return values;
    }

    // This and m_LastValues belong together: the values are the result for the pixel that the run
    // holds.
    PixelRun<Inputs> m_Run;
    Pixel<Outputs> m_LastValues{};
};

constexpr KernelMember Trilinear1x1_8to8 = GRID_MEMBER<Multilinear<1, 1, 8>, 8>;
constexpr KernelMember Trilinear1x1_8to16 = GRID_MEMBER<Multilinear<1, 1, 8>, 16>;
constexpr KernelMember Trilinear1x1_16to8 = GRID_MEMBER<Multilinear<1, 1, 16>, 8>;
constexpr KernelMember Trilinear1x1_16to16 = GRID_MEMBER<Multilinear<1, 1, 16>, 16>;
constexpr KernelMember Trilinear1x3_8to8 = GRID_MEMBER<Multilinear<1, 3, 8>, 8>;
constexpr KernelMember Trilinear1x3_8to16 = GRID_MEMBER<Multilinear<1, 3, 8>, 16>;
constexpr KernelMember Trilinear1x3_16to8 = GRID_MEMBER<Multilinear<1, 3, 16>, 8>;
constexpr KernelMember Trilinear1x3_16to16 = GRID_MEMBER<Multilinear<1, 3, 16>, 16>;
constexpr KernelMember Trilinear1x4_8to8 = GRID_MEMBER<Multilinear<1, 4, 8>, 8>;
constexpr KernelMember Trilinear1x4_8to16 = GRID_MEMBER<Multilinear<1, 4, 8>, 16>;
constexpr KernelMember Trilinear1x4_16to8 = GRID_MEMBER<Multilinear<1, 4, 16>, 8>;
constexpr KernelMember Trilinear1x4_16to16 = GRID_MEMBER<Multilinear<1, 4, 16>, 16>;
constexpr KernelMember Trilinear3x1_8to8 = GRID_MEMBER<Multilinear<3, 1, 8>, 8>;
constexpr KernelMember Trilinear3x1_8to16 = GRID_MEMBER<Multilinear<3, 1, 8>, 16>;
constexpr KernelMember Trilinear3x1_16to8 = GRID_MEMBER<Multilinear<3, 1, 16>, 8>;
constexpr KernelMember Trilinear3x1_16to16 = GRID_MEMBER<Multilinear<3, 1, 16>, 16>;
constexpr KernelMember Trilinear3x3_8to8 = GRID_MEMBER<Multilinear<3, 3, 8>, 8>;
constexpr KernelMember Trilinear3x3_8to16 = GRID_MEMBER<Multilinear<3, 3, 8>, 16>;
constexpr KernelMember Trilinear3x3_16to8 = GRID_MEMBER<Multilinear<3, 3, 16>, 8>;
constexpr KernelMember Trilinear3x3_16to16 = GRID_MEMBER<Multilinear<3, 3, 16>, 16>;
constexpr KernelMember Trilinear3x4_8to8 = GRID_MEMBER<Multilinear<3, 4, 8>, 8>;
constexpr KernelMember Trilinear3x4_8to16 = GRID_MEMBER<Multilinear<3, 4, 8>, 16>;
constexpr KernelMember Trilinear3x4_16to8 = GRID_MEMBER<Multilinear<3, 4, 16>, 8>;
constexpr KernelMember Trilinear3x4_16to16 = GRID_MEMBER<Multilinear<3, 4, 16>, 16>;
constexpr KernelMember Trilinear4x1_8to8 = GRID_MEMBER<Multilinear<4, 1, 8>, 8>;
constexpr KernelMember Trilinear4x1_8to16 = GRID_MEMBER<Multilinear<4, 1, 8>, 16>;
constexpr KernelMember Trilinear4x1_16to8 = GRID_MEMBER<Multilinear<4, 1, 16>, 8>;
constexpr KernelMember Trilinear4x1_16to16 = GRID_MEMBER<Multilinear<4, 1, 16>, 16>;
constexpr KernelMember Trilinear4x3_8to8 = GRID_MEMBER<Multilinear<4, 3, 8>, 8>;
constexpr KernelMember Trilinear4x3_8to16 = GRID_MEMBER<Multilinear<4, 3, 8>, 16>;
constexpr KernelMember Trilinear4x3_16to8 = GRID_MEMBER<Multilinear<4, 3, 16>, 8>;
constexpr KernelMember Trilinear4x3_16to16 = GRID_MEMBER<Multilinear<4, 3, 16>, 16>;
constexpr KernelMember Trilinear4x4_8to8 = GRID_MEMBER<Multilinear<4, 4, 8>, 8>;
constexpr KernelMember Trilinear4x4_8to16 = GRID_MEMBER<Multilinear<4, 4, 8>, 16>;
constexpr KernelMember Trilinear4x4_16to8 = GRID_MEMBER<Multilinear<4, 4, 16>, 8>;
constexpr KernelMember Trilinear4x4_16to16 = GRID_MEMBER<Multilinear<4, 4, 16>, 16>;

// One, three or four inputs with as many choices of outputs, at the four combinations of depth.
// Two inputs have no member and end as BadGrid.
constexpr KernelMember FAMILY[] = {
    Trilinear1x1_8to8,   Trilinear1x1_8to16,  Trilinear1x1_16to8,  Trilinear1x1_16to16, Trilinear1x3_8to8,
    Trilinear1x3_8to16,  Trilinear1x3_16to8,  Trilinear1x3_16to16, Trilinear1x4_8to8,   Trilinear1x4_8to16,
    Trilinear1x4_16to8,  Trilinear1x4_16to16, Trilinear3x1_8to8,   Trilinear3x1_8to16,  Trilinear3x1_16to8,
    Trilinear3x1_16to16, Trilinear3x3_8to8,   Trilinear3x3_8to16,  Trilinear3x3_16to8,  Trilinear3x3_16to16,
    Trilinear3x4_8to8,   Trilinear3x4_8to16,  Trilinear3x4_16to8,  Trilinear3x4_16to16, Trilinear4x1_8to8,
    Trilinear4x1_8to16,  Trilinear4x1_16to8,  Trilinear4x1_16to16, Trilinear4x3_8to8,   Trilinear4x3_8to16,
    Trilinear4x3_16to8,  Trilinear4x3_16to16, Trilinear4x4_8to8,   Trilinear4x4_8to16,  Trilinear4x4_16to8,
    Trilinear4x4_16to16,
};

}  // namespace

// Reached for grids of 32-bit entries; DispatchGridKernel sends trilinear byte grids to
// DispatchByteGridKernel first.
StageError DispatchTrilinearKernel(CmmStage& stage, const uint8_t* source, uint8_t* destination) {
    return RunMember(FAMILY, stage, source, destination) ? StageError::None : StageError::BadGrid;
}

}  // namespace kova::cmm
