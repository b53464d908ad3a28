/*
 * Cuts the mode table's text into lines and the lines into fields. Two marker lines frame the
 * table: the header is the second line after the first marker, the records run from there to the
 * second marker, and the name lists follow it. One cursor walks the header and records while
 * another walks the name lists, and both apply the limits given for each kind of line.
 */
#include "halftone/resources/mode_table_text.h"

#include <algorithm>

#include "halftone/resources/resource_format.h"

namespace kova::halftone {
namespace {

constexpr DetailCode TOO_MANY_LINES = ResourceCode(4251);

constexpr std::string_view LINE_END = "\r\n";
constexpr std::string_view MARKER = "//";
constexpr char CONTINUATION = '@';
constexpr size_t MAX_LINES = 512;
constexpr size_t LAST_END_MARKER_LINE = 510;
constexpr size_t MAX_MARKER_DIGITS = 15;

// The character limit applies to the folded and joined line, the field limit to the fields without
// a closing mark. Only a line kind that continues is joined with the lines after it.
struct LineLimits {
    size_t characters;
    size_t fields;
    DetailCode too_many_fields;
    bool continues = false;
};

constexpr LineLimits COLUMN_LINE{1022, 63, ResourceCode(4252)};
constexpr LineLimits MEDIA_LINE{20478, 255, ResourceCode(4253), true};
constexpr LineLimits DOC_TYPE_LINE{1022, 35, ResourceCode(4254)};

// What follows the last CR LF is no line, but may not hold half of one either.
std::optional<std::vector<std::string_view>> SplitModeTableLines(std::string_view text, EngineBuild build) {
    std::vector<std::string_view> lines;
    for (size_t end; (end = text.find_first_of(LINE_END)) != std::string_view::npos;) {
        // A CR or LF on its own rejects the text, without a code.
        if (!text.substr(end).starts_with(LINE_END)) return std::nullopt;
        if (lines.size() == MAX_LINES) return build.Fail(TOO_MANY_LINES);
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + LINE_END.size());
    }
    return lines;
}

// Leaves one blank between words, and none at the ends.
std::string FoldModeTableLine(std::string_view line) {
    std::string folded;
    for (const char character : line) {
        if (character != ' ' && character != '\t') {
            folded += character;
        } else if (!folded.empty() && folded.back() != ' ') {
            folded += ' ';
        }
    }
    if (folded.ends_with(' ')) folded.pop_back();
    return folded;
}

std::optional<ModeFields> SplitModeTableFields(std::string_view line, const LineLimits& limits, EngineBuild build) {
    // The mark is cut off before the fields are counted and comes back as a field of its own: "a
    // b@" gives "a", "b" and "@". An empty line gives one empty field, so the result is never
    // empty.
    const bool ends_with_mark = line.ends_with(CONTINUATION);
    if (ends_with_mark) line.remove_suffix(1);

    ModeFields fields(1);
    for (const char character : line) {
        if (character == ' ') {
            fields.emplace_back();
        } else {
            fields.back() += character;
        }
    }
    if (fields.size() > limits.fields) return build.Fail(limits.too_many_fields);
    if (ends_with_mark) fields.emplace_back(1, CONTINUATION);
    return fields;
}

// Hands out the lines from a position on, as fields.
class LineCursor {
public:
    LineCursor(std::span<const std::string_view> lines, size_t position, EngineBuild build)
        : m_Lines(lines), m_Position(position), m_Build(build) {}

    bool Read(const LineLimits& limits, ModeFields& fields) {
        std::string line;
        do {
            if (m_Position >= m_Lines.size()) return false;
            // The mark at the end of the text so far becomes the blank between the joined parts:
            // "Plain Glossy@" and "Matte" make "Plain Glossy Matte". A mark on the last line finds
            // nothing to join, and the read fails.
            if (!line.empty()) line.back() = ' ';
            line += FoldModeTableLine(m_Lines[m_Position++]);
        } while (limits.continues && line.ends_with(CONTINUATION));
        if (line.size() > limits.characters) return false;

        auto split = SplitModeTableFields(line, limits, m_Build);
        if (split) fields = std::move(*split);
        return split.has_value();
    }

private:
    std::span<const std::string_view> m_Lines;
    size_t m_Position;
    EngineBuild m_Build;
};

// The number of lines when there is none.
size_t FindMarker(std::span<const std::string_view> lines, size_t from) {
    while (from < lines.size() && !lines[from].starts_with(MARKER)) ++from;
    // The start may lie past the end, as it does when the first marker is missing.
    return std::min(from, lines.size());
}

size_t CountMarkerDigits(std::string_view line) {
    // The line must begin with the marker, or the subtraction could wrap. "//123 x" gives 5 - 2 =
    // 3, and a line of digits to its end counts up to its size.
    return std::min(line.find_first_not_of("0123456789", MARKER.size()), line.size()) - MARKER.size();
}

}  // namespace

std::optional<ModeTableText> ReadModeTableText(std::string_view text, EngineBuild build) {
    const auto lines = SplitModeTableLines(text, build);
    if (!lines) return std::nullopt;
    const size_t marker = FindMarker(*lines, 0);
    const size_t header = marker + 2;
    const size_t end_marker = FindMarker(*lines, header + 1);
    // This also catches a missing first marker, since the second search then starts past the end.
    // The index below relies on that.
    if (end_marker == lines->size() || end_marker > LAST_END_MARKER_LINE) return std::nullopt;
    if (CountMarkerDigits((*lines)[marker]) > MAX_MARKER_DIGITS) return std::nullopt;

    ModeTableText table;
    LineCursor columns(*lines, header, build);
    LineCursor names(*lines, end_marker + 1, build);
    // The order of the reads is the order of the lines. The media names may take several lines, so
    // the lists after them have no fixed place and must come from the same cursor.
    if (!columns.Read(COLUMN_LINE, table.header) || !names.Read(COLUMN_LINE, table.halftone_names) ||
        !names.Read(MEDIA_LINE, table.media_names) || !names.Read(DOC_TYPE_LINE, table.colour_doc_types) ||
        !names.Read(DOC_TYPE_LINE, table.mono_doc_types)) {
        return std::nullopt;
    }
    table.records.resize(end_marker - header - 1);
    for (ModeFields& record : table.records)
        if (!columns.Read(COLUMN_LINE, record)) return std::nullopt;
    return table;
}

}  // namespace kova::halftone
