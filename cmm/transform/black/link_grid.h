// What the routines of black preservation share. A link grid goes from CMYK to CMYK; a proof grid gives the Lab colour
// that the link's destination prints for each CMYK value. All values are on the 16-bit scale.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "cmm/transform/grid/uniform_grid.h"

namespace kova::cmm {

enum Ink : size_t { CYAN, MAGENTA, YELLOW, BLACK_INK, INK_COUNT };

inline constexpr int32_t LINK_POINTS = 9;
inline constexpr int32_t PROOF_POINTS = 17;
inline constexpr int32_t PROOF_STEP = 4096;

// The node of the destination's output table that carries the most ink. Its sum is the link's ink limit.
struct DarkestNode {
    Cmyk inks{};
    int32_t sum = 0;
};

using InkNode = std::span<int32_t, INK_COUNT>;

// The node at `index` of a table of CMYK values with these axes.
inline InkNode NodeAt(std::span<int32_t> entries, std::span<const int32_t> points, const Cmyk& index) {
    size_t node = 0;
    for (size_t axis = 0; axis < INK_COUNT; ++axis) node = node * points[axis] + index[axis];
    return entries.subspan(node * INK_COUNT).first<INK_COUNT>();
}

inline InkNode NodeAt(ColourGrid& link, const Cmyk& index) {
    return NodeAt(link.entries, link.points, index);
}

inline Cmyk InksOf(InkNode node) {
    return {node[CYAN], node[MAGENTA], node[YELLOW], node[BLACK_INK]};
}

constexpr bool IsOnBlackAxis(const Cmyk& index) {
    return index[CYAN] == 0 && index[MAGENTA] == 0 && index[YELLOW] == 0;
}

}  // namespace kova::cmm
