/*
 * Interpolates a resource grid at the levels of a dense grid and packs the resulting inks into
 * pool memory. BuildDenseGrid checks the size, allocates the nodes and fills the coordinate
 * tables, then picks the arithmetic for the depth. The Resampler finds its places on the resource
 * axes through those tables, so they must be complete before it is constructed. One node at a time
 * is made in m_Inks, and Store packs it from there.
 */
#include "halftone/pipeline/colour/lut/dense_grid.h"

#include <cmath>
#include <vector>

#include "base/util/arithmetic.h"
#include "halftone/common/memory_pool.h"
#include "halftone/pipeline/colour/lut/grid_interpolation.h"
#include "halftone/pipeline/colour/lut/node_format.h"

namespace kova::halftone {
namespace {

// Where a node of the dense grid lies on an axis of the resource grid.
struct DenseLevel {
    AxisPosition position;
    uint64_t excess_squared;  // of its distance beyond the top level
};

template <typename Arithmetic>
class Resampler {
public:
    Resampler(const ResourceGrid& resource, Arithmetic arithmetic, std::span<const uint32_t> levels, DenseGrid& dense)
        : m_Resource(resource), m_Grid(resource.grid), m_Arithmetic(arithmetic), m_Levels(levels), m_Dense(dense) {
        m_Amounts.reserve(m_Grid.values.size());
        for (const uint16_t value : m_Grid.values) m_Amounts.push_back(arithmetic.AmountOf(value));
        // The same axis serves every input channel. With a factor of 2048, level 200 becomes (200
        // * 2048 + 512) / 1024 = 400, beyond the top level 255 of an 8-bit grid.
        for (const uint32_t level : levels)
            m_Axis.push_back(Locate(ApplyDutyFactor(level, resource.input_duty_factor)));
    }

    void FillRgb() {
        // RGB paper has every channel at its last level: with 32 levels, node (31 * 32 + 31) * 32
        // + 31 = 32767.
        const size_t paper = DiagonalNode(m_Levels.size() - 1, m_Levels.size());
        size_t node = 0;
        ForEachTetrahedron(m_Grid.ink_count, [&](std::span<const uint32_t> sums, uint64_t) {
            for (size_t ink = 0; ink < sums.size(); ++ink) m_Inks[ink] = m_Arithmetic.ValueOfSum(sums[ink]);
            Store(m_Dense.nodes, node, node == paper);
            ++node;
        });
    }

    // The layers of black lie side by side, so one tetrahedron serves a whole row of dense nodes.
    void FillCmyk(PlaneMask boosted) {
        const size_t inks = m_Grid.ink_count;
        size_t node = 0;
        // The sums hold one row of inks for each black level, which works because black varies
        // fastest among the axes of the resource grid.
        ForEachTetrahedron(m_Grid.LevelCount() * inks, [&](std::span<const uint32_t> sums, uint64_t excess_squared) {
            for (const DenseLevel& black : m_Axis) {
                // SplitCoordinate stops at the next to last black level, so the layer behind this
                // one, read at inks + ink, exists.
                const uint32_t* const layer = &sums[black.position.node * inks];
                for (size_t ink = 0; ink < inks; ++ink) {
                    m_Inks[ink] = m_Arithmetic.ValueOfLayers(layer[ink], layer[inks + ink], black.position.fraction);
                }
                Boost(boosted, excess_squared + black.excess_squared);
                Store(m_Dense.nodes, node, node == 0);
                ++node;
            }
        });
    }

    void FillGrayAxis(const LevelTable& axis) {
        for (size_t i = 0; i < m_Levels.size(); ++i) {
            const LevelCell cell = axis.FindCell(m_Levels[i]);
            for (int ink = 0; ink < axis.ink_count; ++ink) {
                m_Inks[ink] = Blend(cell, axis.Row(cell.lower)[ink], axis.Row(cell.lower + 1)[ink]);
            }
            const bool paper = i + 1 == m_Levels.size();
            Store(m_Dense.gray_axis, i, paper);
            // Replaces the interpolated node, so that the grid and gray_axis agree on the grays.
            Store(m_Dense.nodes, DiagonalNode(i, m_Levels.size()), paper);
        }
    }

private:
    using Value = typename Arithmetic::Value;

    // An 8-bit level of 400 is interpolated at 255 and keeps an excess of 145, squared to 21025.
    // The top level itself splits into the next to last node with a full fraction, so there is a
    // next node to weigh.
    DenseLevel Locate(uint32_t level) const {
        const uint32_t inside = std::min(level, TopValue(m_Grid.depth));
        const uint32_t coordinate = Arithmetic::CoordinateOf(m_Dense.resource_coordinates, inside);
        const uint64_t excess = level - inside;
        return {SplitCoordinate(coordinate, Arithmetic::FRACTION_BITS, m_Grid.LevelCount()), excess * excess};
    }

    // Visits the first three axes in the order of the dense nodes, with the weighted sums of `width` amounts each.
    template <typename Visitor>
    void ForEachTetrahedron(size_t width, Visitor visit) const {
        // One buffer serves all visits, so a visitor has to use the sums before it returns.
        std::vector<uint32_t> sums(width);
        for (const DenseLevel& first : m_Axis) {
            for (const DenseLevel& second : m_Axis) {
                for (const DenseLevel& third : m_Axis) {
                    const Tetrahedron tetrahedron = LocateTetrahedron({first.position, second.position, third.position},
                                                                      m_Grid.LevelCount(), Arithmetic::WEIGHT_TOTAL);
                    SumCorners(tetrahedron, sums);
                    visit(sums, first.excess_squared + second.excess_squared + third.excess_squared);
                }
            }
        }
    }

