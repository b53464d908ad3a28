// The undithered look-up of the threshold sets, on grids made so that its offset shows in the ink values.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "halftone/kernels/separation_kernel.h"
#include "halftone/pipeline/colour/lut/colour_lut.h"

namespace kova::halftone {
namespace {

constexpr int INKS = 4;
constexpr int NODE = 256;  // a node's width in grid coordinates

// Ink 0 of a node grows by `nodes` from one node of the last axis to the next, and ink 2 is 0, so that only ink 0 is
// ever corrected. All other coordinates are 0.
class RampGrid {
public:
    RampGrid(int channels, int nodes_per_conversion)
        : m_Channels(channels),
          m_Nodes(nodes_per_conversion),
          m_Words(channels == 3 ? 64 * 64 * 64 : 32 * 32 * 32 * 32) {
        for (int node = 0; node < (channels == 3 ? 64 : 32); ++node) m_Words[node] = InkOfNode(node);
        m_Lut.nodes = m_Words;
        m_Lut.threshold[0] = 255;
    }

    int Channels() const { return m_Channels; }
    const GridLut& Lut() const { return m_Lut; }

    // Gives `sample` a place `fraction` past node `node` on every axis.
    void Place(uint8_t sample, int node, int fraction) { m_Lut.coordinates[sample] = node * NODE + fraction; }

    // Ink 0 of the look-up without dither at `offset`, of a colour placed at `node` and `fraction`.
    int Undithered(int node, int fraction, int offset) const {
        int sum = 0;
        for (int i = 0; i < m_Nodes; ++i) sum += InkOfNode(node + (fraction + offset + i * NODE / m_Nodes) / NODE);
        return sum / m_Nodes;
    }

private:
    uint32_t InkOfNode(int node) const { return static_cast<uint32_t>(1 + m_Nodes * node); }

    int m_Channels;
    int m_Nodes;
    std::vector<uint32_t> m_Words;
    GridLut m_Lut;
};

// Two lines of pixels whose last channel holds the samples given, and whose other channels are 0.
class Lines {
public:
    Lines(const RampGrid& grid, const std::vector<uint8_t>& top, const std::vector<uint8_t>& bottom)
        : m_Zeros(top.size()), m_Top(top), m_Bottom(bottom) {
        const int channels = grid.Channels();
        for (const std::vector<uint8_t>* line : {&m_Top, &m_Bottom}) {
            for (int channel = 0; channel + 1 < channels; ++channel) m_Rows.push_back(m_Zeros.data());
            m_Rows.push_back(line->data());
        }
        m_Args.lines = {.geometry = {.pixel_step = 1, .sample_bytes = 1},
                        .rows = m_Rows,
                        .attr_rows = {m_Zeros.data(), m_Zeros.data()},
                        .first = 0,
                        .end = static_cast<int>(top.size())};
        m_Args.luts = {&grid.Lut(), &grid.Lut()};
        m_Args.seed = 0x12345678;
    }
    Lines(const Lines&) = delete;

    // Ink 0 of row 0.
    std::vector<int> InkZero(SeparationKernel kernel, int scale) {
        m_Args.lines.geometry.scale = scale;
        const int width = m_Args.lines.end * scale;
        const InkPlaneBuffer::Layout layout{.planes = INKS, .width = width + 1};
        std::vector<uint8_t> memory(InkPlaneBuffer::BandMemorySize(layout));
        InkPlaneBuffer buffer(layout, memory);
        kernel(m_Args, buffer);
        const uint8_t* const row = buffer.GetInkPlane8(0, 0);
        return std::vector<int>(row, row + width);
    }

private:
    std::vector<uint8_t> m_Zeros;
    std::vector<uint8_t> m_Top;
    std::vector<uint8_t> m_Bottom;
    std::vector<const uint8_t*> m_Rows;
    SeparationArgs m_Args{};
};

const KernelTableRow& FourInks(KernelTable table) {
    return *std::ranges::find(table, INKS, &KernelTableRow::ink_count);
}

struct DecayCase {
    const char* name;
    int channels;
    const KernelSet* kernels;
    int nodes;                 // of a conversion of a similar block
    std::vector<int> offsets;  // of the look-ups of one call, one after the other
};

// Every pixel of the ramp is another colour, so each one is looked up afresh. Its fraction puts the last node of the
// look-up just past the next node at the expected offset, or just short of it, in turn: a larger offset and a smaller
// one would each change some of the values.
TEST(ThresholdCorrection, TakesItsOffsetsInTurnWhereTheyDecayAndKeepsTheFirstWhereTheyDoNot) {
    const DecayCase cases[] = {
        {"RGB", 3, &RGB_THRESHOLD_KERNELS, 2, {96, 48, 24, 12, 6, 3, 1, 0, 0, 0}},
        {"CMYK", 4, &CMYK_THRESHOLD_KERNELS, 4, {16, 4, 1, 0, 0, 0}},
        {"CMYK with blank clearing", 4, &CMYK_THRESHOLD_BLANK_KERNELS, 4, {16, 16, 16, 16, 16, 16}},
    };
    for (const DecayCase& test : cases) {
        RampGrid grid(test.channels, test.nodes);
        std::vector<uint8_t> samples;
        std::vector<int> expected;
        for (int i = 0; i < std::ssize(test.offsets); ++i) {
            const int node = 2 * i + 1;
            const int fraction = NODE / test.nodes - test.offsets[i] - i % 2;
            const auto sample = static_cast<uint8_t>(10 + i);
            grid.Place(sample, node, fraction);
            samples.push_back(sample);
            expected.insert(expected.end(), 2, grid.Undithered(node, fraction, test.offsets[i]));
        }
        Lines lines(grid, samples, samples);
        const KernelTableRow& row = FourInks(test.kernels->plain);
        EXPECT_EQ(lines.InkZero(row.single_line, 2), expected) << test.name;
        EXPECT_EQ(lines.InkZero(row.two_line, 2), expected) << test.name;
    }
}

// The cache compares a block's mean with the top left pixel of the block before: a block whose top left is 100 and
// whose mean is 103 lends its look-up of 103 to a plain block of 100, but not to a plain block of 103.
TEST(ThresholdCorrection, ReusesTheLookUpOfABlockWhoseTopLeftPixelHasTheNextBlocksMean) {
    RampGrid grid(4, 4);
    grid.Place(100, 10, 0);
    grid.Place(103, 20, 50);
    grid.Place(104, 21, 0);
    const SeparationKernel kernel = FourInks(CMYK_THRESHOLD_KERNELS.plain).two_line;

    Lines after_its_top_left(grid, {100, 104, 100, 100}, {104, 104, 100, 100});
    const int borrowed = grid.Undithered(20, 50, 16);
    EXPECT_EQ(after_its_top_left.InkZero(kernel, 1), (std::vector<int>{borrowed, borrowed, borrowed, borrowed}));

    Lines after_its_mean(grid, {100, 104, 103, 103}, {104, 104, 103, 103});
    const int own = grid.Undithered(20, 50, 4);
    ASSERT_NE(own, borrowed);
    EXPECT_EQ(after_its_mean.InkZero(kernel, 1), (std::vector<int>{borrowed, borrowed, own, own}));
}

}  // namespace
}  // namespace kova::halftone
