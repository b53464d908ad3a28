#include "cmm/transform/black/black_preservation.h"

#include <numeric>

#include "cmm/icc/cmm_error.h"
#include "cmm/icc/cmm_memory.h"
#include "cmm/icc/maths/grid_layout.h"
#include "cmm/transform/black/colorimetric_black.h"
#include "cmm/transform/black/ink_exchange.h"
#include "cmm/transform/black/pure_primaries.h"

namespace kova::cmm {
namespace {

// The Lab function in 15 bits, interpolated from a table.
class FixedLabF {
public:
    static constexpr int32_t ONE = 32767;

    FixedLabF() {
        for (size_t i = 0; i < m_Table.size(); ++i) m_Table[i] = Exact(static_cast<double>(i) / (ENTRIES - 1));
    }

    int32_t operator()(double value) const {
        const int32_t index = SaturatingCast(value);
        return index > ONE ? Exact(index / double{ONE}) : InterpolateCurveFixed(m_Table, index);
    }

private:
    static constexpr size_t ENTRIES = 4096;
    static int32_t Exact(double t) { return SaturatingCast(LabF(t) * ONE); }

    std::vector<int32_t> m_Table = std::vector<int32_t>(ENTRIES);
};

int32_t InkSum(std::span<const int32_t> node) {
    return std::accumulate(node.begin(), node.end(), 0);
}

bool IsUniformCmykGrid(const CmmGrid& grid, int32_t points) {
    return grid.input_space == SpaceId::Cmyk && grid.points == std::vector(INK_COUNT, points);
}

void PrepareGrids(CmmGrid& proof, const CmmGrid& link, LabEncoding encoding) {
    Require(
        proof.input_space == SpaceId::Cmyk && link.input_space == SpaceId::Cmyk && link.output_space == SpaceId::Cmyk,
        CmmError::UnsupportedElement);
    ConvertGridXyzToLab(proof, encoding);
    Require(proof.output_space == SpaceId::Lab, CmmError::UnsupportedElement);
}

void LimitLinkInk(ColourGrid& link, int32_t limit) {
    for (size_t start = 0; start < link.entries.size(); start += INK_COUNT) {
        const auto node = std::span(link.entries).subspan(start, INK_COUNT);
        const int32_t sum = InkSum(node);
        if (sum <= limit) continue;
        for (int32_t& ink : node) ink = std::min(Saturate32(int64_t{ink} * limit / sum), TABLE_MAX);
    }
}

void ResampleLinkGridTo17(ColourGrid& link) {
    const CornerOffsetTable table = BuildCornerOffsetTable(link);
    std::vector<int32_t> points(INK_COUNT, PROOF_POINTS);
    std::vector<int32_t> entries = CmmAllocArray<int32_t>(points, INK_COUNT);
    Cmyk index{};
    do {
        const auto [c, m, y, k] = index;
        const Cmyk inks =
            InterpolateGrid4to4Fixed(table, {c * PROOF_STEP, m * PROOF_STEP, y * PROOF_STEP, k * PROOF_STEP});
        std::ranges::copy(inks, NodeAt(entries, points, index).begin());
    } while (NextNode(index, points));
    link.points = std::move(points);
    link.entries = std::move(entries);
}

void BuildBlackPreservingLink(const CmmGrid& proof, CmmGrid& link, const DarkestNode& darkest) {
    Require(IsUniformCmykGrid(proof, PROOF_POINTS) && IsUniformCmykGrid(link, LINK_POINTS) && !link.black_ramp.empty(),
            CmmError::UnsupportedElement);
    RebuildBlackRamp(proof, link);
    PreserveBlackInLinkGrid(proof, link, darkest);
    LimitLinkInk(link, darkest.sum);
    ResampleLinkGridTo17(link);
}

}  // namespace

DarkestNode FindDarkestGridNode(const CmmOperationList& operations) {
    const auto last = std::find_if(operations.rbegin(), operations.rend(),
                                   [](const CmmOperation& operation) { return operation.Is<ColourGrid>(); });
    Require(last != operations.rend(), CmmError::UnsupportedElement);
    const ColourGrid& grid = std::get<ColourGrid>(last->data);
    Require(grid.outputs == INK_COUNT, CmmError::UnsupportedElement);

    DarkestNode darkest;
    for (size_t start = 0; start < grid.entries.size(); start += INK_COUNT) {
        const auto node = std::span(grid.entries).subspan(start, INK_COUNT);
        if (InkSum(node) <= darkest.sum) continue;
        std::ranges::copy(node, darkest.inks.begin());
        darkest.sum = InkSum(node);
    }
    return darkest;
}

void ConvertGridXyzToLab(CmmGrid& grid, LabEncoding encoding) {
    if (grid.input_space != SpaceId::Cmyk || grid.output_space != SpaceId::Xyz) return;
    // 116 and 16 as L* on the 16-bit scale, the first for a 15-bit argument and with 8 fraction bits.
    constexpr int32_t LIGHTNESS_GAIN = 594;
    constexpr int32_t LIGHTNESS_OFFSET = 10486;
    const FixedLabF f;
    for (size_t start = 0; start < grid.entries.size(); start += grid.outputs) {
        const Triple node = std::span(grid.entries).subspan(start).first<3>();
        const int32_t fx = f(node[0] / D50[0]), fy = f(node[1]), fz = f(node[2] / D50[2]);
        node[0] = ShiftRightRounded(LIGHTNESS_GAIN * fy, 8) - LIGHTNESS_OFFSET;
        node[1] = ((fx - fy) * 500 >> 7) + FixedLabF::ONE;
        node[2] = ((fy - fz) * 200 >> 7) + FixedLabF::ONE;
        for (int32_t& value : node)
            value = encoding == LabEncoding::Version2 ? ToVersion2Scale(ClampToTable(value)) : ClampToTable(value);
    }
    grid.output_space = SpaceId::Lab;
}

void PreserveBlackLinks(BlackPreservation kind, CmmGrid& proof, CmmGrid& link, const DarkestNode& darkest,
                        LabEncoding encoding) {
    PrepareGrids(proof, link, encoding);
    if (kind != BlackPreservation::InkExchange) return BuildBlackPreservingLink(proof, link, darkest);
    PreserveBlackGrid(link);
    LimitLinkInk(link, darkest.sum);
}

void PreserveBlackPlane(uint32_t option_bits, CmmGrid& proof, CmmGrid& link, LabEncoding encoding) {
    PrepareGrids(proof, link, encoding);
    if (option_bits & CMM_OPTION_PURE_CYAN) PurifyPrimaryAxis(CYAN, link);
    if (option_bits & CMM_OPTION_PURE_MAGENTA) PurifyPrimaryAxis(MAGENTA, link);
    if (option_bits & CMM_OPTION_PURE_YELLOW) PurifyPrimaryAxis(YELLOW, link);
}

}  // namespace kova::cmm
