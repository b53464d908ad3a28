/*
 * Writes the mode table as tab-separated text with CRLF line ends. Two fixed lines come first,
 * then the column keys, a line for each record, a closing "//" line and the four lines of names.
 */
#include <set>

#include "samples/halftone/resource_writers.h"

namespace kova::samples {

Resource WriteModeTable(const ModeTableSource& table) {
    const std::string line_end = "\r\n";
    // The set merges the keys of all records in sorted order. The header and the record lines both
    // walk it, which keeps their columns aligned.
    std::set<std::string> keys;
    for (const auto& record : table.records)
        for (const auto& [key, field] : record) keys.insert(key);

    std::string text = "//1" + line_end + "-" + line_end;
    for (const std::string& key : keys) text += key + '\t';
    text += line_end;
    for (const auto& record : table.records) {
        // A key that the record lacks becomes "-", so later fields stay in their columns. The last
        // field has a tab behind it too.
        for (const std::string& key : keys) text += (record.contains(key) ? record.at(key) : "-") + '\t';
        text += line_end;
    }
    text += "//" + line_end;
    for (const auto* names :
         {&table.halftone_names, &table.media_names, &table.colour_doc_types, &table.mono_doc_types})
        text += *names + line_end;
    return {text.begin(), text.end()};
}

}  // namespace kova::samples
