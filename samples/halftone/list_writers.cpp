#include "samples/halftone/resource_layout.h"
#include "samples/halftone/resource_writers.h"

namespace kova::samples {
namespace {

constexpr int LIST_VERSION = 1;

// The directory follows.
ByteWriter BeginList(ByteWriter out) {
    out.U32(LIST_VERSION);
    PointBehind(out);
    return out;
}

// A count, an offset for each entry, and the entries.
template <typename Entry, typename Write>
Resource EndWithEntries(ByteWriter& out, const std::vector<Entry>& entries, Write write) {
    out.U32(std::ssize(entries));
    const size_t offsets = out.Size();
    out.Zeros(entries.size() * sizeof(uint32_t));
    for (size_t i = 0; i < entries.size(); ++i) {
        PointHere(out, offsets + i * sizeof(uint32_t));
        write(entries[i]);
    }
    return out.Release();
}

Resource EndWithIds(ByteWriter out, const std::vector<int>& ids) {
    return EndWithEntries(out, ids, [&](int id) { out.U16(id); });
}

}  // namespace

Resource WriteColourSetList(const std::vector<ColourSetListEntry>& entries) {
    ByteWriter out = BeginList(ByteWriter(ByteOrder::Little).Text("kv").Zeros(6));
    return EndWithEntries(out, entries, [&](const ColourSetListEntry& entry) {
        out.U16(entry.id).U16(std::ssize(entry.node_levels));
        for (const int level : entry.node_levels) out.U32(level);
    });
}

Resource WriteDotDescriptionList(const std::vector<int>& ids, int flag) {
    return EndWithIds(BeginList(BeginResource("\xFB\x69\xF7\xA0")).U32(flag), ids);
}

Resource WriteInkSelectList(const std::vector<InkSelectEntry>& entries) {
    ByteWriter out = BeginList(BeginResource("\xC3\x7D\xE2\xA3"));
    out.U32(std::ssize(entries));
    const std::array arrays = {ReserveOffset(out), ReserveOffset(out), ReserveOffset(out)};
    for (size_t flag = 0; flag < arrays.size(); ++flag) {
        PointHere(out, arrays[flag]);
        for (const InkSelectEntry& entry : entries) out.U32(entry.flags[flag]);
    }
    for (const InkSelectEntry& entry : entries) out.U16(entry.id);
    return out.Release();
}

Resource WriteScreenIndexList(const std::vector<int>& ids) {
    return EndWithIds(BeginList(BeginResource("\xFC\xF9\x2E\xA2")), ids);
}

Resource WriteVinfoList(const std::vector<int>& ids) {
    return EndWithIds(BeginList(BeginResource("\xE7\xCB\x0D\xA1")), ids);
}

}  // namespace kova::samples
