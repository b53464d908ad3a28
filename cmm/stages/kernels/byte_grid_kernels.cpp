// Trilinear interpolation in integers, over grids of 8-bit entries. Both members shift where the weights would need a
// division, so their results fall a little short at the top.

#include "cmm/stages/kernels/grid_row.h"

namespace kova::cmm {
namespace {

constexpr size_t CHANNELS = 3;

constexpr int64_t DropWeightBits(int64_t sum) {
    return (sum + (1 << 15)) >> 16;
}

template <int SourceBits>
struct ByteGridTrilinear : GridAccess<SourceBits, CHANNELS, CHANNELS, uint8_t> {
    using Access = GridAccess<SourceBits, CHANNELS, CHANNELS, uint8_t>;
    using Access::Access;
    static constexpr ByteRule BYTE_RULE = ByteRule::DitherOrRound;
    // A 16-bit source is rounded after each input, an 8-bit source once at the end.
    static constexpr bool WIDE = SourceBits == 16;

    Pixel<CHANNELS> operator()(const Pixel<CHANNELS>& samples, int32_t) const {
        const auto [node, fractions] = this->Locate(samples);
        Pixel<CHANNELS> values;
        for (size_t channel = 0; channel < CHANNELS; ++channel) {
            std::array<int64_t, 1 << CHANNELS> sums;
            for (size_t corner = 0; corner < sums.size(); ++corner)
                sums[corner] = node[this->corners[corner] + channel] * (WIDE ? BYTE_TO_TABLE : 1);
            for (size_t axis = 0; axis < CHANNELS; ++axis) {
                const int64_t upper = fractions[axis] + (samples[axis] == UINT16_MAX ? 1 : 0);
                for (size_t i = 0; i < sums.size() >> (axis + 1); ++i) {
                    const int64_t sum = sums[2 * i] * (Access::FULL - upper) + sums[2 * i + 1] * upper;
                    sums[i] = WIDE ? std::max<int64_t>(DropWeightBits(sum), 0) : sum;
                }
            }
            values[channel] = ClampToTable(WIDE ? sums[0] : DropWeightBits(sums[0]));
        }
        return values;
    }
};

constexpr KernelMember ByteGridTrilinear3x3_8to8 = GRID_MEMBER<ByteGridTrilinear<8>, 8>;
constexpr KernelMember ByteGridTrilinear3x3_16to16 = GRID_MEMBER<ByteGridTrilinear<16>, 16>;

constexpr KernelMember FAMILY[] = {ByteGridTrilinear3x3_8to8, ByteGridTrilinear3x3_16to16};

}  // namespace

StageError DispatchByteGridKernel(CmmStage& stage, const uint8_t* source, uint8_t* destination) {
    return RunMember(FAMILY, stage, source, destination) ? StageError::None : StageError::BadGrid;
}

}  // namespace kova::cmm
