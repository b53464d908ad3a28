#include "microweave/tavi/resource/microweave_resource.h"

#include <algorithm>
#include <numeric>

#include "microweave/tavi/packed_resource.h"
#include "microweave/tavi/resource/unit_entry.h"

namespace kova::microweave {
namespace {

constexpr uint16_t VERSION_RESERVED_BIT = 0x8000;
constexpr uint64_t HEADER_SIZE = 16;
constexpr uint64_t RESERVED_HEAD_BYTES = 12;
constexpr int64_t MAX_EXTRA_BYTES = 256;

// Bits of the head section's table options, and of its flags.
constexpr uint16_t TABLE_OFFSET_WORD = 1u << 3;
constexpr uint16_t TABLE_OFFSET_VALUES = 1u << 4;
constexpr uint16_t TABLE_HEAD_NUMBERS = 1u << 5;
constexpr uint16_t HEAD_HAS_KIND2_BLOCK = 1u << 10;

// The keys and sizes in front of a table's entries.
template <typename Key>
struct Directory {
    template <typename ReadKey>
    Directory(ResourceReader& in, TaviErrorCode no_memory, ReadKey&& read_key)
        : keys(in.Records(in.Count(), no_memory, [&] { return read_key(in); })),
          sizes(in.List<uint32_t>(std::ssize(keys), no_memory)) {}

    // Of entries first to end - 1.
    uint64_t Bytes(size_t first, size_t end) const {
        return std::accumulate(sizes.data() + first, sizes.data() + end, uint64_t{0});
    }

