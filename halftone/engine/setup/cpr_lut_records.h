#pragma once

#include "halftone/engine/cpr_plane_tables.h"
#include "halftone/engine/nqm_cpr.h"
#include "halftone/engine/setup/setup_writer.h"

namespace kova::halftone {

// Writes the colour tables of every plane of an NQM_CPR job, if it has any, and describes them in `info`. False when
// the planes' grids differ in size.
bool WriteCprLutRecords(SetupWriter& out, std::span<const CprPlane> planes, int32_t ink_set_id, CprJobInfo& info);

}  // namespace kova::halftone
