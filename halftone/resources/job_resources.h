// The steps of gathering a job's resources that both builds take alike.
#pragma once

#include <optional>

#include "halftone/common/ink_set_list.h"
#include "halftone/resources/hlc_table.h"
#include "halftone/resources/mode_table.h"
#include "halftone/resources/resource_cache.h"

namespace kova::halftone {

inline constexpr int32_t MODE_TABLE_ID = 0;
inline constexpr int32_t HLC_TABLE_ID = 991;

std::optional<ModeTable> LoadModeTable(ResourceCache& cache);

// The one record that matches. No match and several matches each record a code; the first depends on the group.
std::optional<ModeSelection> SelectModeRecord(const ModeTable& table, const ModeKey& key, size_t group,
                                              EngineBuild build);

// The job's inks, with the output id that the mode gives to ink 0.
std::optional<InkSetList> CreateJobInkSet(const NqmHalftone& halftone, const ModeSelection& mode, EngineBuild build);

// A job may lack the table: `table` is then null. False for one that is there but damaged.
bool LoadHlcTable(ResourceCache& cache, const HlcTable*& table);

}  // namespace kova::halftone
