#pragma once

#include "cmm/transform/grid/colour_grid.h"

namespace kova::cmm {

// Trilinear interpolation mixes all corners of a cell, so gray between two neutral nodes picks up a tint. This adjusts
// the cells along the diagonal of an RGB-to-RGB grid so that it does not, and leaves them with 8 significant bits.
// A grid whose diagonal nodes are not all neutral stays as it is.
void NeutraliseGrayAxis(ColourGrid& grid);

}  // namespace kova::cmm
