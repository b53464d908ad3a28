// How the engine's records appear in KOVA_HT's log.
#pragma once

#include "halftone/common/nqm_records.h"
#include "halftone/frontend/log/log_writer.h"

namespace kova::halftone {

// So many bytes of an option's blocks, and of a reduction table, are shown whatever their headers say.
inline constexpr size_t DUMPED_BLOCK_BYTES = 4;
inline constexpr size_t DUMPED_REDUCTION_BYTES = 8;

void DumpImage(LogWriter& out, const NqmImage& image);
void DumpHalftone(LogWriter& out, const NqmHalftone& halftone);
void DumpOption(LogWriter& out, const NqmOption& option);

// The arguments of SetValue.
void DumpValue(LogWriter& out, int32_t kind, const void* record);

}  // namespace kova::halftone
