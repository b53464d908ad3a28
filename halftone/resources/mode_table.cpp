/*
 * Turns the mode table's text into typed records and finds those that fit a job. ParseModeTable
 * has the text split into fields, then looks up each field by its header key and replaces names
 * with their positions in the name lists. A job's ModeKey holds the same kind of numbers, so
 * matching is plain comparison. MakeModeSelection then merges the matching record with its colour
 * or monochrome variant.
 */
#include "halftone/resources/mode_table.h"

#include <algorithm>

#include "base/util/text.h"
#include "halftone/resources/mode_table_text.h"

namespace kova::halftone {
namespace {

constexpr DetailCode INK_NAMED_TWICE{0, 420055};
constexpr size_t MAX_NAME_LENGTH = 31;

// Any character that is not a digit makes the whole field -1: "12" gives 12, but "-5" and "1.5"
// both give -1.
int32_t ReadNumber(std::string_view field) {
    return field.find_first_not_of("0123456789") == std::string_view::npos ? StrToInt(field) : -1;
}

// If a name occurs twice, the first position counts.
int32_t PositionOf(std::span<const std::string> names, std::string_view name) {
    const auto found = std::ranges::find(names, name);
    return found == names.end() ? -1 : static_cast<int32_t>(found - names.begin());
}

// The fields of one record line, by the keys of the header.
class Columns {
public:
    Columns(const ModeFields& header, const ModeFields& fields) : m_Header(header), m_Fields(fields) {}

    int32_t Number(std::string_view key) const {
        const std::string* field = Find(key);
        return field ? ReadNumber(*field) : -1;
    }

    std::string Text(std::string_view key) const {
        const std::string* field = Find(key);
        // A name over the limit is dropped as if it were missing, not cut short.
        return field && field->size() <= MAX_NAME_LENGTH ? *field : std::string();
    }

    int32_t PositionIn(std::span<const std::string> names, std::string_view key) const {
        const std::string* field = Find(key);
        return field ? PositionOf(names, *field) : -1;
    }

private:
    const std::string* Find(std::string_view key) const {
        // For an unknown key the -1 becomes the largest size_t, so the one comparison below
        // rejects it along with columns that a short record line does not reach.
        const auto column = static_cast<size_t>(PositionOf(m_Header, key));
        return column < m_Fields.size() ? &m_Fields[column] : nullptr;
    }

