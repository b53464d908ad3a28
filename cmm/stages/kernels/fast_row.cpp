/*
 * Converts rows of 8-bit pixels with SSE2 for three kinds of stage: tetrahedral grids, trilinear
 * grids and 3 x 3 matrices. MakeFastRow tests whether a stage meets the limits that the vector
 * arithmetic relies on and returns null if not, which leaves the row to the ordinary kernel. A
 * constructor does the work that depends on the stage alone, and Convert then reads pixels, looks
 * up, sums and writes. Convert changes nothing in the object, so no state passes from row to row.
 */
#include "cmm/stages/kernels/fast_row.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include "cmm/icc/maths/grid_layout.h"
#include "cmm/stages/kernels/grid_row.h"

namespace kova::cmm {
namespace {

// The 32-bit values in one SSE register, and also the number of outputs a grid must have here.
constexpr size_t LANES = 4;
constexpr size_t LEVELS = 256;

// The alignment is what allows the aligned load in Weight.
template <typename T>
struct alignas(__m128) Lanes {
    std::array<T, LANES> lane;
};

// Reads four entries from any address, since a grid node need not start on a 16-byte boundary.
__m128i LoadIntegers(const int32_t* address) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(address));
}

// Four 16-bit results, rounded to bytes.
int32_t PackBytes(__m128i values) {
    // An entry of 4863 becomes (4863 + 128) >> 8 = 19. At the top, 65535 gives 256, which the
    // unsigned pack below limits to 255; negative values end at 0. The first lane lands in the
    // lowest byte.
    const __m128i rounded = _mm_srai_epi32(_mm_add_epi32(values, _mm_set1_epi32(BYTE_ROUNDING)), 8);
    const __m128i words = _mm_packs_epi32(rounded, rounded);
    return _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
}

// Floats hold the product of an 8-bit weight and a 16-bit entry exactly, and also the sum of one cell edge or one
// tetrahedron, which stays below 2^24.
constexpr auto WEIGHTS = [] {
    std::array<Lanes<float>, LEVELS> weights{};
    for (size_t weight = 0; weight < LEVELS; ++weight) weights[weight].lane.fill(static_cast<float>(weight));
    return weights;
}();

// `weight` must be below LEVELS; there is no check.
__m128 Weight(size_t weight) {
    return _mm_load_ps(WEIGHTS[weight].lane.data());
}

__m128 Weighted(const int32_t* node, __m128 weight) {
    return _mm_mul_ps(_mm_cvtepi32_ps(LoadIntegers(node)), weight);
}

// Walks from a cell's near node to its far node along the axis with the largest fraction first,
// and blends the four nodes on that path. Everything that depends on one sample alone is tabulated
// for its 256 levels.
class FastTetrahedralRow final : public FastRow {
public:
    explicit FastTetrahedralRow(const CmmStage& stage)
        : m_Pixels(stage.pixels),
          m_Entries(std::get<std::span<const int32_t>>(stage.Grid().entries).data()),
          m_FarCorner(stage.corner_offsets[FAR_CUBE_CORNER]) {
        for (size_t axis = 0; axis < INPUTS; ++axis) {
            const auto stride = static_cast<uint32_t>(stage.node_strides[axis]);
            for (size_t level = 0; level < LEVELS; ++level) {
                const CellPosition position = stage.lookup.cells[axis][level];
                // An 8-bit source has fractions up to 255, so they fit the eight bits above the
                // stride, which must itself stay below 2^24. Fraction 200 and stride 68 give the
                // key 200 << 24 | 68.
                m_Steps[axis][level] = {position.cell * stride, uint32_t{position.fraction} << STRIDE_BITS | stride};
            }
        }
    }

    void Convert(const uint8_t* source, uint8_t* destination) const override {
        auto in = SourceCursor<uint8_t, INPUTS>(m_Pixels, source);
        auto out = DestinationCursor<uint8_t, 1>(m_Pixels, destination);
        for (int32_t left = m_Pixels.pixels_per_row; left > 0; --left) out.WritePacked(Interpolate(in.Read()));
    }

private:
    static constexpr size_t INPUTS = 3;
    static constexpr uint32_t STRIDE_BITS = 24;
    static constexpr uint32_t STRIDE_MASK = (1 << STRIDE_BITS) - 1;

    struct AxisStep {
        uint32_t cell_offset;
        // The fraction above the axis's stride: sorting the three keys also tells which way the tetrahedron goes.
        uint32_t key;
    };

