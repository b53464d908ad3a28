// Reworks the grid of a CMYK-to-CMYK link so that black stays black and primaries stay pure.
#pragma once

#include "cmm/icc/cmm_types.h"
#include "cmm/transform/black/link_grid.h"
#include "cmm/transform/chain/operation_list.h"

namespace kova::cmm {

// Looks in the list's last grid. Throws UnsupportedElement when that has no four outputs or there is none.
DarkestNode FindDarkestGridNode(const CmmOperationList& operations);

// Leaves any grid but one from CMYK to XYZ alone.
void ConvertGridXyzToLab(CmmGrid& grid, LabEncoding encoding);

// Both turn a proof of XYZ into Lab, and throw UnsupportedElement for grids of other spaces or sizes.
// The colorimetric kinds leave the link with PROOF_POINTS points.
void PreserveBlackLinks(BlackPreservation kind, CmmGrid& proof, CmmGrid& link, const DarkestNode& darkest,
                        LabEncoding encoding);
// `option_bits` tells by its CMM_OPTION_PURE_ bits which primaries to purify.
void PreserveBlackPlane(uint32_t option_bits, CmmGrid& proof, CmmGrid& link, LabEncoding encoding);

}  // namespace kova::cmm
