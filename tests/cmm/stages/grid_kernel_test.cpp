/*
 * Checks the stages that send pixels through a lookup grid by comparing their rows with a slow
 * scalar model. NoiseGrid supplies the nodes, PixelModel works out one pixel from them in doubles,
 * ExpectedBias gives the rounding or dither offset for 8-bit results, and ExpectMemberFollowsModel
 * runs a StageRig over the same samples and compares. A rig carries its dither state from row to
 * row, so rows must be run and modelled in the same order. The later tests set vector rows against
 * plain ones and pin down truncation, clamping, cell lookup and refused descriptions.
 */
#include <algorithm>
#include <numeric>

#include "tests/cmm/stages/stage_rig.h"

namespace kova::cmm {
namespace {

using enum GridMethod;
using test::PlainSide;
using test::Samples;
using test::StageRig;

// A grid of noise with unequal axes, some of whose entries are negative.
struct NoiseGrid {
    // The axis lengths differ so that a mixed-up axis order reads the wrong node. Each is a power
    // of two plus one, which lets PixelModel split 256 or 65536 levels into whole spacings. Pass 1
    // to 4 inputs, since a larger count would append axes of 0 points.
    NoiseGrid(int inputs, int output_count) : points{5, 3, 9, 17}, outputs(output_count) {
        points.resize(inputs);
        entries = test::TestPixels(std::reduce(points.begin(), points.end(), 1, std::multiplies{}), outputs, 16);
        for (size_t i = 7; i < entries.size(); i += 11) entries[i] = -entries[i];
    }

    StageDescription Describe(GridMethod method) const {
        // The description only views the entries, so this grid must outlive it.
        return {GridDescription{
            .method = method, .grid_points = points, .outputs = outputs, .entries = std::span(entries)}};
    }

    // The first axis varies slowest and the outputs of a node lie side by side. With 5, 3 and 9
    // points, node {1, 2, 3} is number (1 * 3 + 2) * 9 + 3 = 48, so with 3 outputs its entries
    // start at 144.
    int32_t At(const std::vector<int32_t>& node, int channel) const {
        size_t number = 0;
        for (size_t axis = 0; axis < points.size(); ++axis) number = number * points[axis] + node[axis];
        return entries[number * outputs + channel];
    }

    std::vector<int32_t> points;
    int outputs;
    std::vector<int32_t> entries;
};

// The slow model of one output of one pixel, on the 16-bit scale.
class PixelModel {
public:
    PixelModel(const NoiseGrid& grid, GridMethod method, int bits, const int32_t* samples)
        : m_Grid(grid), m_Method(method), m_Full(method == Nearest ? 255 : (1 << bits) - 1) {
        for (const int32_t points : grid.points) {
            // Nearest works on 8-bit positions at either source depth, so a 16-bit sample loses
            // its low byte here.
            const int32_t sample = *samples++ >> (method == Nearest ? bits - 8 : 0);
            const int32_t spacing = (m_Full + 1) / (points - 1);
            m_Node.push_back(sample / spacing);
            // The last cell ends at the top level, one short of a whole spacing, so its remainder
            // is divided by spacing - 1 to let the top sample reach m_Full. With 5 points at 8
            // bits, sample 255 is node 3 and 63 * 255 / 63 = 255, while sample 100 is node 1 and
            // 36 * 255 / 64 = 143.4, kept as 143.
            const int32_t width = m_Node.back() == points - 2 ? spacing - 1 : spacing;
            m_Fractions.push_back(static_cast<int32_t>(static_cast<double>(sample % spacing) * m_Full / width +
                                                       (method == Nearest ? 0 : 0.5)));
        }
    }

    int32_t Value(int channel, int32_t noise) const {
        const double value =
            m_Method == Nearest
                ? AtNearest(channel, noise)
                : (m_Method == Tetrahedral ? AlongEdges(channel) : OverCorners(channel)) + (m_Full + 1) / 2.0 / m_Full;
        // The cast truncates, so the interpolating methods add their half beforehand: 128 / 255 at
        // 8 bits, slightly more than 0.5. The 1e-9 keeps a whole number that the doubles put a
        // hair too low from dropping to the one below.
        return static_cast<int32_t>(std::clamp(value + 1e-9, 0.0, 65535.0));
    }

private:
    double AtNearest(int channel, int32_t noise) const {
        std::vector<int32_t> node = m_Node;
        // Noise decides between the two neighbouring nodes. Node 1 with fraction 143 gives 398,
        // which stays at node 1 up to noise 113 and becomes 512 / 256 = 2 from noise 114 on. Even
        // the last cell with noise 255 comes to 255 * points, less than 256 * points, so the node
        // never leaves the grid.
        for (size_t axis = 0; axis < node.size(); ++axis)
            node[axis] = (255 * node[axis] + m_Fractions[axis] + noise) / 256;
        return m_Grid.At(node, channel);
    }

