#include "cmm/transform/black/cmy_search.h"

#include <cmath>
#include <optional>

#include "base/util/arithmetic.h"
#include "cmm/icc/maths/lab.h"

namespace kova::cmm {
namespace {

constexpr int32_t LAST_NODE = PROOF_POINTS - 1;
constexpr int32_t SLICE_NODES = PROOF_POINTS * PROOF_POINTS * PROOF_POINTS;
constexpr int32_t SLICE_WEIGHT_BITS = 15;
constexpr int64_t FAR_AWAY = 999'999'999;
// The coarse cells span this many proof cells on each axis.
constexpr int32_t COARSE_SPAN = 4;
constexpr double GEOMETRY_SCALE = 1.0 / 65536;

using NodeIndex = std::array<int32_t, 3>;

// Bit 0 of a corner's number is the step along C, bit 1 along M, bit 2 along Y.
constexpr std::array<std::array<size_t, 4>, 6> CELL_TETRAHEDRA = {
    {{0, 1, 3, 7}, {0, 1, 5, 7}, {0, 4, 5, 7}, {0, 2, 3, 7}, {0, 2, 6, 7}, {0, 4, 6, 7}}};

// Both ends included.
struct IndexBox {
    NodeIndex low;
    NodeIndex high;
};

IndexBox BoxAround(const NodeIndex& centre) {
    IndexBox box;
    for (size_t axis = 0; axis < centre.size(); ++axis) {
        box.low[axis] = std::max(centre[axis] - 1, 0);
        box.high[axis] = std::min(centre[axis] + 1, LAST_NODE);
    }
    return box;
}

int64_t LabDistance(const LabValue& target, const LabValue& value) {
    int64_t sum = 0;
    for (size_t i = 0; i < target.size(); ++i) {
        const int64_t half = (target[i] - value[i]) >> 1;
        sum += half * half;
    }
    return sum;
}

bool AllDistinct(std::span<const LabValue> colours) {
    for (auto colour = colours.begin(); colour != colours.end(); ++colour)
        if (std::find(colours.begin(), colour, *colour) != colour) return false;
    return true;
}

Vec3 Difference(const LabValue& a, const LabValue& b) {
    return {static_cast<double>(a[0] - b[0]), static_cast<double>(a[1] - b[1]), static_cast<double>(a[2] - b[2])};
}

double Dot(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

class Face {
public:
    Face(const LabValue& a, const LabValue& b, const LabValue& c) : m_Origin(a) {
        const Vec3 u = Difference(b, a), v = Difference(c, a), w = Difference(c, b);
        for (size_t i = 0; i < 3; ++i)
            m_Normal[i] = (u[(i + 1) % 3] * v[(i + 2) % 3] - u[(i + 2) % 3] * v[(i + 1) % 3]) * GEOMETRY_SCALE;
        const double uu = Dot(u, u) * GEOMETRY_SCALE, vv = Dot(v, v) * GEOMETRY_SCALE, ww = Dot(w, w) * GEOMETRY_SCALE;
        m_Area = std::sqrt(std::max(4 * uu * vv - (uu + vv - ww) * (uu + vv - ww), 0.0));
    }

    // Proportional to the volume between the face and the apex.
    double VolumeTo(const LabValue& apex) const {
        const double length = std::sqrt(Dot(m_Normal, m_Normal));
        return length == 0 ? 0 : m_Area * (std::abs(Dot(m_Normal, Difference(m_Origin, apex))) / length);
    }

private:
    LabValue m_Origin;
    Vec3 m_Normal;
    double m_Area;
};

Cmy BlendInks(const BarycentricWeights& shares, const std::array<Cmy, 4>& vertices) {
    Cmy inks;
    for (size_t ink = 0; ink < inks.size(); ++ink) {
        double sum = 0;
        for (size_t i = 0; i < vertices.size(); ++i)
            sum += static_cast<double>(shares.weights[i]) / static_cast<double>(shares.total) * vertices[i][ink];
        inks[ink] = std::min(SaturatingCast(sum), TABLE_MAX);
    }
    return inks;
}

// The ink at a proof node, as the corner of a cell that is `span` nodes wide.
int32_t CellCornerCoordinate(int32_t node, int32_t span) {
    return span == 1 ? node * PROOF_STEP : SaturatingCast(node * double{TABLE_MAX} / LAST_NODE + 0.5);
}

}  // namespace

BarycentricWeights TetrahedronWeights(const LabValue& point, const std::array<LabValue, 4>& vertices) {
    const auto& [v0, v1, v2, v3] = vertices;
    // Each lies opposite the vertex of its index.
    const std::array faces = {Face(v1, v2, v3), Face(v0, v2, v3), Face(v0, v1, v3), Face(v0, v1, v2)};
    const int64_t volume = SaturatingCast<int64_t>(faces.back().VolumeTo(v3) + 1);
    BarycentricWeights result;
    for (size_t i = 0; i < faces.size(); ++i) {
        result.weights[i] = SaturatingCast<int64_t>(faces[i].VolumeTo(point));
        result.total += result.weights[i];
    }
    if (result.total == 0) result.total = volume + 1;
    result.inside = volume >= result.total && AllDistinct(vertices);
    return result;
}

// The search for one target at one amount of black.
class CmySearch::Attempt {
public:
    Attempt(const CmySearch& search, int32_t black, const LabValue& target)
        : m_Search(search), m_Black(black), m_Target(target) {
        const bool in_range = black > 0 && black <= LAST_NODE * PROOF_STEP;
        const int32_t level = in_range ? (black - 1) / PROOF_STEP : 0;
        m_LowerSlice = &search.m_Slices[level * SLICE_NODES];
        m_UpperWeight = in_range ? (black - level * PROOF_STEP) * (1 << SLICE_WEIGHT_BITS) / PROOF_STEP : 0;
    }

