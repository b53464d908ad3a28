/*
 * Parses a dot description by following its links: the header leads to the sub-tables, the channel
 * list to a channel record, that to a table record, and that to a set of dot sizes and a
 * double-gamma pair. The sub-tables are read once and then shared by all channels, whose records
 * name entries in them by index. Parsing takes the full extent of each channel's table, and
 * DotDescriptionTableValue relies on that when it indexes the bytes later.
 */
#include "halftone/resources/dot_description.h"

#include <algorithm>

#include "halftone/resources/resource_format.h"

namespace kova::halftone {
namespace {

constexpr DetailCode BAD_VERSION = ResourceCode(4552);
constexpr DetailCode BAD_CHANNEL_RECORD = ResourceCode(4553);
constexpr DetailCode BAD_DOT_COUNT = ResourceCode(4554);
constexpr DetailCode NO_TABLE_RECORD = ResourceCode(4555);
constexpr DetailCode NO_DOT_SIZE_SET = ResourceCode(4556);
constexpr DetailCode NO_DOUBLE_GAMMA = ResourceCode(4557);

constexpr uint32_t VERSION = 5;
constexpr uint8_t CHANNEL_RECORD_END = 0xFF;
constexpr size_t DOT_SIZE_ENTRY_SIZE = 6;
constexpr int32_t TENTHS = 10;

// A list of entries, most of which are the offset of a record.
class SubTable {
public:
    SubTable() = default;
    // Members are initialised in the order of their declaration, so that order must match the
    // stored one. m_Entries copies the reader where the first entry starts, and the body then
    // moves the caller's reader past the entries.
    explicit SubTable(ByteReader& in) : m_Count(in.U8()), m_EntrySize(in.U8()), m_Entries(in) {
        in.Skip(m_Count, m_EntrySize);
    }

    int32_t Count() const { return m_Count; }
    // Does not test i, so the caller keeps it below Count().
    ByteReader Entry(size_t i) const { return m_Entries.At(m_Entries.Position() + i * m_EntrySize); }