    // Walks to the far corner, the axis of the largest fraction first.
    double AlongEdges(int channel) const {
        std::array<size_t, 3> axes = {0, 1, 2};
        // Axes with equal fractions may come in either order, because their two steps then add up
        // to the same difference times the same fraction. The method needs exactly three inputs.
        std::ranges::sort(axes, std::greater{}, [&](size_t axis) { return m_Fractions[axis]; });
        std::vector<int32_t> node = m_Node;
        double value = m_Grid.At(node, channel);
        for (const size_t axis : axes) {
            const double before = m_Grid.At(node, channel);
            ++node[axis];
            value += (m_Grid.At(node, channel) - before) * m_Fractions[axis] / m_Full;
        }
        return value;
    }

    // Bit number axis of corner chooses the upper node on that axis. The weights of all corners
    // add up to 1, and with one input this is plain linear interpolation.
    double OverCorners(int channel) const {
        double value = 0;
        for (unsigned corner = 0; corner < 1u << m_Node.size(); ++corner) {
            std::vector<int32_t> node = m_Node;
            double weight = 1;
            for (size_t axis = 0; axis < node.size(); ++axis) {
                node[axis] += corner >> axis & 1;
                weight *=
                    (corner >> axis & 1 ? m_Fractions[axis] : m_Full - m_Fractions[axis]) / static_cast<double>(m_Full);
            }
            value += weight * m_Grid.At(node, channel);
        }
        return value;
    }

