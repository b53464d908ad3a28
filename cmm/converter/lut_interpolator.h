#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kova::cmm {

// Evaluates a colour LUT of four inputs between its nodes: within the two neighbouring slices of the fourth axis, and
// then linearly between these. Results are rounded to ink values, so the order of the arithmetic is fixed.
class LutInterpolator {
public:
    static constexpr size_t INPUTS = 4;

    using Point = std::array<double, INPUTS>;
    using Grid = std::array<std::vector<int32_t>, INPUTS>;  // the coordinates along each axis

    enum class SliceMode { Tetrahedral, Trilinear };
    enum class NodeOrder { LastAxisFastest, FirstAxisFastest };

    // `nodes` holds the outputs of each node in turn. False when their number does not suit the grid, or when an axis
    // has fewer than two points, falls anywhere or has no width.
    bool Init(const Grid& grid, size_t outputs, std::vector<int32_t> nodes, SliceMode mode = SliceMode::Tetrahedral,
              NodeOrder order = NodeOrder::LastAxisFastest);

    // After a successful Init(). A point outside the grid is moved to its surface.
    void Evaluate(Point point, std::span<double> outputs) const;

private:
    // The interval of an axis that holds a coordinate.
    struct Interval {
        size_t offset;  // of its lower end among the node values
        double low;
        double high;
    };

    Interval FindInterval(size_t axis, double coordinate) const;

    Grid m_Grid;
    std::array<size_t, INPUTS> m_Strides{};  // node values from a grid point to the next
    std::vector<int32_t> m_Nodes;
    SliceMode m_Mode = SliceMode::Tetrahedral;
};

}  // namespace kova::cmm
