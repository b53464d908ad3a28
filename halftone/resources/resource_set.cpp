/*
 * Gathers what an NQM job needs when it starts. PrepareResourceSet opens a cache, picks a mode
 * record for each group, derives the ink set from the first group's record and then loads the
 * resources that the records name. The second group loads only its colours and dots and takes its
 * other pointers from the first, so the first must be complete by then. A step that fails ends the
 * preparation with no result.
 */
#include "halftone/resources/resource_set.h"

namespace kova::halftone {
namespace {

constexpr int32_t GROUPS_MAY_NOT_DIFFER = 4154;

// A second group that asks for the job's own intent type is no group.
bool SelectModeRecords(ResourceSet& set, const ModeTable& table, const NqmHalftone& halftone,
                       const NqmValueBlock& values) {
    ModeKey key = ModeKey::Of(halftone);
    // The loop stops at a gap and does not skip it, so the groups stay contiguous. An empty first
    // type leaves no groups, and the function then returns false.
    for (size_t group = 0; group < values.intent_types.size(); ++group) {
        key.doc_type = values.intent_types[group];
        if (key.doc_type == INTENT_TYPE_NONE || (group > 0 && key.doc_type == halftone.intent_type)) break;
        auto mode = SelectModeRecord(table, key, group, NQM_BUILD);
        if (!mode) return false;
        set.groups.push_back({.mode = std::move(*mode)});
    }
    return !set.groups.empty();
}

bool LoadModeSelections(ResourceSet& set, const NqmHalftone& halftone, const NqmValueBlock& values) {
    const auto table = LoadModeTable(set.cache);
    return table && SelectModeRecords(set, *table, halftone, values);
}

bool LoadColoursAndDots(ResourceCache& cache, GroupResources& group) {
    group.colour_set = cache.LoadParsed(group.mode.colour_set_id, COLOUR_SET_KIND, ParseColourSet);
    if (!group.colour_set) return false;
    // Pass 0 must have a dot description, so its id is loaded without a test. Pass 1 may name
    // none, and its pointer then stays null.
    for (size_t pass = 0; pass < PASS_COUNT; ++pass) {
        const int32_t id = group.mode.dot_description_ids[pass];
        if (pass > 0 && id == NO_RESOURCE) continue;
        group.dot_descriptions[pass] = cache.LoadParsed(id, DOT_DESCRIPTION_KIND, ParseDotDescription);
        if (!group.dot_descriptions[pass]) return false;
    }
    return true;
}

bool LoadFirstGroup(ResourceCache& cache, const InkSetList& ink_set, GroupResources& group) {
    if (!LoadColoursAndDots(cache, group)) return false;
    if (group.mode.ink_id != NO_RESOURCE) {
        group.ink_resource = cache.LoadParsed(group.mode.ink_id, INK_RESOURCE_KIND, ParseInkResource);
        if (!group.ink_resource) return false;
    }
    group.screen_set = BuildScreenSet(group.mode.dither_id, group.mode.vinfo_id, ink_set, cache);
    return group.screen_set != nullptr;
}

bool LoadSecondGroup(ResourceCache& cache, const GroupResources& first, GroupResources& group) {
    if (!LoadColoursAndDots(cache, group)) return false;
    const ModeSelection& mode = group.mode;
    const bool has_ink_resource = mode.ink_id != NO_RESOURCE;
    // The second record may leave out the ink resource but may not name another one. If the first
    // names 7, then 7 or NO_RESOURCE passes and 8 fails; if the first names none, an ink id in the
    // second fails.
    if ((has_ink_resource && mode.ink_id != first.mode.ink_id) || mode.dither_id != first.mode.dither_id ||
        mode.vinfo_id != first.mode.vinfo_id) {
        return NqmFail(GROUPS_MAY_NOT_DIFFER);
    }
    if (has_ink_resource) group.ink_resource = first.ink_resource;
    group.screen_set = first.screen_set;
    return true;
}

bool LoadGroupResources(ResourceSet& set) {
    if (!LoadFirstGroup(set.cache, set.ink_set, set.groups[0])) return false;
    if (set.groups.size() > 1 && !LoadSecondGroup(set.cache, set.groups[0], set.groups[1])) return false;
    return LoadHlcTable(set.cache, set.hlc_table);
}

}  // namespace

std::optional<ResourceSet> PrepareResourceSet(const NqmHalftone& halftone, const NqmValueBlock& values,
                                              const EngineServiceTable& services) {
    auto cache = CreateResourceCache(services, NQM_BUILD);
    if (!cache) return std::nullopt;
    ResourceSet set{.cache = std::move(*cache)};
    if (!LoadModeSelections(set, halftone, values)) return std::nullopt;

    const auto ink_set = CreateJobInkSet(halftone, set.groups[0].mode, NQM_BUILD);
    if (!ink_set) return std::nullopt;
    // Loading the first group reads the ink set out of `set` to build the screen set, so it must
    // be stored before that call.
    set.ink_set = *ink_set;
    if (!LoadGroupResources(set)) return std::nullopt;
    return set;
}

}  // namespace kova::halftone