    // Held by reference, so the grid must outlive the model.
    const NoiseGrid& m_Grid;
    GridMethod m_Method;
    int32_t m_Full;
    std::vector<int32_t> m_Node;
    std::vector<int32_t> m_Fractions;
};

// The offset is added before the low 8 bits are dropped: 128 rounds to nearest and 0 truncates.
// One-input grids ignore dither, and Nearest has already spent its noise on choosing the node.
int32_t ExpectedBias(GridMethod method, int inputs, int outputs, int source_bits, bool dither, int32_t noise) {
    if (inputs == 1) return source_bits == 8 ? 128 : 0;
    if (method == Nearest || !dither) return 128;
    // With other than three outputs the noise byte counts as signed, so 214 becomes -42.
    return outputs == 3 || noise < 128 ? noise : noise - 256;
}

void ExpectMemberFollowsModel(GridMethod method, const NoiseGrid& grid, int from_bits, int to_bits, bool dither) {
    constexpr int PIXELS = 61;
    const auto inputs = static_cast<int>(grid.points.size());
    Samples source = test::TestPixels(PIXELS, inputs, from_bits);
    // Pixels 30 and 31 get the same colour but different noise, as neighbours always differ in the
    // 128 part. An answer carried over from the pixel before must still respect the noise.
    std::copy_n(&source[30 * inputs], inputs, &source[31 * inputs]);
    StageRig rig(grid.Describe(method), PlainSide(from_bits, inputs), PlainSide(to_bits, grid.outputs), PIXELS,
                 dither ? CMM_CONVERT_DITHER : 0);
    // The second row shows that the noise runs on from where the first one stopped.
    for (int row = 0; row < 2; ++row) {
        Samples noise = test::NoiseOfRow(row, PIXELS);
        // A row that widens its pixels is expected to run from the last pixel to the first, so the
        // last pixel gets the first noise byte.
        if (inputs < grid.outputs) std::ranges::reverse(noise);
        Samples expected;
        for (int pixel = 0; pixel < PIXELS; ++pixel) {
            const PixelModel model(grid, method, from_bits, &source[pixel * inputs]);
            const int32_t bias = ExpectedBias(method, inputs, grid.outputs, from_bits, dither, noise[pixel]);
            for (int channel = 0; channel < grid.outputs; ++channel) {
                const int32_t value = model.Value(channel, noise[pixel]);
                expected.push_back(to_bits == 16 ? value : std::clamp((value + bias) >> 8, 0, 255));
            }
        }
        // A failed assertion leaves only this helper, and the remaining combinations still run.
        ASSERT_EQ(rig.Run(source), expected)
            << "method " << static_cast<int>(method) << ", " << inputs << "x" << grid.outputs << ", " << from_bits
            << " to " << to_bits << ", dither " << dither << ", row " << row;
    }
}

TEST(GridKernels, EveryMemberFollowsTheScalarModel) {
    // Everything dithered below rests on this generator, so its first bytes are fixed before it is
    // used.
    ASSERT_EQ(test::NoiseOfRow(0, 10), (Samples{0, 128, 0, 128, 0, 128, 0, 130, 26, 214}));
    for (const auto& [method, inputs] :
         {std::pair{Nearest, 3}, {Nearest, 4}, {Tetrahedral, 3}, {Trilinear, 1}, {Trilinear, 3}, {Trilinear, 4}}) {
        for (const int outputs : {1, 3, 4}) {
            const NoiseGrid grid(inputs, outputs);
            for (const int from_bits : {8, 16})
                for (const auto& [to_bits, dither] : {std::pair{8, false}, {8, true}, {16, false}})
                    ExpectMemberFollowsModel(method, grid, from_bits, to_bits, dither);
        }
    }
}

TEST(GridKernels, VectorRowsGiveTheBytesOfThePlainOnes) {
    constexpr int PIXELS = 100000;
    for (const auto& [method, inputs] : {std::pair{Tetrahedral, 3}, {Trilinear, 3}, {Trilinear, 4}}) {
        const NoiseGrid grid(inputs, 4);
        const test::Side from = {8, FormatClass::Abgr}, to = {8, FormatClass::Cmyk, inputs - 3};
        StageRig fast(grid.Describe(method), from, to, PIXELS), plain(grid.Describe(method), from, to, PIXELS);
#if defined(__SSE2__)
        // Without this check a missing vector row would go unnoticed, as two plain rows would be
        // compared.
        ASSERT_NE(fast.stage->fast_row, nullptr);
#endif
        plain.stage->fast_row.reset();
        const Samples source = test::TestPixels(PIXELS, 4);
        // Comparing inside EXPECT_TRUE keeps a failure from printing hundreds of thousands of
        // samples.
        EXPECT_TRUE(fast.Run(source) == plain.Run(source));
    }
}

TEST(GridKernels, UnditheredVersion4LabIsTruncated) {
    // With the same entry at every node the input does not matter. The result is 255 on the 16-bit
    // scale, where 255 >> 8 = 0 but (255 + 128) >> 8 = 1, so the first byte tells truncation from
    // rounding.
    const std::vector<int32_t> entries(8 * 3, 255);
    for (const GridMethod method : {Tetrahedral, Trilinear}) {
        StageDescription description = {
            GridDescription{.method = method, .grid_points = {2, 2, 2}, .outputs = 3, .entries = std::span(entries)}};
        const auto first_byte = [&](FormatClass to) {
            return StageRig(description, {}, {8, to}, 1).Run({1, 2, 3}).at(0);
        };
        EXPECT_EQ(first_byte(FormatClass::Lab), 0);
        EXPECT_EQ(first_byte(FormatClass::Rgb), 1);
        description.lab_encoding = LabEncoding::Version2;
        EXPECT_EQ(first_byte(FormatClass::Lab), 1);
    }
}

TEST(GridKernels, NodeForEachLevelIsLookedUpAndClamped) {
    // With 256 points each 8-bit level falls on a node of its own, so entries come through without
    // interpolation and only the limits to 0 and 65535 show.
    std::vector<int32_t> entries(256, 1234);
    entries[1] = -1;
    entries[2] = 70000;
    const StageDescription description = {
        GridDescription{.grid_points = {256}, .outputs = 1, .entries = std::span<const int32_t>(entries)}};
    EXPECT_EQ(StageRig(description, PlainSide(8, 1), PlainSide(16, 1), 3).Run({1, 2, 255}), (Samples{0, 65535, 1234}));
}

TEST(GridKernels, ByteGridsFallShortOfFullScale) {
    // Channel 0 is 255 everywhere, channel 1 rises along input 0 and channel 2 falls along input 2.
    std::vector<uint8_t> entries;
    // Bit 4 of the number is input 0 and bit 1 is input 2, because the first axis varies slowest.
    for (int node = 0; node < 8; ++node)
        entries.insert(entries.end(),
                       {255, static_cast<uint8_t>(node & 4 ? 200 : 0), static_cast<uint8_t>(node & 1 ? 0 : 255)});
    const StageDescription description = {GridDescription{
        .grid_points = {2, 2, 2}, .outputs = 3, .node_bits = 8, .entries = std::span<const uint8_t>(entries)}};
    // 255^3 / 2^24 = 0.9883
    EXPECT_EQ(StageRig(description, {8}, {8}, 2).Run({0, 0, 0, 51, 9, 255}), (Samples{252, 0, 252, 252, 40, 0}));
    EXPECT_EQ(StageRig(description, {16}, {16}, 2).Run({0, 0, 0, 32768, 9, 65535}),
              (Samples{65532, 0, 65532, 65532, 25700, 0}));
}

TEST(InputLookup, FollowsPlacedNodesAndAllowsALastPairAtTheTop) {
    GridDescription grid = {
        .grid_points = {4}, .node_positions = {{0, 10 << 8, 255 << 8, 65535}}, .entries = std::span<const int32_t>()};
    const std::vector<CellPosition> cells = BuildInputLookupTables(grid, 8).value().cells.at(0);
    // Level 5 stands for 5 << 8, halfway from 0 to 10 << 8, hence 128 of 256.
    EXPECT_EQ(cells[5], (CellPosition{0, 128}));
    EXPECT_EQ(cells[10], (CellPosition{1, 0}));
    // The top level sits on node 2 but is given as the far end of cell 1, not as the start of the
    // last pair, which is narrower than one 8-bit level.
    EXPECT_EQ(cells[255], (CellPosition{1, 255}));

    // Away from the top, a cell 4 wide is refused for 8-bit input, whose levels are 256 apart, yet
    // accepted for 16-bit input.
    grid.node_positions = {{0, 4096, 4100, 65535}};
    EXPECT_FALSE(BuildInputLookupTables(grid, 8));
    EXPECT_TRUE(BuildInputLookupTables(grid, 16));
}

TEST(GridStage, RefusesWhatNoKernelCouldRunSafely) {
    const NoiseGrid grid(3, 3);
    // As many entries as the grid needs, so that only their type can be at fault.
    const std::vector<uint16_t> words(grid.entries.size());
    // Each case spoils one fresh copy of a good 3 to 3 grid of 5 * 3 * 9 nodes. One more point on
    // the first axis asks for 6 * 3 * 9 * 3 = 486 values where there are 405.
    const struct {
        std::function<void(GridDescription&)> spoil;
        StageError expected;
    } cases[] = {
        {[](auto& d) { d.method = static_cast<GridMethod>(3); }, StageError::BadGrid},
        {[](auto& d) { d.outputs = 10; }, StageError::BadGrid},
        {[](auto& d) { d.node_bits = 33; }, StageError::BadGrid},
        {[](auto& d) { d.grid_points.clear(); }, StageError::BadGrid},
        {[](auto& d) { ++d.grid_points[0]; }, StageError::BadGrid},
        {[](auto& d) { d.grid_points[1] = 1; }, StageError::BadNodePositions},
        {[](auto& d) {
             // 64 nodes fit into the entries, so what is refused is the cell of width 0 between
             // the two equal positions.
             d.grid_points = {4, 4, 4}, d.node_positions.assign(3, {0, 4096, 4096, 65535});
         },
         StageError::BadNodePositions},
        {[](auto& d) { d.output_curves = StageTables{}; }, StageError::BadCurveSet},
        {[](auto& d) {
             // The 16 nodes fit as well, but four inputs do not match the three samples of the
             // default RGB side.
             d.grid_points = {2, 2, 2, 2};
         },
         StageError::BadPixelLayout},
        {[](auto& d) { d.outputs = 2; }, StageError::BadGrid},
        {[](auto& d) { d.method = Tetrahedral, d.grid_points = {5}; }, StageError::BadGrid},
        {[&](auto& d) { d.entries = std::span(words); }, StageError::BadGrid},
    };
    for (const auto& test : cases) {
        StageDescription description = grid.Describe(Trilinear);
        test.spoil(std::get<GridDescription>(description.kind));
        StageRig rig(description, {}, {}, 1);
        // Some faults may show only when the stage runs. If there is no stage, Run returns at once
        // and keeps the error from creation.
        rig.Run({0, 0, 0});
        EXPECT_EQ(rig.error, test.expected) << &test - cases;
    }
}

}  // namespace
}  // namespace kova::cmm
