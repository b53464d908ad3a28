// Keeps a link's black close to the black that came in, and its colours as they were. The link has LINK_POINTS points
// and a black ramp; the proof has PROOF_POINTS points and holds Lab.
#pragma once

#include <vector>

#include "cmm/transform/black/link_grid.h"

namespace kova::cmm {

// Black alone stays black alone, at the lightness that the plain link prints.
void RebuildBlackRamp(const ColourGrid& proof, CmmGrid& link);

// Gives every other node a black between that ramp's and its own, and the C, M and Y that restore its colour.
void PreserveBlackInLinkGrid(const ColourGrid& proof, CmmGrid& link, const DarkestNode& darkest);

// Interpolates C, M and Y of the nodes whose search failed from their neighbours. One flag for each node.
void SmoothUnsolvedNodes(ColourGrid& link, std::vector<bool> unsolved);

}  // namespace kova::cmm
