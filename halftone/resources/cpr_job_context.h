// The resources of an NQM_CPR job. They are needed only while the job starts.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "halftone/resources/colour_set.h"
#include "halftone/resources/dot_description.h"
#include "halftone/resources/job_resources.h"
#include "halftone/resources/resource_lists.h"
#include "halftone/resources/screen_set.h"

namespace kova::halftone {

// What a list holds for each plane. A list of one entry serves all planes; beyond a longer one there is only T{}.
template <typename T>
struct PlaneEntries {
    std::vector<T> entries;

    T For(size_t plane) const {
        const size_t index = entries.size() == 1 && plane < MAX_LIST_ENTRIES ? 0 : plane;
        return index < entries.size() ? entries[index] : T{};
    }
};

struct CprJobContext {
    ResourceCache cache;  // owns what the rest points to
    ModeSelection mode;
    InkSetList ink_set;
    PlaneEntries<const ColourSet*> colour_sets;
    std::array<PlaneEntries<const DotDescription*>, PASS_COUNT> dot_descriptions;  // pass 1 may have none
    PlaneEntries<const InkResource*> ink_resources;
    PlaneEntries<InkSelectFlags> ink_select_flags;
    PlaneEntries<const ScreenSet*> screen_sets;
    const HlcTable* hlc_table = nullptr;
};

// None when the mode table has no single record for the job, or a resource is missing or damaged.
std::optional<CprJobContext> PrepareCprJobContext(const NqmHalftone& halftone, const EngineServiceTable& services);

}  // namespace kova::halftone