    void SumCorners(const Tetrahedron& tetrahedron, std::span<uint32_t> sums) const {
        for (size_t i = 0; i < sums.size(); ++i) {
            uint32_t sum = 0;
            for (const auto& [node, weight] : tetrahedron) {
                // The four weights add up to WEIGHT_TOTAL. At 16 bits even 65535 * 65536 still
                // fits into 32 bits.
                sum += Arithmetic::Weigh(m_Amounts[node * sums.size() + i], weight);
            }
            sums[i] = sum;
        }
    }

    // Beyond the grid an ink grows with the colour's distance from it.
    void Boost(PlaneMask planes, uint64_t excess_squared) {
        if (excess_squared == 0) return;
        const uint64_t top = TopValue(m_Grid.depth);
        // The distance is taken over all four axes: an excess of 30 on one and 40 on another gives
        // 50. At 8 bits an ink of 100 then becomes 100 * 305 / 255 = 119, one of 240 stops at 255,
        // and one of 0 stays 0.
        const auto excess = static_cast<uint64_t>(std::sqrt(static_cast<double>(excess_squared)));
        for (int ink = 0; ink < m_Grid.ink_count; ++ink) {
            if (planes[ink]) m_Inks[ink] = static_cast<Value>(std::min(top, m_Inks[ink] * (excess + top) / top));
        }
    }

    // A row that lies on the level is taken as it stands, without the round trip through the amounts.
    Value Blend(LevelCell cell, uint16_t lower, uint16_t upper) const {
        // Level 0 ends here, even if the table begins with two zeros. That cell has size 0, by
        // which cell.Blend would divide.
        if (cell.offset == 0) return static_cast<Value>(lower);
        // FindCell returns the cell that ends at a level, so a hit on a later node has a full
        // offset: among levels 0, 10 and 20, level 10 gives offset 10 of 10.
        if (cell.offset == cell.size) return static_cast<Value>(upper);
        return m_Arithmetic.ValueOf(cell.Blend(m_Arithmetic.AmountOf(lower), m_Arithmetic.AmountOf(upper)));
    }

    void Store(std::span<uint32_t> nodes, size_t node, bool paper) {
        // A negative spared_plane means that no plane is cleared on paper.
        if (paper && m_Resource.spared_plane >= 0) m_Inks[m_Resource.spared_plane] = 0;
        // Whole words, of which the inks that do not exist stay 0.
        constexpr int INKS_PER_WORD = sizeof(uint32_t) / sizeof(Value);
        for (int word = 0; word < m_Dense.node_words; ++word) {
            PackInks(&nodes[node * m_Dense.node_words + word], {&m_Inks[word * INKS_PER_WORD], INKS_PER_WORD});
        }
    }

    static void PackInks(uint32_t* words, std::span<const Value> inks) {
        if constexpr (sizeof(Value) == 1) {
            PackInks4(words, inks);
        } else {
            PackInks2(words, inks);
        }
    }

    const ResourceGrid& m_Resource;
    const LevelTable& m_Grid;
    const Arithmetic m_Arithmetic;
    const std::span<const uint32_t> m_Levels;
    DenseGrid& m_Dense;
    std::vector<uint32_t> m_Amounts;  // of the resource grid's values
    std::vector<DenseLevel> m_Axis;
    std::array<Value, MAX_INKS> m_Inks{};  // of the node being made
};

template <typename Arithmetic>
void Resample(const ResourceGrid& resource, Arithmetic arithmetic, std::span<const uint32_t> levels, PlaneMask boosted,
              DenseGrid& dense) {
    Resampler resampler(resource, arithmetic, levels, dense);
    if (resource.grid.dimension == CMYK_CHANNELS) {
        resampler.FillCmyk(boosted);
    } else {
        resampler.FillRgb();
    }
    // This has to come last, or the interpolated nodes would overwrite the diagonal.
    if (resource.gray_axis) resampler.FillGrayAxis(*resource.gray_axis);
}

}  // namespace

std::optional<DenseGrid> BuildDenseGrid(const ResourceGrid& resource, std::span<const uint32_t> levels,
                                        const GammaTables& gamma, PlaneMask boosted, MemoryPool& pool) {
    const LevelTable& grid = resource.grid;
    const bool wide = grid.depth == LutDepth::Words;
    const int node_words = wide ? PackedPairCount(grid.ink_count) : PackedWordCount(grid.ink_count);
    const int64_t nodes = std::ssize(levels);
    // Checked before anything is allocated. An RGB grid of 32 levels with six 8-bit inks takes 32
    // * 32 * 32 * 2 = 65536 words.
    const auto words = CheckedProduct({nodes, nodes, nodes, grid.dimension == CMYK_CHANNELS ? nodes : 1, node_words});
    if (!words) return std::nullopt;

    const uint32_t unit = LevelUnit(grid.depth);
    // The fraction bits of resource_coordinates must equal FRACTION_BITS of the arithmetic chosen
    // below, 7 for bytes and 16 for words, or SplitCoordinate would cut the coordinates at the
    // wrong bit.
    DenseGrid dense{
        .node_words = node_words,
        .nodes = pool.NewArray<uint32_t>(*words),
        .coordinates = BuildDenseCoordinates(levels, unit, wide ? WIDE_FRACTION_BITS : DENSE_FRACTION_BITS),
        .resource_coordinates =
            BuildResourceCoordinates(grid.levels, unit, wide ? WIDE_FRACTION_BITS : RESOURCE_FRACTION_BITS),
    };
    if (resource.gray_axis) dense.gray_axis = pool.NewArray<uint32_t>(nodes * node_words);

    if (wide) {
        Resample(resource, WordArithmetic{}, levels, boosted, dense);
    } else {
        Resample(resource, ByteArithmetic{gamma}, levels, boosted, dense);
    }
    return dense;
}

}  // namespace kova::halftone
