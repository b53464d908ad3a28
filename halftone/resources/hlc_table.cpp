/*
 * Looks up which values belong to an ink and dot size in a given print mode. ParseHlcTable checks
 * the directory and reads each block once, but keeps only the bytes, the value size and the build;
 * HlcFindEntry reads the directory again at each call and returns the block of the first entry
 * that suits. HlcReadEntry then turns ink and dot size into a row of that block, using the process
 * order of the ink set.
 */
#include "halftone/resources/hlc_table.h"

#include <algorithm>
#include <vector>

#include "halftone/resources/resource_format.h"

namespace kova::halftone {
namespace {

constexpr DetailCode BAD_SIGNATURE = ResourceCode(4751);
constexpr DetailCode BAD_VERSION = ResourceCode(4752);
constexpr DetailCode REPEATED_MICRO_NAME = ResourceCode(4753);
constexpr DetailCode REPEATED_INK_SET_NAME = ResourceCode(4754);
constexpr DetailCode REPEATED_ENTRY = ResourceCode(4755);
constexpr DetailCode BAD_VALUE_COUNT = ResourceCode(4756);
constexpr DetailCode NO_SUCH_ROW = ResourceCode(4757);

constexpr std::string_view SIGNATURE = "HL<c";
constexpr uint16_t BYTE_VERSION = 2;
constexpr uint16_t WORD_VERSION = 3;
constexpr size_t TABLE_OFFSETS = 16;
constexpr uint8_t ANY_CLASS = 255;

struct Name {
    std::string_view text;
    uint8_t name_class;
};

struct EntryKey {
    uint8_t ink_set_id;
    uint8_t bit_code;
    uint8_t micro_class;
    uint8_t ink_set_class;

