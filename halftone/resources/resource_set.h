// The resources of an NQM job. They are needed only while the job starts.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "halftone/common/value_block.h"
#include "halftone/resources/colour_set.h"
#include "halftone/resources/dot_description.h"
#include "halftone/resources/ink_resource.h"
#include "halftone/resources/job_resources.h"
#include "halftone/resources/screen_set.h"

namespace kova::halftone {

// The second group may have a colour set and dot descriptions of its own; all else it shares with the first.
struct GroupResources {
    ModeSelection mode;
    const ColourSet* colour_set = nullptr;
    std::array<const DotDescription*, PASS_COUNT> dot_descriptions{};  // that of pass 1 may be null
    const InkResource* ink_resource = nullptr;                         // may be null
    const ScreenSet* screen_set = nullptr;
};

struct ResourceSet {
    ResourceCache cache;                 // owns what the rest points to
    std::vector<GroupResources> groups;  // one or two
    const HlcTable* hlc_table = nullptr;
    InkSetList ink_set;
};

// None when the mode table has no single record for a group, or a resource is missing or damaged.
std::optional<ResourceSet> PrepareResourceSet(const NqmHalftone& halftone, const NqmValueBlock& values,
                                              const EngineServiceTable& services);

}  // namespace kova::halftone
