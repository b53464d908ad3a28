#pragma once

#include "cmm/transform/black/link_grid.h"

namespace kova::cmm {

// Makes one ink alone come out of the link as that ink alone, boosted by up to a tenth so that a solid stays solid, and
// fades the change out over the nodes around the axis. Throws UnsupportedElement for a grid of fewer than five points.
void PurifyPrimaryAxis(Ink primary, ColourGrid& link);

}  // namespace kova::cmm