    bool operator==(const EntryKey&) const = default;
};

struct Entry {
    EntryKey key;
    uint32_t block_offset;
};

struct Directory {
    std::vector<Name> micro_names;
    std::vector<Name> ink_set_names;
    std::vector<Entry> entries;
};

// Reads the offset of a table from `header`, then the table: a count and that many records.
template <typename Record>
std::vector<Record> ReadTable(ByteReader& header, Record (*read_record)(ByteReader&)) {
    const uint32_t offset = header.U32();
    ByteReader in = header.At(offset);
    std::vector<Record> records(in.U8());
    for (Record& record : records) record = read_record(in);
    // The table is read through a reader of its own, so its failure has to be carried over to the
    // header, the only one that ReadDirectory tests.
    if (!in.Ok()) header.Fail();
    return records;
}

Name ReadName(ByteReader& in) {
    // The braces fix the order of the reads: the length, the text of that length, then the class.
    return {in.Text(in.U8()), in.U8()};
}

Entry ReadEntry(ByteReader& in) {
    return {{in.U8(), in.U8(), in.U8(), in.U8()}, in.U32()};
}

std::optional<Directory> ReadDirectory(std::span<const uint8_t> bytes) {
    ByteReader header = ReadResourceAt(bytes, TABLE_OFFSETS);
    // Each call takes the next offset from the header, so the order of the three must stay that of
    // the stored offsets.
    Directory directory{ReadTable(header, ReadName), ReadTable(header, ReadName), ReadTable(header, ReadEntry)};
    return header.Ok() ? std::optional(std::move(directory)) : std::nullopt;
}

template <typename Record, typename Key>
bool AllDiffer(const std::vector<Record>& records, Key Record::*key) {
    // A key counted once is matched only by its own record. The work grows with the square of the
    // count, which is at most 255 as it is stored in a byte.
    return std::ranges::all_of(
        records, [&](const Record& record) { return std::ranges::count(records, record.*key, key) == 1; });
}

int32_t ClassOf(const std::vector<Name>& names, std::string_view text) {
    // The table's name must be the beginning of the text, and the first match wins: with names AB
    // and ABC in that order, ABCD gets the class of AB. The -1 for no match equals no stored
    // class, so only entries with ANY_CLASS can suit then.
    const auto found = std::ranges::find_if(names, [&](const Name& name) { return text.starts_with(name.text); });
    return found == names.end() ? -1 : found->name_class;
}

bool IsValueCountValid(int32_t values_per_row) {
    return values_per_row >= 1 && values_per_row <= MAX_HLC_VALUES;
}

std::optional<HlcBlock> ReadBlock(const HlcTable& table, const Entry& entry) {
    ByteReader in = ReadResourceAt(table.bytes, entry.block_offset);
    HlcBlock block{.row_count = in.U8(), .values_per_row = in.U8(), .build = table.build};
    // A block with a bad count is still returned, without values, and HlcReadEntry reports the
    // count when the block is used. For a good count the size is at most 255 * 4 * 2 = 2040 bytes.
    if (IsValueCountValid(block.values_per_row)) {
        const int32_t size = block.row_count * block.values_per_row * table.value_size;
        block.values = {in.Take(static_cast<uint64_t>(size)), table.value_size};
    }
    return in.Ok() ? std::optional(block) : std::nullopt;
}

// An ink without dot sizes before the one asked for leaves the rows of the later inks unknown.
std::optional<int32_t> RowOf(int32_t ink_code, int32_t dot_size, const InkSetList& inks) {
    const int32_t ink = inks.FindInkIndex(ink_code);
    // Adds up the dot sizes of the inks that come earlier in process order. If two inks with 3 and
    // 2 levels come first, dot size 1 of the third ink is row 3 + 2 + 1 = 6.
    int32_t row = 0;
    for (int32_t rank = 0; rank < inks.GetProcessOrder(ink); ++rank) {
        const int32_t levels = inks.GetInkMaxLevel(inks.FindProcessOrder(rank));
        if (levels == 0) return std::nullopt;
        row += levels;
    }
    if (dot_size < 0 || dot_size >= inks.GetInkMaxLevel(ink)) return std::nullopt;
    return row + dot_size;
}

}  // namespace

HlcEntry HlcBlock::HlcReadEntry(int32_t ink_code, int32_t dot_size, const InkSetList& inks) const {
    const auto row = RowOf(ink_code, dot_size, inks);
    // An unknown row passes this check, so NO_SUCH_ROW is kept for a known row that lies beyond
    // the block. The test below then gives an empty entry for the unknown one.
    const bool readable =
        AllHold({{IsValueCountValid(values_per_row), BAD_VALUE_COUNT}, {!row || *row < row_count, NO_SUCH_ROW}}, build);
    if (!readable || !row) return {};

    HlcEntry entry;
    const int32_t empty_mark = values.IsWide() ? UINT16_MAX : UINT8_MAX;
    for (int32_t i = 0; i < values_per_row; ++i) {
        const int32_t value =
            values[static_cast<size_t>(*row) * static_cast<size_t>(values_per_row) + static_cast<size_t>(i)];
        // The values kept move together at the front and lose their column: bytes 255, 12, 255, 30
        // give a count of 2 with 12 and 30.
        if (value != empty_mark) entry.values[static_cast<size_t>(entry.count++)] = value;
    }
    return entry;
}

std::optional<HlcBlock> HlcTable::HlcFindEntry(int32_t ink_set_id, int32_t bit_code, std::string_view micro_name,
                                               std::string_view ink_set_name) const {
    const auto directory = ReadDirectory(bytes);
    if (!directory) return std::nullopt;
    const int32_t micro_class = ClassOf(directory->micro_names, micro_name);
    const int32_t ink_set_class = ClassOf(directory->ink_set_names, ink_set_name);
    // The order of the entries matters. One with ANY_CLASS hides a more exact one that stands
    // behind it.
    const auto found = std::ranges::find_if(directory->entries, [&](const Entry& entry) {
        const EntryKey& key = entry.key;
        return key.ink_set_id == ink_set_id && key.bit_code == bit_code &&
               (key.micro_class == ANY_CLASS || key.micro_class == micro_class) &&
               (key.ink_set_class == ANY_CLASS || key.ink_set_class == ink_set_class);
    });
    return found == directory->entries.end() ? std::nullopt : ReadBlock(*this, *found);
}

std::optional<HlcTable> ParseHlcTable(std::span<const uint8_t> bytes, EngineBuild build) {
    if (!HasSignature(bytes, SIGNATURE, 0)) return build.Fail(BAD_SIGNATURE);
    const uint16_t version = ReadResourceAt(bytes, VERSION_OFFSET).U16();
    if (version != BYTE_VERSION && version != WORD_VERSION) return build.Fail(BAD_VERSION);

    const auto directory = ReadDirectory(bytes);
    if (!directory) return std::nullopt;
    if (!AllDiffer(directory->micro_names, &Name::text)) return build.Fail(REPEATED_MICRO_NAME);
    if (!AllDiffer(directory->ink_set_names, &Name::text)) return build.Fail(REPEATED_INK_SET_NAME);
    if (!AllDiffer(directory->entries, &Entry::key)) return build.Fail(REPEATED_ENTRY);

    const HlcTable table{bytes, version == BYTE_VERSION ? 1 : 2, build};
    // Reads every block only to prove that it lies within the bytes, and drops the result. The
    // table is built first because ReadBlock takes the bytes and the value size from it.
    for (const Entry& entry : directory->entries)
        if (!ReadBlock(table, entry)) return std::nullopt;
    return table;
}

}  // namespace kova::halftone