    // None without entry i; a failed reader when its offset leads outside.
    std::optional<ByteReader> Record(size_t i) const {
        if (i >= m_Count) return std::nullopt;
        ByteReader record = Entry(i);
        record.Seek(record.U32());
        return record;
    }

private:
    uint8_t m_Count = 0;
    uint8_t m_EntrySize = 0;
    ByteReader m_Entries{{}, ByteOrder::Little};
};

// Types 4 and 5 are accepted and stored, but nothing here looks them up.
enum SubTableType { CHANNEL_LIST, DOT_SIZE_SETS, DOUBLE_GAMMAS, TABLE_RECORDS, SUB_TABLE_TYPE_COUNT = 6 };
using SubTables = std::array<SubTable, SUB_TABLE_TYPE_COUNT>;

std::optional<SubTables> ReadSubTables(ByteReader in) {
    SubTables tables;
    for (int32_t left = in.U8(); left > 0; --left) {
        const uint8_t type = in.U8();
        if (type >= tables.size()) return std::nullopt;
        // A type that never occurs keeps its count of 0, so Record finds nothing in it. A repeated
        // type replaces the earlier one.
        tables[type] = SubTable(in);
    }
    return in.Ok() ? std::optional(tables) : std::nullopt;
}

// Only the first two bytes of a table element are read, so the last element may end there.
uint64_t TableExtent(const DotChannel& channel) {
    // For 3 dot sizes, a width of 16 and elements of 4 bytes this gives 47 * 4 + 2 = 190 bytes.
    // Without elements the result must be 0, as elements - 1 would wrap.
    const auto elements = static_cast<uint64_t>(channel.dot_count) * static_cast<uint64_t>(channel.width);
    return elements == 0 ? 0 : (elements - 1) * static_cast<uint64_t>(channel.element_size) + sizeof(uint16_t);
}

// Follows a table record to its dot sizes and its double-gamma pair.
std::optional<DotChannel> ReadTableRecord(ByteReader table, const SubTables& tables, DotChannel channel,
                                          EngineBuild build) {
    table.Skip(2);
    auto sizes = tables[DOT_SIZE_SETS].Record(table.U8());
    channel.dot_count = table.U8();
    auto gamma = tables[DOUBLE_GAMMAS].Record(table.U8());
    table.Skip(1);
    if (!table.Ok()) return std::nullopt;
    if (!sizes) return build.Fail(NO_DOT_SIZE_SET);

    channel.element_size = sizes->U8();
    channel.parameter = sizes->U16();
    // The count is stored twice and both must agree. The upper limit has to hold before the loop
    // writes to dot_sizes.
    if (sizes->U8() != channel.dot_count || channel.dot_count > MAX_DOT_SIZES) return build.Fail(BAD_DOT_COUNT);
    const size_t first_size = sizes->Position();
    for (size_t i = 0; i < static_cast<size_t>(channel.dot_count); ++i) {
        sizes->Seek(first_size + i * DOT_SIZE_ENTRY_SIZE);
        // Only the first two of an entry's six bytes are used. The division drops the fraction, so
        // a stored 125 becomes 12.
        channel.dot_sizes[i] = sizes->S16() / TENTHS;
    }

    if (!gamma) return build.Fail(NO_DOUBLE_GAMMA);
    gamma->Skip(1);
    channel.double_gamma = {gamma->U16(), gamma->U16()};
    // The table's bytes follow the six bytes of the record read above. TableExtent needs the dot
    // count, width and element size, so all three must be set by now.
    channel.table = table.Take(TableExtent(channel));
    return table.Ok() && sizes->Ok() && gamma->Ok() ? std::optional(channel) : std::nullopt;
}

std::optional<DotChannel> ReadChannel(const SubTables& tables, size_t index, int32_t width, EngineBuild build) {
    ByteReader in = tables[CHANNEL_LIST].Entry(index);
    const int32_t ink_code = in.U8();
    const uint32_t record_offset = in.U32();
    in.Seek(record_offset);
    const auto table = tables[TABLE_RECORDS].Record(in.U8());
    const uint8_t end_mark = in.U8();
    // Tested before the end mark, so that a record cut short is not reported as one with a bad
    // mark.
    if (record_offset == 0 || !in.Ok()) return std::nullopt;
    if (end_mark != CHANNEL_RECORD_END) return build.Fail(BAD_CHANNEL_RECORD);
    if (!table) return build.Fail(NO_TABLE_RECORD);
    return ReadTableRecord(*table, tables, {.ink_code = ink_code, .width = width}, build);
}

}  // namespace

int32_t DotChannel::DotDescriptionTableValue(int32_t size, int32_t level) const {
    // A default channel has no dot sizes and gives -1 for everything. With a width of 16 and
    // elements of 4 bytes, size 1 at level 3 is read at byte (16 + 3) * 4 = 76.
    if (size < 0 || size >= dot_count || level < 0 || level >= width) return -1;
    return LoadLittle<uint16_t>(
        &table[(static_cast<size_t>(size) * static_cast<size_t>(width) + static_cast<size_t>(level)) *
               static_cast<size_t>(element_size)]);
}

const DotChannel* DotDescription::FindChannel(int32_t ink_code) const {
    // Unused channels hold the ink code -1, so a search of the whole array could find one of them.
    const auto used = std::span(channels).first(static_cast<size_t>(channel_count));
    const auto found = std::ranges::find(used, ink_code, &DotChannel::ink_code);
    return found == used.end() ? nullptr : &*found;
}

std::optional<DotDescription> ParseDotDescription(std::span<const uint8_t> bytes, EngineBuild build) {
    if (!HasSignature(bytes, DOT_DESCRIPTION_SIGNATURE)) return build.Fail(NOT_A_DOT_DESCRIPTION);
    ByteReader in = ReadResourceAt(bytes, VERSION_OFFSET);
    if (in.U32() != VERSION) return build.Fail(BAD_VERSION);
    const uint32_t sub_tables_offset = in.U32();
    const int32_t width = in.U16();
    const auto tables = ReadSubTables(in.At(sub_tables_offset));
    if (!tables) return std::nullopt;

    DotDescription description{.channel_count = (*tables)[CHANNEL_LIST].Count()};
    // This is the only bound on the index into channels below, so build.ink_slots must not exceed
    // CPR_INK_SLOTS.
    if (description.channel_count == 0 || description.channel_count > build.ink_slots) return std::nullopt;
    for (size_t i = 0; i < static_cast<size_t>(description.channel_count); ++i) {
        const auto channel = ReadChannel(*tables, i, width, build);
        // One bad channel rejects the whole description.
        if (!channel) return std::nullopt;
        description.channels[i] = *channel;
    }
    return description;
}

}  // namespace kova::halftone
