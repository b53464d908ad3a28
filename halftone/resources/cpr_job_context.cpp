/*
 * Gathers everything a job needs, in a fixed order: the cache, the mode record found through it,
 * the ink set made from that record, then the lists that the record names. The list loaders share
 * one CprJobContext, reading its mode, cache and ink set and filling its plane lists. The first
 * step that fails ends the preparation, and a partly filled context is dropped.
 */
#include "halftone/resources/cpr_job_context.h"

#include <algorithm>
#include <map>
#include <utility>

namespace kova::halftone {
namespace {

std::optional<ModeSelection> LoadCprModeSelection(ResourceCache& cache, const NqmHalftone& halftone) {
    const auto table = LoadModeTable(cache);
    return table ? SelectModeRecord(*table, ModeKey::Of(halftone), 0, CPR_BUILD) : std::nullopt;
}

// Calls `load` with the index of each key that is new, and lets equal keys share the result. False when one is null.
template <typename Key, typename T, typename Load>
bool LoadEachOnce(const std::vector<Key>& keys, PlaneEntries<const T*>& list, Load load) {
    std::map<Key, const T*> loaded;
    for (size_t i = 0; i < keys.size(); ++i) {
        // A new key gets a null slot in the map, and the reference lets the result be stored
        // there. Keys 7, 9, 7 call load(0) and load(1) only, yet give three entries, the third
        // equal to the first.
        const T*& object = loaded[keys[i]];
        if (!object) object = load(i);
        if (!object) return false;
        list.entries.push_back(object);
    }
    return true;
}

bool LoadColourSetsOfList(CprJobContext& context) {
    const auto list = LoadColourSetList(context.mode.colour_set_id, context.cache);
    // Looks into the list without a test, which holds because it first runs after the check of the
    // list below.
    const auto load = [&](size_t i) -> const ColourSet* {
        ColourSet* set = context.cache.LoadParsed(list->ids[i], COLOUR_SET_KIND, ParseColourSet);
        // A set with abwp is accepted only as the sole entry of its list.
        if (!set || (set->abwp && list->ids.size() > 1)) return nullptr;
        // Runs once for each distinct id, so a repeated id keeps the value list of its first
        // place.
        set->value_list = list->value_lists[i];
        return set;
    };
    if (!list || !LoadEachOnce(list->ids, context.colour_sets, load)) return false;

    const ColourSet& first = *context.colour_sets.entries.front();
    return std::ranges::all_of(context.colour_sets.entries, [&](const ColourSet* set) {
        return set->cdbg == first.cdbg && set->mdbg == first.mdbg && set->variant == first.variant;
    });
}

bool LoadDotDescriptionsOfList(CprJobContext& context, size_t pass) {
    const int32_t id = context.mode.dot_description_ids[pass];
    // Pass 0 must name a list. A later pass without one keeps its entries empty, and For then
    // gives null for every plane.
    if (pass > 0 && id == NO_RESOURCE) return true;
    const auto list = LoadDotDescriptionList(id, context.cache);
    return list && LoadEachOnce(list->ids, context.dot_descriptions[pass], [&](size_t i) {
               DotDescription* dots = context.cache.LoadParsed(list->ids[i], DOT_DESCRIPTION_KIND, ParseDotDescription);
               if (dots) dots->list_flag = list->flag;
               return dots;
           });
}

bool LoadInkResourcesOfList(CprJobContext& context) {
    const ModeSelection& mode = context.mode;
    if (mode.correct_exe_id == NO_RESOURCE && mode.ink_id == NO_RESOURCE) return true;
    const auto list = LoadInkSelectList(mode.correct_exe_id, mode.ink_id, context.cache);
    if (!list) return false;

    context.ink_select_flags.entries = list->flags;
    for (size_t i = 0; i < list->ids.size(); ++i) {
        // The null entry is added before the flag is tested, so that index i means the same ink
        // here and in the flags. The reference is good only until the next emplace_back, which may
        // move the entries.
        const InkResource*& resource = context.ink_resources.entries.emplace_back();
        if (!list->flags[i].density) continue;
        resource = context.cache.LoadParsed(list->ids[i], INK_RESOURCE_KIND, ParseInkResource);
        if (!resource) return false;
    }
    return true;
}

bool LoadScreenSetsOfLists(CprJobContext& context) {
    const auto dither_ids = LoadScreenSetIndexList(context.mode.dither_id, context.cache);
    const auto vinfo_ids = dither_ids ? LoadVinfoList(context.mode.vinfo_id, context.cache) : std::nullopt;
    // The two lists are paired by index, so they must be equally long.
    if (!vinfo_ids || dither_ids->size() != vinfo_ids->size()) return false;

    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (size_t i = 0; i < dither_ids->size(); ++i) pairs.emplace_back((*dither_ids)[i], (*vinfo_ids)[i]);
    // The key is the pair, so a screen set is shared only when both ids agree: dither ids 5, 5
    // with vinfo ids 1, 2 build two sets.
    return LoadEachOnce(pairs, context.screen_sets, [&](size_t i) {
        return BuildScreenSet(pairs[i].first, pairs[i].second, context.ink_set, context.cache);
    });
}

bool LoadCprJobResources(CprJobContext& context) {
    return LoadColourSetsOfList(context) && LoadDotDescriptionsOfList(context, 0) &&
           LoadDotDescriptionsOfList(context, 1) && LoadInkResourcesOfList(context) && LoadScreenSetsOfLists(context) &&
           LoadHlcTable(context.cache, context.hlc_table);
}

}  // namespace

std::optional<CprJobContext> PrepareCprJobContext(const NqmHalftone& halftone, const EngineServiceTable& services) {
    auto cache = CreateResourceCache(services, CPR_BUILD);
    const auto mode = cache ? LoadCprModeSelection(*cache, halftone) : std::nullopt;
    const auto ink_set = mode ? CreateJobInkSet(halftone, *mode, CPR_BUILD) : std::nullopt;
    if (!ink_set) return std::nullopt;

    // The cache moves into the context before anything is loaded through it, so the pointers
    // gathered next belong to the cache that the caller receives.
    CprJobContext context{.cache = std::move(*cache), .mode = *mode, .ink_set = *ink_set};
    if (!LoadCprJobResources(context)) return std::nullopt;
    return context;
}

}  // namespace kova::halftone