    EngineVector<Key> keys;
    EngineVector<uint32_t> sizes;
};

int32_t ReadUnitKey(ResourceReader& in) {
    return in.Since(2) ? in.S32() : in.U8();
}

// Moves to the first entry of the unit, and gives the size of the entries after it.
uint64_t SeekUnit(ResourceReader& in, int32_t unit_no, TaviErrorCode unknown) {
    const Directory<int32_t> units(in, ERR_NO_MEMORY_RESOURCE, ReadUnitKey);
    const auto index = static_cast<size_t>(std::ranges::find(units.keys, unit_no) - units.keys.begin());
    Require(index < units.keys.size(), unknown);
    in.Skip(units.Bytes(0, index));
    return units.Bytes(index + 1, units.keys.size());
}

void ReadHeader(ResourceReader& in) {
    const Version version = in.GetVersion();
    Require(!((version.major_number | version.minor_number) & VERSION_RESERVED_BIT), ERR_RESOURCE_VERSION);
    Require(in.U8() == PACK_FLAG_UNPACKED, ERR_RESOURCE_PACKED);
    in.Skip(HEADER_SIZE - PACK_FLAG_OFFSET - 1);
}

void ReadInkTables(ResourceReader& in, uint16_t options, MicroweaveResource& resource) {
    const int64_t ink_count = std::ssize(resource.layout.row_distances);
    resource.ink_offsets.Configure(ink_count);
    resource.ink_heads.Configure(ink_count);
    resource.head_groups.Configure(ink_count);
    if (options & TABLE_OFFSET_WORD) resource.ink_offsets.ReadWord(in);
    if (options & TABLE_OFFSET_VALUES) resource.ink_offsets.ReadValues(in);
    if (options & TABLE_HEAD_NUMBERS) resource.ink_heads.ReadValues(in);
    resource.head_groups.TakeHeadNumbers(resource.ink_heads.GetValues());
}

void ReadHeadSection(ResourceReader& in, MicroweaveResource& resource) {
    HeadLayout& layout = resource.layout;
    layout.units_per_inch = in.U16();
    layout.lower_reach = in.U32();
    const int64_t head_count = in.Count();
    const int64_t ink_count = in.Count();
    layout.top_off_area = in.S16();
    layout.bottom_off_area = in.S16();
    const uint16_t table_options = in.Since(3) ? in.U16() : 0;
    const uint16_t head_flags = in.U16();
    in.Skip(RESERVED_HEAD_BYTES);

    const auto read_nozzles = [&] { return int32_t{in.S16()}; };
    layout.nozzle_counts = in.Records(head_count, ERR_NO_MEMORY_NOZZLE_COUNTS, read_nozzles);
    layout.overlaps = in.Records(head_count - 1, ERR_NO_MEMORY_OVERLAPS, read_nozzles);
    layout.row_distances = in.List<int16_t>(ink_count, ERR_NO_MEMORY_INK_VALUES);
    ReadInkTables(in, table_options, resource);
    resource.params.mask_sources = ReadMaskSources(in, head_flags);
    if (head_flags & HEAD_HAS_KIND2_BLOCK) resource.params.kind2 = ReadKind2(in);
}

void ReadInkMapSection(ResourceReader& in, WeaveJobParams& params) {
    const uint16_t count = in.U16();
    params.input_inks = in.List<uint8_t>(count, ERR_NO_MEMORY_INK_MAP);
    params.output_inks = in.List<uint8_t>(count, ERR_NO_MEMORY_INK_MAP);
}

UnitChoices ReadUnitTable(ResourceReader& in, int32_t unit_no, int32_t paper_source, MicroweaveResource& resource) {
    in.Skip(sizeof(uint32_t));
    const uint64_t later_entries = SeekUnit(in, unit_no, ERR_UNIT_UNKNOWN);
    const UnitChoices choices = ReadUnitEntry(in, paper_source, resource);
    in.Skip(later_entries);
    return choices;
}

// Of two entries with one key, the later holds.
WeavePattern ReadPattern(ResourceReader first_entry, const Directory<PatternKey>& directory, PatternKey key) {
    const auto found = std::find(directory.keys.rbegin(), directory.keys.rend(), key);
    Require(found != directory.keys.rend(), ERR_PATTERN_UNKNOWN);
    first_entry.Skip(directory.Bytes(0, static_cast<size_t>(directory.keys.rend() - found - 1)));
    return ReadWeavePattern(first_entry);
}

void ReadPatternTable(ResourceReader& in, const PatternKeys& keys, HeadLayout& layout) {
    const Directory<PatternKey> directory(in, ERR_NO_MEMORY_PATTERN_KEYS, ReadPatternKey);
    for (size_t slot = 0; slot < keys.size(); ++slot) {
        if (!keys[slot]) continue;
        const auto first_slot = static_cast<size_t>(std::ranges::find(keys, keys[slot]) - keys.begin());
        layout.pattern_slots[slot] = first_slot < slot ? layout.pattern_slots[first_slot] : layout.patterns.size();
        if (first_slot < slot) continue;
        Allocating(ERR_NO_MEMORY_PATTERNS, [&] { layout.patterns.push_back(ReadPattern(in, directory, *keys[slot])); });
    }
    in.Skip(directory.Bytes(0, directory.keys.size()));
}

void ReadCommandTable(ResourceReader& in, int32_t unit_no, PaperChoice paper, MicroweaveResource& resource) {
    SeekUnit(in, unit_no, ERR_COMMAND_UNIT_UNKNOWN);
    resource.params.ring_size = paper.Pick([&] { return in.S32(); });

    CommandParams& commands = resource.commands;
    commands.dot_size = in.U8();
    commands.print_method = in.Since(2) ? in.U32() : in.U8();
    commands.compression = in.S8();
    const int64_t extra_bytes = in.Count();
    RequireSoundResource(extra_bytes <= MAX_EXTRA_BYTES);
    commands.resolution_base = in.S16();
    commands.horizontal_resolution = in.S16();
    commands.nozzle_resolution = in.S16();
    resource.buffer.pass_resolution = in.S16();
    commands.options = in.U16();
    commands.extra_bytes = in.List<uint8_t>(extra_bytes, ERR_NO_MEMORY_COMMAND_OPTION);

    const int64_t remapped = commands.options & COMMAND_REMAP_INKS ? in.Count() : 0;
    commands.remap_inputs = in.List<uint8_t>(remapped, ERR_NO_MEMORY_COMMAND_OPTION);
    commands.remap_outputs = in.List<uint8_t>(remapped, ERR_NO_MEMORY_COMMAND_OPTION);
}

}  // namespace

MicroweaveResource MicroweaveResourceParse(std::span<const uint8_t> bytes, int32_t unit_no, int32_t paper_source) {
    ResourceReader in(bytes);
    MicroweaveResource resource{};
    ReadHeader(in);
    ReadHeadSection(in, resource);
    ReadInkMapSection(in, resource.params);
    const UnitChoices choices = ReadUnitTable(in, unit_no, paper_source, resource);
    ReadPatternTable(in, choices.pattern_keys, resource.layout);
    ReadCommandTable(in, unit_no, choices.paper, resource);
    return resource;
}

MicroweaveResource MicroweaveResourceCreate(const TaviEnvironment& environment, int32_t unit_no, int32_t paper_source) {
    const ResourceLoan resource(environment, environment.resource_context, WEAVE_RESOURCE_KEY);
    return MicroweaveResourceParse(resource.Bytes(), unit_no, paper_source);
}

}  // namespace kova::microweave
