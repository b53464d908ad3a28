/*
 * Checks four-input table interpolation against a plain reference and against functions whose
 * exact values are known. Sample turns a function into node values in the order that Init expects
 * by default, and ValueAt reads one output back. Random nodes test the tetrahedral walk, a product
 * tests the trilinear mode, and an affine function tests clamping. The random generators have
 * fixed seeds, so a failure repeats.
 */
#include "cmm/converter/lut_interpolator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kova::cmm {
namespace {

using Grid = LutInterpolator::Grid;
using Point = LutInterpolator::Point;
using Index = std::array<size_t, 4>;

const Grid UNEVEN = {{{0, 40, 255}, {0, 128, 200, 255}, {0, 255}, {0, 10, 100, 255}}};

// The last axis varies fastest, as in Sample. In UNEVEN, with 3, 4, 2 and 4 nodes, {1, 2, 1, 1} is
// ((1 * 4 + 2) * 2 + 1) * 4 + 1 = 53.
size_t NodeNumber(const Grid& grid, const Index& at) {
    return ((at[0] * grid[1].size() + at[1]) * grid[2].size() + at[2]) * grid[3].size() + at[3];
}

template <typename Function>
std::vector<int32_t> Sample(const Grid& grid, Function function) {
    std::vector<int32_t> nodes;
    for (const double a : grid[0])
        for (const double b : grid[1])
            for (const double c : grid[2])
                for (const double d : grid[3]) nodes.push_back(static_cast<int32_t>(function(Point{a, b, c, d})));
    return nodes;
}

// Interpolation within a cell reproduces such a function exactly, and the unequal factors reveal
// swapped axes.
double Affine(const Point& point) {
    return 7 + point[0] + 2 * point[1] + 3 * point[2] + 5 * point[3];
}

double ValueAt(const LutInterpolator& lut, const Point& point) {
    double value = 0;
    lut.Evaluate(point, {&value, 1});
    return value;
}

Point RandomPoint(std::mt19937& random) {
    Point point;
    for (double& coordinate : point) coordinate = random() % 256;
    return point;
}

// The textbook form: from the low corner, step along the axes in the order of falling fractions.
double WalkSortedFractions(const std::vector<int32_t>& nodes, const Point& point) {
    Index low;
    Point fractions;
    for (size_t axis = 0; axis < 4; ++axis) {
        // The search starts at the second node, so high[-1] exists even for a coordinate of 0. On
        // the first axis 100 lies between 40 and 255 and has the fraction 60 / 215 = 0.279, while
        // 40 itself closes the cell below with fraction 1. Points must not exceed 255, or high
        // would be the end.
        const auto high = std::lower_bound(UNEVEN[axis].begin() + 1, UNEVEN[axis].end(), point[axis]);
        low[axis] = high - UNEVEN[axis].begin() - 1;
        fractions[axis] = (point[axis] - high[-1]) / (high[0] - high[-1]);
    }
    // Only three axes are sorted; the fourth separates two slices that are blended linearly at the
    // end. Equal fractions may come in either order, since the corner between them then has no
    // weight.
    std::array<size_t, 3> axes = {0, 1, 2};
    std::ranges::sort(axes, std::greater(), [&](size_t axis) { return fractions[axis]; });

    double slices[2];
    for (size_t slice = 0; slice < 2; ++slice) {
        Index at = low;
        at[3] += slice;
        slices[slice] = nodes[NodeNumber(UNEVEN, at)];
        for (const size_t axis : axes) {
            const int32_t before = nodes[NodeNumber(UNEVEN, at)];
            ++at[axis];
            slices[slice] += fractions[axis] * (nodes[NodeNumber(UNEVEN, at)] - before);
        }
    }
    return slices[0] + fractions[3] * (slices[1] - slices[0]);
}

TEST(LutInterpolator, MatchesTetrahedralInterpolationBySortedFractions) {
    std::mt19937 random(1);
    const std::vector<int32_t> nodes = Sample(UNEVEN, [&](const Point&) { return random() % 256; });
    LutInterpolator lut;
    ASSERT_TRUE(lut.Init(UNEVEN, 1, nodes));
    for (int i = 0; i < 3000; ++i) {
        const Point point = RandomPoint(random);
        ASSERT_NEAR(ValueAt(lut, point), WalkSortedFractions(nodes, point), 1e-9) << testing::PrintToString(point);
    }
    EXPECT_EQ(ValueAt(lut, {40, 200, 255, 10}), nodes[NodeNumber(UNEVEN, {1, 2, 1, 1})]);
}

TEST(LutInterpolator, TrilinearSlicesReproduceAProductInTheOtherNodeOrder) {
    // This is linear in each coordinate on its own, so trilinear slices hit it exactly, which a
    // tetrahedral walk would not.
    const auto product = [](const Point& point) { return point[0] * point[1] * point[2] + point[3]; };
    const Grid reversed = {UNEVEN[3], UNEVEN[2], UNEVEN[1], UNEVEN[0]};
    // The last and fastest axis of the reversed grid is the first one of UNEVEN, so p is turned
    // back before product sees it.
    const auto nodes = Sample(reversed, [&](const Point& p) { return product({p[3], p[2], p[1], p[0]}); });
    LutInterpolator lut;
    ASSERT_TRUE(lut.Init(UNEVEN, 1, nodes, LutInterpolator::SliceMode::Trilinear,
                         LutInterpolator::NodeOrder::FirstAxisFastest));
    std::mt19937 random(2);
    for (int i = 0; i < 200; ++i) {
        const Point point = RandomPoint(random);
        ASSERT_NEAR(ValueAt(lut, point), product(point), 1e-6);
    }
}

TEST(LutInterpolator, ClampsToTheGridAndPassesOverIntervalsWithoutWidth) {
    const Grid grid = {{{20, 20, 200}, {10, 90, 90, 240}, {30, 220}, {5, 5, 250}}};
    LutInterpolator lut;
    // Coinciding nodes get equal values, so either of them may bound a cell, but an interval of
    // zero width must not become a divisor.
    ASSERT_TRUE(lut.Init(grid, 1, Sample(grid, Affine)));
    // Below the grid the first nodes count: 7 + 20 + 2 * 10 + 3 * 30 + 5 * 5 = 162.
    EXPECT_NEAR(ValueAt(lut, {0, 0, 0, 0}), Affine({20, 10, 30, 5}), 1e-9);
    EXPECT_NEAR(ValueAt(lut, {255, 255, 255, 255}), Affine({200, 240, 220, 250}), 1e-9);
    EXPECT_NEAR(ValueAt(lut, {20, 90, 100, 77}), Affine({20, 90, 100, 77}), 1e-9);
}

TEST(LutInterpolator, RefusesAxesThatSpanNothing) {
    for (const std::vector<int32_t>& axis : {std::vector<int32_t>{}, {7}, {7, 7}, {0, 200, 100}}) {
        const Grid grid = {UNEVEN[0], UNEVEN[1], axis, UNEVEN[3]};
        EXPECT_FALSE(LutInterpolator().Init(grid, 1, Sample(grid, Affine))) << testing::PrintToString(axis);
    }
    // Two outputs need 192 values for these 96 nodes, and only 96 are given.
    EXPECT_FALSE(LutInterpolator().Init(UNEVEN, 2, Sample(UNEVEN, Affine)));
}

}  // namespace
}  // namespace kova::cmm