    int32_t Interpolate(const Pixel<INPUTS>& samples) const {
        const AxisStep &a = m_Steps[0][samples[0]], &b = m_Steps[1][samples[1]], &c = m_Steps[2][samples[2]];
        const uint32_t high = std::max({a.key, b.key, c.key});
        const uint32_t low = std::min({a.key, b.key, c.key});
        // XOR cancels the largest and smallest keys and leaves the middle one, without a branch.
        // Equal fractions are ordered by stride, which does not change the result, as the node
        // between them then gets a weight of zero.
        const uint32_t middle = a.key ^ b.key ^ c.key ^ high ^ low;
        const int32_t* near_node = m_Entries + (a.cell_offset + b.cell_offset + c.cell_offset);
        // Stays inside the grid even for sample 255, because the lookup places it in the last cell
        // reached with a full fraction and not in a cell beyond.
        const int32_t* far_node = near_node + m_FarCorner;

        const __m128 full = _mm_set1_ps(UINT8_MAX);
        const __m128 high_share = Weight(high >> STRIDE_BITS);
        const __m128 middle_share = Weight(middle >> STRIDE_BITS);
        const __m128 low_share = Weight(low >> STRIDE_BITS);
        // The four weights add up to 255. Fractions of 200, 100 and 50 give the near node 55, the
        // node one step along the high axis 100, the node one step short of the far one 50, and
        // the far node 50.
        const __m128 ends =
            _mm_add_ps(Weighted(near_node, _mm_sub_ps(full, high_share)), Weighted(far_node, low_share));
        const __m128 sides =
            _mm_add_ps(Weighted(near_node + (high & STRIDE_MASK), _mm_sub_ps(high_share, middle_share)),
                       Weighted(far_node - (low & STRIDE_MASK), _mm_sub_ps(middle_share, low_share)));
        // Adding 128 before the division by 255 rounds to the nearest integer. Even the largest
        // sum, 255 * 65535 + 128 = 16711553, is still exact in a float.
        const __m128 sum = _mm_add_ps(_mm_add_ps(ends, _mm_set1_ps(LEVELS / 2.0F)), sides);
        // The quotient keeps eight fraction bits, so 254/255 never rounds up to the next integer.
        return PackBytes(_mm_cvttps_epi32(_mm_div_ps(sum, full)));
    }

    StagePixelRecord m_Pixels;
    // Borrowed from the grid, whose entries must outlive this object.
    const int32_t* m_Entries;
    ptrdiff_t m_FarCorner;
    std::array<std::array<AxisStep, LEVELS>, INPUTS> m_Steps;
};

// Blends all corners of a cell, one axis at a time, for three or four inputs. The scale of 255
// that each axis adds is kept until the end, where Unscale removes it.
template <size_t Inputs>
class FastMultilinearRow final : public FastRow {
public:
    explicit FastMultilinearRow(const CmmStage& stage) : m_Pixels(stage.pixels), m_Grid(stage) {}

    void Convert(const uint8_t* source, uint8_t* destination) const override {
        auto in = SourceCursor<uint8_t, Inputs>(m_Pixels, source);
        auto out = DestinationCursor<uint8_t, 1>(m_Pixels, destination);
        PixelRun<Inputs> run;
        int32_t bytes = 0;
        for (int32_t left = m_Pixels.pixels_per_row; left > 0; --left) {
            // Without dither the result depends on the samples alone, so a run of equal pixels can
            // reuse the bytes of its first.
            if (const Pixel<Inputs> samples = in.Read(); !run.Continues(samples)) {
                const Sums sums = Blend<Inputs, 0>(m_Grid.Locate(samples));
                bytes = PackBytes(_mm_unpacklo_epi64(Unscale(sums.low), Unscale(sums.high)));
            }
            out.WritePacked(bytes);
        }
    }

private:
    using Access = GridAccess<8, Inputs, LANES>;

    // The four outputs, two to a register. Doubles are needed because each axis multiplies the
    // sums by 255: four axes reach 65535 * 255^4, about 2.8e14, which is far beyond a float but
    // below 2^53 and so exact.
    struct Sums {
        __m128d low;
        __m128d high;
    };

