// In the NQM_CPR build a mode may name, in place of a resource, a list with one resource for each plane. Each loader
// takes either form: a single resource is a list of itself. None for a list that is missing or damaged.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "halftone/resources/ink_resource.h"
#include "halftone/resources/resource_cache.h"

namespace kova::halftone {

inline constexpr uint32_t MAX_LIST_ENTRIES = 64;

using IdList = std::vector<int32_t>;
using ScreenSetIndexList = IdList;
using VinfoList = IdList;

struct ColourSetList {
    IdList ids;
    // For each entry the node levels that it asks for, in the cache's pool; empty for a set that came alone.
    std::vector<std::span<const int32_t>> value_lists;
};

struct DotDescriptionList {
    IdList ids;
    int32_t flag = -1;
};

struct InkSelectList {
    IdList ids;
    std::vector<InkSelectFlags> flags;
};

std::optional<ColourSetList> LoadColourSetList(int32_t id, ResourceCache& cache);
std::optional<DotDescriptionList> LoadDotDescriptionList(int32_t id, ResourceCache& cache);

// Without a list id, the one ink resource with every correction allowed.
std::optional<InkSelectList> LoadInkSelectList(int32_t correct_exe_id, int32_t ink_id, ResourceCache& cache);

// The entries must all be of one type: plain elements, tiled elements or indexes.
std::optional<ScreenSetIndexList> LoadScreenSetIndexList(int32_t id, ResourceCache& cache);
std::optional<VinfoList> LoadVinfoList(int32_t id, ResourceCache& cache);

}  // namespace kova::halftone
