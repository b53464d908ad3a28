/*
 * Loads resources that may be either a list or one plain resource, and gives callers a list in
 * both cases. The signature decides: a plain resource becomes a list of one entry, while a real
 * list is read through its directory, which holds a count and offsets to the entries. Read errors
 * are mostly left in the readers and tested with Ok() once the reading is done.
 */
#include "halftone/resources/resource_lists.h"

#include <algorithm>

#include "halftone/resources/mode_table.h"
#include "halftone/resources/resource_format.h"

namespace kova::halftone {
namespace {

constexpr std::string_view COLOUR_SET_LIST_SIGNATURE = "kv";  // at offset 0
constexpr std::string_view DOT_DESCRIPTION_LIST_SIGNATURE = "\xFB\x69\xF7\xA0";
constexpr std::string_view INK_SELECT_LIST_SIGNATURE = "\xC3\x7D\xE2\xA3";
constexpr std::string_view SCREEN_INDEX_LIST_SIGNATURE = "\xFC\xF9\x2E\xA2";
constexpr std::string_view VINFO_LIST_SIGNATURE = "\xE7\xCB\x0D\xA1";

constexpr uint32_t LIST_VERSION = 1;
constexpr int32_t MAX_LIST_VALUES = 256;

// Every list has its version, then the offset of its directory.
ByteReader OpenDirectory(ResourceCache::Bytes bytes) {
    ByteReader in = ReadResourceAt(bytes, VERSION_OFFSET);
    // A wrong version only marks the reader as failed; callers notice it through the entry count
    // or Ok().
    if (in.U32() != LIST_VERSION) in.Fail();
    in.Seek(in.U32());
    return in;
}

// 0, and a failed reader, when the count is out of range.
uint32_t ReadEntryCount(ByteReader& directory) {
    const uint32_t count = directory.U32();
    if (count == 0 || count > MAX_LIST_ENTRIES) directory.Fail();
    // Returning 0 for a bad count keeps callers from sizing a vector or running a loop by it.
    return directory.Ok() ? count : 0;
}

// The directory moves on to its next offset while the entry gets a reader of its own. A failure in
// one does not show in the other, so both need testing.
ByteReader FollowOffset(ByteReader& directory) {
    const uint32_t offset = directory.U32();
    return directory.At(offset);
}

bool ReadFlag(ByteReader& in) {
    const uint32_t flag = in.U32();
    // Only 0 and 1 are valid; a 2 fails the reader and returns false.
    if (flag > 1) in.Fail();
    return flag == 1;
}

// The directory is taken by value, so the caller's reader does not move. A bad count skips the
// loop and is caught by the last test, so a returned list has at least one id.
std::optional<IdList> ReadIds(ByteReader directory) {
    IdList ids(ReadEntryCount(directory));
    for (int32_t& id : ids) {
        ByteReader entry = FollowOffset(directory);
        id = entry.S16();
        if (!entry.Ok()) return std::nullopt;
    }
    return directory.Ok() ? std::optional(std::move(ids)) : std::nullopt;
}

// Empty for a resource that is missing, or is neither a screen element nor an index.
std::string_view ScreenSignatureOf(int32_t id, ResourceCache& cache) {
    const auto bytes = cache.LoadResource(id, SCREEN_SET_INDEX_KIND);
    for (const std::string_view signature : {PLAIN_SCREEN_SIGNATURE, TILED_SCREEN_SIGNATURE, SCREEN_INDEX_SIGNATURE})
        if (bytes && HasSignature(*bytes, signature)) return signature;
    return {};
}

bool AllScreensOfOneType(const IdList& ids, ResourceCache& cache) {
    const std::string_view first = ScreenSignatureOf(ids.front(), cache);
    // Without the test for empty, a list made up only of unrecognised resources would count as
    // being of one type.
    return !first.empty() &&
           std::ranges::all_of(ids, [&](int32_t id) { return ScreenSignatureOf(id, cache) == first; });
}

}  // namespace

std::optional<ColourSetList> LoadColourSetList(int32_t id, ResourceCache& cache) {
    const auto bytes = cache.LoadResource(id, COLOUR_SET_LIST_KIND);
    if (!bytes) return std::nullopt;
    ColourSetList list;
    // A plain colour set stands for itself and has no values to go with it.
    if (HasSignature(*bytes, COLOUR_SET_SIGNATURE, 0)) {
        list.ids.push_back(id);
        list.value_lists.emplace_back();
        return list;
    }
    if (!HasSignature(*bytes, COLOUR_SET_LIST_SIGNATURE, 0)) return cache.Build().Fail(NOT_A_COLOUR_SET);

    ByteReader directory = OpenDirectory(*bytes);
    for (uint32_t left = ReadEntryCount(directory); left > 0; --left) {
        ByteReader entry = FollowOffset(directory);
        list.ids.push_back(entry.S16());
        const int32_t value_count = entry.S16();
        // The count is tested before it sizes the array. An entry holds a 16-bit id, a 16-bit
        // count and then that many 32-bit values.
        if (value_count < 1 || value_count > MAX_LIST_VALUES) return std::nullopt;
        const auto values = cache.Pool().NewArray<int32_t>(static_cast<uint64_t>(value_count));
        for (int32_t& value : values) value = entry.S32();
        list.value_lists.emplace_back(values);
        // Every entry must have as many values as the first: 3 followed by 4 is refused. The first
        // entry is compared with itself and passes.
        if (!entry.Ok() || values.size() != list.value_lists.front().size()) return std::nullopt;
    }
    return directory.Ok() ? std::optional(std::move(list)) : std::nullopt;
}

std::optional<DotDescriptionList> LoadDotDescriptionList(int32_t id, ResourceCache& cache) {
    const auto bytes = cache.LoadResource(id, DOT_DESCRIPTION_LIST_KIND);
    if (!bytes) return std::nullopt;
    if (HasSignature(*bytes, DOT_DESCRIPTION_SIGNATURE)) return DotDescriptionList{{id}};
    if (!HasSignature(*bytes, DOT_DESCRIPTION_LIST_SIGNATURE)) return cache.Build().Fail(NOT_A_DOT_DESCRIPTION);

    ByteReader directory = OpenDirectory(*bytes);
    // The flag stands before the count, so it must be read first. If it is bad, ReadIds receives
    // the failed reader and returns nothing.
    const bool flag = ReadFlag(directory);
    auto ids = ReadIds(directory);
    if (!ids) return std::nullopt;
    return DotDescriptionList{std::move(*ids), flag ? 1 : 0};
}

std::optional<InkSelectList> LoadInkSelectList(int32_t correct_exe_id, int32_t ink_id, ResourceCache& cache) {
    // Without a selection list the mode's own ink is the only entry, with every correction
    // allowed. ParseModeTable has made sure that a record does not set both ids.
    if (correct_exe_id == NO_RESOURCE) return InkSelectList{{ink_id}, {InkSelectFlags{}}};
    const auto bytes = cache.LoadResource(correct_exe_id, INK_SELECT_LIST_KIND);
    if (!bytes) return std::nullopt;
    if (!HasSignature(*bytes, INK_SELECT_LIST_SIGNATURE)) return cache.Build().Fail(NOT_AN_INK_RESOURCE);

    ByteReader directory = OpenDirectory(*bytes);
    const uint32_t count = ReadEntryCount(directory);
    // The flags are stored as three parallel arrays, one per correction, and not entry by entry.
    ByteReader a = FollowOffset(directory);
    ByteReader b = FollowOffset(directory);
    ByteReader c = FollowOffset(directory);
    InkSelectList list{IdList(count), std::vector<InkSelectFlags>(count)};
    for (InkSelectFlags& flags : list.flags) flags = {ReadFlag(a), ReadFlag(b), ReadFlag(c)};
    // The ids follow the last array of flags.
    for (int32_t& id : list.ids) id = c.S16();
    return a.Ok() && b.Ok() && c.Ok() ? std::optional(std::move(list)) : std::nullopt;
}

std::optional<ScreenSetIndexList> LoadScreenSetIndexList(int32_t id, ResourceCache& cache) {
    const auto bytes = cache.LoadResource(id, SCREEN_SET_INDEX_LIST_KIND);
    if (!bytes) return std::nullopt;
    // Anything without the list signature is taken as a single screen resource, and its type is
    // not checked here.
    if (!HasSignature(*bytes, SCREEN_INDEX_LIST_SIGNATURE)) return IdList{id};
    auto ids = ReadIds(OpenDirectory(*bytes));
    // A list that mixes plain screens, tiled screens and indexes is refused, without a code.
    if (ids && !AllScreensOfOneType(*ids, cache)) return std::nullopt;
    return ids;
}

std::optional<VinfoList> LoadVinfoList(int32_t id, ResourceCache& cache) {
    const auto bytes = cache.LoadResource(id, VINFO_LIST_KIND);
    if (!bytes) return std::nullopt;
    if (HasSignature(*bytes, VINFO_SIGNATURE)) return IdList{id};
    // A resource that is neither a single element nor a list records a code, unlike in
    // LoadScreenSetIndexList.
    if (!HasSignature(*bytes, VINFO_LIST_SIGNATURE)) return cache.Build().Fail(NOT_A_SCREEN_ELEMENT);
    return ReadIds(OpenDirectory(*bytes));
}

}  // namespace kova::halftone
