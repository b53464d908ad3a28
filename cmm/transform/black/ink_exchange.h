#pragma once

#include "cmm/transform/black/link_grid.h"

namespace kova::cmm {

// Makes black rise from the start of every line along the black axis of a link, and takes out as much C, M and Y as the
// link trades for that black on average. It needs no proof.
void PreserveBlackGrid(ColourGrid& link);

}  // namespace kova::cmm