    // Each level splits the corners by the bit of its last axis. With three axes, Blend<3, 0>
    // joins Blend<2, 0> and Blend<2, 4>, and the recursion ends at the edges 0-1, 2-3, 4-5 and
    // 6-7.
    template <size_t Axes, size_t Corner>
    [[gnu::always_inline]] Sums Blend(const typename Access::Cell& cell) const {
        const int32_t fraction = cell.fractions[Axes - 1];
        if constexpr (Axes == 1) {
            // A single edge still fits a float exactly, so all four outputs are weighted at once
            // and widened only afterwards.
            const __m128 edge =
                _mm_add_ps(Weighted(cell.first_node + m_Grid.corners[Corner], Weight(Access::FULL - fraction)),
                           Weighted(cell.first_node + m_Grid.corners[Corner + 1], Weight(fraction)));
            return {_mm_cvtps_pd(edge), _mm_cvtps_pd(_mm_movehl_ps(edge, edge))};
        } else {
            const Sums lower = Blend<Axes - 1, Corner>(cell);
            const Sums upper = Blend<Axes - 1, Corner + (1 << (Axes - 1))>(cell);
            const __m128d share = _mm_set1_pd(fraction);
            const __m128d rest = _mm_set1_pd(Access::FULL - fraction);
            return {_mm_add_pd(_mm_mul_pd(rest, lower.low), _mm_mul_pd(share, upper.low)),
                    _mm_add_pd(_mm_mul_pd(rest, lower.high), _mm_mul_pd(share, upper.high))};
        }
    }

    static __m128i Unscale(__m128d sums) {
        const __m128d unit = _mm_set1_pd(1.0 / Access::FULL);
        // Takes out all but one of the factors of 255. The last goes after HALF is added, so that
        // rounding happens once, on the final step: three inputs mean two multiplications here and
        // one below.
        for (size_t axis = 1; axis < Inputs; ++axis) sums = _mm_mul_pd(sums, unit);
        return _mm_cvttpd_epi32(_mm_mul_pd(_mm_add_pd(sums, _mm_set1_pd(Access::HALF)), unit));
    }

    StagePixelRecord m_Pixels;
    Access m_Grid;
};

// The matrix is folded into the input tables and the rounding to bytes into the output tables.
class FastMatrixRow final : public FastRow {
public:
    // Stores for each channel and level the sample's whole contribution to the three outputs, so
    // Convert needs only two additions for the matrix.
    explicit FastMatrixRow(const CmmStage& stage) : m_Pixels(stage.pixels), m_Shift(stage.matrix_trc.shift) {
        const MatrixTrcBlock& block = stage.matrix_trc;
        for (size_t channel = 0; channel < CHANNELS; ++channel) {
            // Half of the final divisor, put into one channel only: Convert adds one entry from
            // each channel, and the rounding must enter the sum once. The shift has to be at least
            // 1.
            const int32_t rounding = channel == 0 ? 1 << (m_Shift - 1) : 0;
            for (size_t level = 0; level < LEVELS; ++level)
                for (size_t row = 0; row < CHANNELS; ++row)
                    m_Products[channel][level].lane[row] =
                        block.matrix[row][channel] * block.input_tables[channel][level] + rounding;
            // Fills each slot, in the order of the signed words that Convert produces: value 0
            // goes to index 0x8000 and 65535 to 0x7FFF.
            for (size_t value = 0; value <= TABLE_MAX; ++value)
                m_Bytes[channel][value ^ SIGN_BIT] =
                    static_cast<uint8_t>(ToByte(block.output_tables[channel][value], BYTE_ROUNDING));
        }
    }

    // Whether every sum fits a lane.
    static bool Fits(const MatrixTrcBlock& block) {
        // Positive and negative coefficients are added up apart, since a partial sum can reach
        // either total before the other sign pulls it back. With a shift of 14, positives of 32768
        // give 2147450880 + 16384, which just fits; 32769 would not.
        for (const auto& row : block.matrix) {
            int64_t positive = 0, negative = 0;
            for (const int64_t coefficient : row) (coefficient > 0 ? positive : negative) += std::abs(coefficient);
            if (std::max(positive, negative) * TABLE_MAX + (1 << block.shift) > INT32_MAX) return false;
        }
        return true;
    }

    void Convert(const uint8_t* source, uint8_t* destination) const override {
        const __m128i shift = _mm_cvtsi32_si128(m_Shift);
        auto in = SourceCursor<uint8_t, CHANNELS>(m_Pixels, source);
        auto out = DestinationCursor<uint8_t, CHANNELS>(m_Pixels, destination);
        for (int32_t left = m_Pixels.pixels_per_row; left > 0; --left) {
            const Pixel<CHANNELS> samples = in.Read();
            const auto products = [&](size_t channel) {
                return LoadIntegers(m_Products[channel][samples[channel]].lane.data());
            };
            const __m128i sums = _mm_add_epi32(_mm_add_epi32(products(0), products(1)), products(2));
            // Moves the range 0 to 65535 onto that of signed words, so that the saturating pack
            // clamps at both ends. A sum of 70000 becomes 37232 and is held at 32767, the slot for
            // 65535; -5 is held at -32768, the slot for 0.
            const __m128i centred = _mm_sub_epi32(_mm_sra_epi32(sums, shift), _mm_set1_epi32(SIGN_BIT));
            const __m128i words = _mm_packs_epi32(centred, centred);
            // The low 32 bits hold the first two words. Both are taken out as unsigned, as is the
            // third, so none can index below its table.
            const auto first_two = static_cast<uint32_t>(_mm_cvtsi128_si32(words));
            out.Write({m_Bytes[0][first_two & TABLE_MAX], m_Bytes[1][first_two >> TABLE_BITS],
                       m_Bytes[2][_mm_extract_epi16(words, 2)]});
        }
    }

private:
    static constexpr size_t CHANNELS = 3;
    // SSE2 clamps to signed words only, so the byte tables are indexed with this bit flipped.
    static constexpr int32_t SIGN_BIT = 0x8000;

