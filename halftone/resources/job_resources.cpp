/*
 * Turns a job's settings into its mode record, ink set and HLC table, with the cache supplying the
 * bytes. The mode table comes first, since the selection made from it carries the ink set number
 * that CreateJobInkSet needs.
 */
#include "halftone/resources/job_resources.h"

#include "halftone/resources/resource_format.h"

namespace kova::halftone {
namespace {

constexpr DetailCode NO_MODE = ResourceCode(4151);
constexpr DetailCode SEVERAL_MODES = ResourceCode(4152);
constexpr DetailCode NO_MODE_FOR_SECOND_GROUP = ResourceCode(4153);
constexpr DetailCode NO_INK_SET{9012, 2020002};

}  // namespace

std::optional<ModeTable> LoadModeTable(ResourceCache& cache) {
    const auto text = cache.LoadResource(MODE_TABLE_ID, MODE_TABLE_KIND);
    return text ? ParseModeTable(*text, cache.Build()) : std::nullopt;
}

std::optional<ModeSelection> SelectModeRecord(const ModeTable& table, const ModeKey& key, size_t group,
                                              EngineBuild build) {
    const int32_t matches = CountModeRecords(table, key);
    if (matches == 0) return build.Fail(group == 0 ? NO_MODE : NO_MODE_FOR_SECOND_GROUP);
    if (matches > 1) return build.Fail(SEVERAL_MODES);
    // The count has shown exactly one match, so the first is the only one.
    return MakeModeSelection(table, key, 1);
}

std::optional<InkSetList> CreateJobInkSet(const NqmHalftone& halftone, const ModeSelection& mode, EngineBuild build) {
    if (mode.ink_set_number == -1) return std::nullopt;
    const auto inks = CreateInkSetList(halftone.output_type, halftone.bit_per_color, mode.ink_set_number);
    return inks ? inks : build.Fail(NO_INK_SET);
}

bool LoadHlcTable(ResourceCache& cache, const HlcTable*& table) {
    // This first load tells a missing table from one that does not parse; LoadParsed then finds
    // the bytes already cached. A missing table leaves the caller's pointer untouched, so it must
    // come in as null.
    if (!cache.LoadResource(HLC_TABLE_ID, HLC_TABLE_KIND)) return !cache.HasMetDamage();
    table = cache.LoadParsed(HLC_TABLE_ID, HLC_TABLE_KIND, ParseHlcTable);
    return table != nullptr;
}

}  // namespace kova::halftone