    const ModeFields& m_Header;
    const ModeFields& m_Fields;
};

// A positive first field is the number of the name after it; otherwise it is itself the name of number 0.
int32_t MediaNumber(const Columns& columns, std::span<const std::string> line) {
    const int32_t base = ReadNumber(line.front());
    if (base <= 0) return columns.PositionIn(line, "media");
    // In the line "100 Plain Glossy", Glossy has position 1 after the base and gets number 101; in
    // "Plain Glossy" it gets number 1. The test below also keeps the sum from overflowing.
    const int32_t position = columns.PositionIn(line.subspan(1), "media");
    return position < 0 || position > INT32_MAX - base ? -1 : base + position;
}

ModeRecord ReadRecord(const ModeTableText& text, const ModeFields& fields, EngineBuild build) {
    const Columns columns(text.header, fields);
    // The one DocType field is looked up in both lists, so the same word may have different
    // numbers for colour and monochrome, or be -1 in one of them. The correct_exe_id column is
    // read for one build only.
    return {
        .cmm_id = columns.Number("CMM-ID"),
        .ink_id = columns.Number("INK-ID"),
        .correct_exe_id = build.is_cpr ? columns.Number("CorrectExe-ID") : NO_RESOURCE,
        .smb_id = columns.Number("SMB-ID"),
        .b_smb_id = columns.Number("bSMB-ID"),
        .dither_id = columns.Number("wenu_dither"),
        .vinfo_id = columns.Number("wenu_vinfo"),
        .ink_set_name = columns.Text("ink_set"),
        .micro_name = columns.Text("Micro"),
        .halftone = columns.PositionIn(text.halftone_names, "Halftone"),
        .media = MediaNumber(columns, text.media_names),
        .h_resolution = columns.Number("H-RES"),
        .v_resolution = columns.Number("V-RES"),
        .sub_type = columns.Number("subType"),
        .output_bits = columns.Number("OUT_BIT"),
        .colour = {columns.Number("cSMB-ID"),
                   columns.PositionIn(text.colour_doc_types, "DocType"),
                   {columns.Number("cDbG0"), columns.Number("cDbG255")}},
        .mono = {columns.Number("mSMB-ID"),
                 columns.PositionIn(text.mono_doc_types, "DocType"),
                 {columns.Number("mDbg0"), columns.Number("mDbg255")}},
    };
}

const ModeVariant& VariantFor(const ModeRecord& record, const ModeKey& key) {
    return key.colour ? record.colour : record.mono;
}

// Every field must be equal and there are no wildcards: a column that the record lacks is -1 and
// fits only a key that holds -1.
bool Matches(const ModeRecord& record, const ModeKey& key) {
    return record.halftone == key.halftone && record.media == key.media && record.h_resolution == key.h_resolution &&
           record.v_resolution == key.v_resolution && record.sub_type == key.sub_type &&
           record.output_bits == key.output_bits && VariantFor(record, key).doc_type == key.doc_type;
}

const ModeRecord* FindModeRecord(const ModeTable& table, const ModeKey& key, int32_t n) {
    int32_t matches = 0;
    for (const ModeRecord& record : table)
        if (Matches(record, key) && ++matches == n) return &record;
    return nullptr;
}

}  // namespace

std::optional<ModeTable> ParseModeTable(std::span<const uint8_t> bytes, EngineBuild build) {
    const std::string_view characters(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Without a zero byte, find returns npos and substr keeps the whole text.
    const auto text = ReadModeTableText(characters.substr(0, characters.find('\0')), build);
    if (!text) return std::nullopt;

    ModeTable table;
    for (const ModeFields& fields : text->records) {
        const ModeRecord& record = table.emplace_back(ReadRecord(*text, fields, build));
        // A record may name its ink directly or through a selection list, not both; a single such
        // record rejects the whole table.
        if (record.ink_id != NO_RESOURCE && record.correct_exe_id != NO_RESOURCE) return build.Fail(INK_NAMED_TWICE);
    }
    return table;
}

// Halftone and document types must be positions in the table's name lists, and the media type must
// be numbered as MediaNumber does it, base included.
ModeKey ModeKey::Of(const NqmHalftone& job) {
    return {.colour = !job.IsMonochrome(),
            .media = job.media_type,
            .doc_type = job.intent_type,
            .sub_type = job.cm_sub_type,
            .halftone = job.ht_type,
            .h_resolution = job.h_resolution,
            .v_resolution = job.v_resolution,
            .output_bits = job.bit_per_color};
}

// Uses the same test as FindModeRecord, so each n from 1 to this count gives a selection.
int32_t CountModeRecords(const ModeTable& table, const ModeKey& key) {
    return static_cast<int32_t>(
        std::ranges::count_if(table, [&](const ModeRecord& record) { return Matches(record, key); }));
}

std::optional<ModeSelection> MakeModeSelection(const ModeTable& table, const ModeKey& key, int32_t n) {
    const ModeRecord* record = FindModeRecord(table, key, n);
    if (!record) return std::nullopt;
    const ModeVariant& variant = VariantFor(*record, key);
    // The first dot description falls back to the variant: a record with SMB-ID 0 and cSMB-ID 12
    // gives 12 for a colour job. The second has no variant, so 0 becomes NO_RESOURCE.
    return ModeSelection{
        .colour_set_id = record->cmm_id,
        .ink_id = record->ink_id,
        .correct_exe_id = record->correct_exe_id,
        .dot_description_ids = {record->smb_id > 0 ? record->smb_id : variant.smb_id,
                                record->b_smb_id > 0 ? record->b_smb_id : NO_RESOURCE},
        .dither_id = record->dither_id,
        .vinfo_id = record->vinfo_id,
        .ink_set_name = record->ink_set_name,
        .micro_name = record->micro_name,
        .ink_set_number = StrToInt(record->ink_set_name),
        .double_gamma = variant.double_gamma,
    };
}

}  // namespace kova::halftone