    StagePixelRecord m_Pixels;
    int32_t m_Shift;
    // Cleared at the start because the fourth lane is added along with the others but never
    // filled.
    std::array<std::array<Lanes<int32_t>, LEVELS>, CHANNELS> m_Products{};
    std::array<std::array<uint8_t, TABLE_MAX + 1>, CHANNELS> m_Bytes;
};

std::unique_ptr<FastRow> MakeFastGridRow(const CmmStage& stage, const GridDescription& grid) {
    const auto* entries = std::get_if<std::span<const int32_t>>(&grid.entries);
    // WritePacked stores four bytes in one piece, so the destination must keep its channels in the
    // order of Cmyk.
    const bool channels_in_order = ChannelLayoutOfFormat(stage.pixels.destination.samples.format_class) ==
                                   ChannelLayoutOfFormat(FormatClass::Cmyk);
    if (!entries || grid.outputs != LANES || !channels_in_order) return nullptr;
    // Convert applies no side curves, so a stage that has them is refused even if its flags leave
    // them off.
    if (!stage.description.input_curve_tables.empty() || !stage.description.output_curve_tables.empty()) return nullptr;
    // Scans the whole grid once, when the stage is made. The exactness of the float sums rests on
    // this range.
    if (std::ranges::any_of(*entries, [](int32_t entry) { return entry < -TABLE_MAX || entry > TABLE_MAX; }))
        return nullptr;

    const size_t inputs = grid.grid_points.size();
    if (grid.method == GridMethod::Tetrahedral && inputs == 3) return std::make_unique<FastTetrahedralRow>(stage);
    if (grid.method == GridMethod::Trilinear && inputs == 3) return std::make_unique<FastMultilinearRow<3>>(stage);
    if (grid.method == GridMethod::Trilinear && inputs == 4) return std::make_unique<FastMultilinearRow<4>>(stage);
    return nullptr;
}

std::unique_ptr<FastRow> MakeFastMatrixRow(const CmmStage& stage, const MatrixTrcDescription& description) {
    const MatrixTrcBlock& block = stage.matrix_trc;
    // Negative input tables rule the fast row out because a YCC source then arrives as signed
    // 32-bit samples, while Convert reads bytes.
    const bool plain = description.inputs == 3 && description.outputs == 3 && !stage.HasAll(STAGE_LAB_CONNECTION) &&
                       std::holds_alternative<RationalMatrix>(description.matrix) && !block.input_tables.empty() &&
                       !block.output_tables.empty() && block.negative_input_tables.empty();
    // Fits is asked last, and a matrix with too large coefficients goes to the ordinary kernel.
    return plain && FastMatrixRow::Fits(block) ? std::make_unique<FastMatrixRow>(stage) : nullptr;
}

}  // namespace

// Expects the stage's lookup and matrix block to be complete, as the constructors read them at
// once.
std::unique_ptr<FastRow> MakeFastRow(const CmmStage& stage) {
    if (stage.pixels.source.samples.bits != 8 || stage.pixels.destination.samples.bits != 8 ||
        stage.HasAll(CMM_CONVERT_DITHER))
        return nullptr;
    if (const auto* grid = std::get_if<GridDescription>(&stage.description.kind)) return MakeFastGridRow(stage, *grid);
    if (const auto* matrix = std::get_if<MatrixTrcDescription>(&stage.description.kind))
        return MakeFastMatrixRow(stage, *matrix);
    // Curve stages have no vector form.
    return nullptr;
}

}  // namespace kova::cmm

#else

// Without SSE2 each stage runs its ordinary kernel.
std::unique_ptr<kova::cmm::FastRow> kova::cmm::MakeFastRow(const CmmStage&) {
    return nullptr;
}

#endif
