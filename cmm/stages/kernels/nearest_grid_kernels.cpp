// Each pixel takes the values of one node, which the noise picks among those around it.

#include "cmm/stages/kernels/grid_row.h"

namespace kova::cmm {
namespace {

// Chooses a node without blending. For each input a table turns the sample into a grid position
// whose low eight bits are the fraction of the way to the next node; adding noise before dropping
// those bits makes the upper node more frequent as the fraction grows.
template <size_t Inputs, size_t Outputs, int SourceBits>
class NearestNode : public GridAccess<SourceBits, Inputs, Outputs> {
public:
    static constexpr ByteRule BYTE_RULE = ByteRule::Round;
    // The noise decides the result here, while Tetrahedral and Multilinear leave their noise
    // argument unnamed and unused.
    static constexpr bool NEEDS_NOISE = true;

    // The base depends on the template parameters, so its short name has to be reached through
    // NearestNode; a bare GridAccess would name the template and need its arguments again.
    explicit NearestNode(const CmmStage& stage)
        : NearestNode::GridAccess(stage), m_Positions(TableAddresses<Inputs>(stage.lookup.nearest)) {}

    // With a position of 600, noise up to 167 gives at most 767 >> 8 = 2, and noise from 168 on
    // gives 3. All inputs share one noise value, so an input with a larger fraction steps up
    // whenever one with a smaller fraction does.
    Pixel<Outputs> operator()(const Pixel<Inputs>& samples, int32_t noise) const {
        const int32_t* node = this->entries;
        // Only the top byte of a 16-bit sample counts, 0xABCD being looked up as 0xAB, so the
        // position tables need 256 entries at either depth.
        for (size_t axis = 0; axis < Inputs; ++axis) {
            // A cell is 255 units and the shift divides by 256, so the choice leans towards the lower node.
            const uint32_t position = m_Positions[axis][samples[axis] >> (SourceBits - 8)];
            node += ((position + noise) >> 8) * this->strides[axis];
        }
        return this->NodeValues(node);
    }

private:
    // Null when the stage's nearest set is empty, so the set must be filled before a row runs.
    std::array<const uint32_t*, Inputs> m_Positions;
};

constexpr KernelMember NearestGrid3x1_8to8 = GRID_MEMBER<NearestNode<3, 1, 8>, 8>;
constexpr KernelMember NearestGrid3x1_8to16 = GRID_MEMBER<NearestNode<3, 1, 8>, 16>;
constexpr KernelMember NearestGrid3x1_16to8 = GRID_MEMBER<NearestNode<3, 1, 16>, 8>;
constexpr KernelMember NearestGrid3x1_16to16 = GRID_MEMBER<NearestNode<3, 1, 16>, 16>;
constexpr KernelMember NearestGrid3x3_8to8 = GRID_MEMBER<NearestNode<3, 3, 8>, 8>;
constexpr KernelMember NearestGrid3x3_8to16 = GRID_MEMBER<NearestNode<3, 3, 8>, 16>;
constexpr KernelMember NearestGrid3x3_16to8 = GRID_MEMBER<NearestNode<3, 3, 16>, 8>;
constexpr KernelMember NearestGrid3x3_16to16 = GRID_MEMBER<NearestNode<3, 3, 16>, 16>;
constexpr KernelMember NearestGrid3x4_8to8 = GRID_MEMBER<NearestNode<3, 4, 8>, 8>;
constexpr KernelMember NearestGrid3x4_8to16 = GRID_MEMBER<NearestNode<3, 4, 8>, 16>;
constexpr KernelMember NearestGrid3x4_16to8 = GRID_MEMBER<NearestNode<3, 4, 16>, 8>;
constexpr KernelMember NearestGrid3x4_16to16 = GRID_MEMBER<NearestNode<3, 4, 16>, 16>;
constexpr KernelMember NearestGrid4x1_8to8 = GRID_MEMBER<NearestNode<4, 1, 8>, 8>;
constexpr KernelMember NearestGrid4x1_8to16 = GRID_MEMBER<NearestNode<4, 1, 8>, 16>;
constexpr KernelMember NearestGrid4x1_16to8 = GRID_MEMBER<NearestNode<4, 1, 16>, 8>;
constexpr KernelMember NearestGrid4x1_16to16 = GRID_MEMBER<NearestNode<4, 1, 16>, 16>;
constexpr KernelMember NearestGrid4x3_8to8 = GRID_MEMBER<NearestNode<4, 3, 8>, 8>;
constexpr KernelMember NearestGrid4x3_8to16 = GRID_MEMBER<NearestNode<4, 3, 8>, 16>;
constexpr KernelMember NearestGrid4x3_16to8 = GRID_MEMBER<NearestNode<4, 3, 16>, 8>;
constexpr KernelMember NearestGrid4x3_16to16 = GRID_MEMBER<NearestNode<4, 3, 16>, 16>;
constexpr KernelMember NearestGrid4x4_8to8 = GRID_MEMBER<NearestNode<4, 4, 8>, 8>;
constexpr KernelMember NearestGrid4x4_8to16 = GRID_MEMBER<NearestNode<4, 4, 8>, 16>;
constexpr KernelMember NearestGrid4x4_16to8 = GRID_MEMBER<NearestNode<4, 4, 16>, 8>;
constexpr KernelMember NearestGrid4x4_16to16 = GRID_MEMBER<NearestNode<4, 4, 16>, 16>;

// Three or four inputs with one, three or four outputs, each at the four combinations of depth. A
// grid with another number of channels finds no member and gets BadGrid.
constexpr KernelMember FAMILY[] = {
    NearestGrid3x1_8to8,   NearestGrid3x1_8to16,  NearestGrid3x1_16to8,  NearestGrid3x1_16to16, NearestGrid3x3_8to8,
    NearestGrid3x3_8to16,  NearestGrid3x3_16to8,  NearestGrid3x3_16to16, NearestGrid3x4_8to8,   NearestGrid3x4_8to16,
    NearestGrid3x4_16to8,  NearestGrid3x4_16to16, NearestGrid4x1_8to8,   NearestGrid4x1_8to16,  NearestGrid4x1_16to8,
    NearestGrid4x1_16to16, NearestGrid4x3_8to8,   NearestGrid4x3_8to16,  NearestGrid4x3_16to8,  NearestGrid4x3_16to16,
    NearestGrid4x4_8to8,   NearestGrid4x4_8to16,  NearestGrid4x4_16to8,  NearestGrid4x4_16to16,
};

}  // namespace

// The nodes are read as int32_t, and DispatchGridKernel has already turned byte grids away.
StageError DispatchNearestGridKernel(CmmStage& stage, const uint8_t* source, uint8_t* destination) {
    return RunMember(FAMILY, stage, source, destination) ? StageError::None : StageError::BadGrid;
}

}  // namespace kova::cmm
