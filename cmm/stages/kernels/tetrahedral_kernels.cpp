// Three inputs, interpolated between the four corners of the tetrahedron that holds the pixel.

#include "cmm/icc/maths/grid_layout.h"
#include "cmm/stages/kernels/grid_row.h"

namespace kova::cmm {
namespace {

// Blends four nodes where the trilinear method blends eight. The order of the three fractions
// selects the tetrahedron, whose vertices lead from the near corner of the cell to the far one.
template <size_t Outputs, int SourceBits>
struct Tetrahedral : GridAccess<SourceBits, 3, Outputs> {
    using Access = GridAccess<SourceBits, 3, Outputs>;
    using Access::Access;
    static constexpr ByteRule BYTE_RULE = InterpolatedByteRule(Outputs);

    // The unnamed parameter is the noise, kept so that the call has the same form as for
    // NearestNode.
    Pixel<Outputs> operator()(const Pixel<3>& samples, int32_t) const {
        const auto [node, fractions] = this->Locate(samples);
        const Tetrahedron shape = SelectTetrahedron(fractions[0], fractions[1], fractions[2]);
        const std::array vertices = {node, node + this->corners[shape.first], node + this->corners[shape.second],
                                     node + this->corners[FAR_CUBE_CORNER]};
        // The weights are the gaps between the sorted fractions and always add up to FULL.
        // Fractions of 200, 120 and 30 give FULL - 200, 80, 90 and 30. If two fractions are equal,
        // the vertex between them weighs nothing, so it does not matter which tetrahedron a tie
        // selects.
        const Pixel<4> weights = {Access::FULL - shape.high, shape.high - shape.middle, shape.middle - shape.low,
                                  shape.low};

        Pixel<Outputs> values;
        for (size_t channel = 0; channel < Outputs; ++channel) {
            // Starting from HALF makes the truncating division below round to nearest.
            int64_t sum = Access::HALF;
            // Each weight must stay paired with its vertex, in the same order. The products are 64
            // bits wide because the entries are 32-bit.
            for (size_t i = 0; i < vertices.size(); ++i) sum += int64_t{weights[i]} * vertices[i][channel];
            // Clamped first, the sum fits 32 bits and divides faster.
            const auto clamped = static_cast<uint32_t>(std::clamp<int64_t>(sum, 0, int64_t{Access::FULL} * TABLE_MAX));
            values[channel] = static_cast<int32_t>(clamped / Access::FULL);
        }
        return values;
    }
};

constexpr KernelMember Tetrahedral3x1_8to8 = GRID_MEMBER<Tetrahedral<1, 8>, 8>;
constexpr KernelMember Tetrahedral3x1_8to16 = GRID_MEMBER<Tetrahedral<1, 8>, 16>;
constexpr KernelMember Tetrahedral3x1_16to8 = GRID_MEMBER<Tetrahedral<1, 16>, 8>;
constexpr KernelMember Tetrahedral3x1_16to16 = GRID_MEMBER<Tetrahedral<1, 16>, 16>;
constexpr KernelMember Tetrahedral3x3_8to8 = GRID_MEMBER<Tetrahedral<3, 8>, 8>;
constexpr KernelMember Tetrahedral3x3_8to16 = GRID_MEMBER<Tetrahedral<3, 8>, 16>;
constexpr KernelMember Tetrahedral3x3_16to8 = GRID_MEMBER<Tetrahedral<3, 16>, 8>;
constexpr KernelMember Tetrahedral3x3_16to16 = GRID_MEMBER<Tetrahedral<3, 16>, 16>;
constexpr KernelMember Tetrahedral3x4_8to8 = GRID_MEMBER<Tetrahedral<4, 8>, 8>;
constexpr KernelMember Tetrahedral3x4_8to16 = GRID_MEMBER<Tetrahedral<4, 8>, 16>;
constexpr KernelMember Tetrahedral3x4_16to8 = GRID_MEMBER<Tetrahedral<4, 16>, 8>;
constexpr KernelMember Tetrahedral3x4_16to16 = GRID_MEMBER<Tetrahedral<4, 16>, 16>;

// The method is written for three inputs; a grid with four gets BadGrid here, although the
// trilinear and nearest families would take it.
constexpr KernelMember FAMILY[] = {
    Tetrahedral3x1_8to8, Tetrahedral3x1_8to16, Tetrahedral3x1_16to8, Tetrahedral3x1_16to16,
    Tetrahedral3x3_8to8, Tetrahedral3x3_8to16, Tetrahedral3x3_16to8, Tetrahedral3x3_16to16,
    Tetrahedral3x4_8to8, Tetrahedral3x4_8to16, Tetrahedral3x4_16to8, Tetrahedral3x4_16to16,
};

}  // namespace

StageError DispatchTetrahedralKernel(CmmStage& stage, const uint8_t* source, uint8_t* destination) {
    return RunMember(FAMILY, stage, source, destination) ? StageError::None : StageError::BadGrid;
}

}  // namespace kova::cmm
