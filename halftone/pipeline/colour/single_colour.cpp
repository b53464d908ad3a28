// ConvertRgbColour and ConvertCmykColour: the value that the dither of the kernels scatters around.
#include <algorithm>

#include "halftone/pipeline/colour/colour_conversion.h"
#include "halftone/pipeline/colour/lut/grid_interpolation.h"
#include "halftone/pipeline/colour/lut/node_format.h"

namespace kova::halftone {
namespace {

// A colour's place in the dense grid of a table.
class DenseColour {
public:
    // The colour must have three or four channels. The first three choose a tetrahedron and its
    // weights; a fourth, black, stays in m_Axes for the blend between layers.
    DenseColour(const GridLut& lut, LutKind kind, std::span<const uint8_t> colour)
        : m_Lut(lut), m_Arithmetic{lut.gamma}, m_Nodes(GetConversionGridSize(kind)) {
        const CoordinateTable coordinates = BuildResourceCoordinates(GetGridNodeLevels(m_Nodes, kind));
        for (size_t axis = 0; axis < colour.size(); ++axis) {
            m_Axes[axis] = SplitCoordinate(coordinates[colour[axis]], ByteArithmetic::FRACTION_BITS, m_Nodes);
        }
        m_Tetrahedron = LocateTetrahedron({m_Axes[0], m_Axes[1], m_Axes[2]}, m_Nodes, ByteArithmetic::WEIGHT_TOTAL);
    }

    uint8_t InterpolateRgbNode(int ink) const { return m_Arithmetic.ValueOfSum(SumLayer(ink, 1, 0)); }

    // Black is interpolated separately: the same tetrahedron is summed in the layers of the two
    // black nodes around the colour, and the two sums are blended by the black fraction. An RGB
    // table is the case of a single layer.
    uint8_t InterpolateCmykNode(int ink) const {
        const AxisPosition black = m_Axes[3];
        return m_Arithmetic.ValueOfLayers(SumLayer(ink, m_Nodes, black.node), SumLayer(ink, m_Nodes, black.node + 1),
                                          black.fraction);
    }

private:
    uint32_t SumLayer(int ink, size_t layers, size_t layer) const {
        uint32_t sum = 0;
        for (const auto& [node, weight] : m_Tetrahedron) {
            // Black varies fastest among the nodes. With 17 layers, CMY node 5 in layer 2 is node
            // 5 * 17 + 2 = 87, and each node takes as many words as its packed inks need.
            const uint32_t* words = &m_Lut.nodes[(node * layers + layer) * PackedWordCount(m_Lut.ink_count)];
            // Weighs amounts, not stored values, because only amounts are linear in the ink laid
            // down.
            sum += ByteArithmetic::Weigh(m_Arithmetic.AmountOf(UnpackInk4(words, ink)), weight);
        }
        return sum;
    }

    const GridLut& m_Lut;
    ByteArithmetic m_Arithmetic;
    int m_Nodes;
    std::array<AxisPosition, 4> m_Axes{};
    Tetrahedron m_Tetrahedron;
};

bool ConvertColour(ConversionModel model, const ColourConversion& conversion, const NqmImage& image,
                   const uint8_t* colour, std::span<uint8_t> inks) {
    if (conversion.model != model || image.element_size != 1) return false;
    const LutKind kind = conversion.GetLutKind();
    const size_t channels = GridDimension(kind);
    // With an intent offset the colour must carry one more byte after its channels, the attribute
    // that selects the plane group and thus the table.
    const int group = image.intent_offset > 0 ? PlaneGroupOfAttribute(colour[channels]) : 0;
    const GridLut& lut = *std::get<SeparationContext>(conversion.selection).luts[group];

    const DenseColour dense(lut, kind, {colour, channels});
    // Entries beyond the inks of the table stay 0; inks beyond the end of the span are left out.
    std::ranges::fill(inks, 0);
    for (int ink = 0; ink < lut.ink_count && ink < std::ssize(inks); ++ink) {
        inks[ink] = kind == LutKind::Rgb ? dense.InterpolateRgbNode(ink) : dense.InterpolateCmykNode(ink);
    }
    return true;
}

}  // namespace

bool ConvertRgbColour(const ColourConversion& conversion, const NqmImage& image, const uint8_t* colour,
                      std::span<uint8_t> inks) {
    return ConvertColour(ConversionModel::Rgb, conversion, image, colour, inks);
}

bool ConvertCmykColour(const ColourConversion& conversion, const NqmImage& image, const uint8_t* colour,
                       std::span<uint8_t> inks) {
    return ConvertColour(ConversionModel::Cmyk, conversion, image, colour, inks);
}

}  // namespace kova::halftone