    Result Run() const {
        const NodeIndex rough = NearestNode({{0, 0, 0}, {LAST_NODE, LAST_NODE, LAST_NODE}}, 2, {0, 0, 0});
        const NodeIndex nearest = NearestNode(BoxAround(rough), 1, rough);
        const IndexBox box = BoxAround(nearest);

        const CellSearch fine =
            SearchCells(box, 1, {nearest[0] * PROOF_STEP, nearest[1] * PROOF_STEP, nearest[2] * PROOF_STEP});
        if (fine.result.exact || !fine.met_degenerate_cell) return fine.result;
        // Where the proof is flat, only larger cells have a volume.
        const Result coarse = SearchCmyForLabCoarse(box);
        return {DistanceOf(coarse.inks) < fine.distance ? coarse.inks : fine.result.inks, coarse.exact};
    }

private:
    struct CellSearch {
        Result result;
        int64_t distance = FAR_AWAY;
        bool met_degenerate_cell = false;
    };

    LabValue NodeLab(const NodeIndex& node) const {
        const LabValue* lower = m_LowerSlice + (node[0] * PROOF_POINTS + node[1]) * PROOF_POINTS + node[2];
        LabValue lab;
        for (size_t i = 0; i < lab.size(); ++i) {
            const int64_t sum =
                m_UpperWeight * lower[SLICE_NODES][i] + ((1 << SLICE_WEIGHT_BITS) - m_UpperWeight) * lower[0][i];
            lab[i] = static_cast<int32_t>((sum + (1 << (SLICE_WEIGHT_BITS - 1))) >> SLICE_WEIGHT_BITS);
        }
        return lab;
    }

    int64_t DistanceOf(const Cmy& inks) const {
        return LabDistance(m_Target, m_Search.LabOf({inks[0], inks[1], inks[2], m_Black}));
    }

    NodeIndex NearestNode(const IndexBox& box, int32_t step, NodeIndex nearest) const {
        int64_t least = FAR_AWAY;
        for (int32_t c = box.low[0]; c <= box.high[0]; c += step) {
            for (int32_t m = box.low[1]; m <= box.high[1]; m += step) {
                for (int32_t y = box.low[2]; y <= box.high[2]; y += step) {
                    if (m_Black + (c + m + y) * PROOF_STEP >= m_Search.m_InkLimit) break;
                    const int64_t distance = LabDistance(m_Target, NodeLab({c, m, y}));
                    if (distance >= least) continue;
                    least = distance;
                    nearest = {c, m, y};
                }
            }
        }
        return nearest;
    }

    Result SearchCmyForLabCoarse(IndexBox box) const {
        Cmy centre;
        for (size_t axis = 0; axis < centre.size(); ++axis) {
            const int32_t low = box.low[axis] / COARSE_SPAN;
            const int32_t high = CeilDiv(box.high[axis], COARSE_SPAN);
            centre[axis] = (low + high + 1) / 2 * COARSE_SPAN * PROOF_STEP;
            box.low[axis] = low * COARSE_SPAN;
            box.high[axis] = high * COARSE_SPAN;
        }
        return SearchCells(box, COARSE_SPAN, centre).result;
    }

    CellSearch SearchCells(const IndexBox& box, int32_t span, const Cmy& start) const {
        CellSearch search = {{start}};
        for (int32_t c = box.low[0]; c < box.high[0]; c += span)
            for (int32_t m = box.low[1]; m < box.high[1]; m += span)
                for (int32_t y = box.low[2]; y < box.high[2] && !search.result.exact; y += span)
                    SearchCell({c, m, y}, span, search);
        return search;
    }

    void SearchCell(const NodeIndex& first, int32_t span, CellSearch& search) const {
        std::array<LabValue, 8> colours;
        std::array<Cmy, 8> coordinates;
        for (size_t corner = 0; corner < colours.size(); ++corner) {
            NodeIndex node = first;
            for (size_t axis = 0; axis < node.size(); ++axis) {
                if (corner >> axis & 1) node[axis] += span;
                coordinates[corner][axis] = CellCornerCoordinate(node[axis], span);
            }
            colours[corner] = NodeLab(node);
        }
        search.met_degenerate_cell |= !AllDistinct(colours);

        for (const auto& [a, b, c, d] : CELL_TETRAHEDRA) {
            const BarycentricWeights shares =
                TetrahedronWeights(m_Target, {colours[a], colours[b], colours[c], colours[d]});
            const Cmy inks = BlendInks(shares, {coordinates[a], coordinates[b], coordinates[c], coordinates[d]});
            if (shares.inside) {
                search.result = {inks, true};
                return;
            }
            if (const int64_t distance = DistanceOf(inks); distance < search.distance) {
                search.distance = distance;
                search.result.inks = inks;
            }
        }
    }

    const CmySearch& m_Search;
    int32_t m_Black;
    LabValue m_Target;
    const LabValue* m_LowerSlice;
    int64_t m_UpperWeight;
};

CmySearch::CmySearch(const ColourGrid& proof, int32_t ink_limit)
    : m_Proof(BuildCornerOffsetTable(proof)), m_InkLimit(ink_limit), m_Slices(SLICE_NODES * PROOF_POINTS) {
    for (size_t node = 0; node < m_Slices.size(); ++node) {
        LabValue& lab = m_Slices[node % PROOF_POINTS * SLICE_NODES + node / PROOF_POINTS];
        std::copy_n(&proof.entries[node * lab.size()], lab.size(), lab.begin());
    }
}

CmySearch::Result CmySearch::SearchCmyForLab(int32_t black, const LabValue& target) const {
    return Attempt(*this, black, target).Run();
}

}  // namespace kova::cmm
