/*
 * Formats the pieces of a log entry and appends them to the open file, carrying from call to call
 * whether the last piece ended its line.
 */
#include "halftone/frontend/log/log_writer.h"

#include "base/util/log_core.h"

namespace kova::halftone {

void LogWriter::Print(const char* format, ...) {
    MessageText piece;
    va_list arguments;
    va_start(arguments, format);
    piece.VFormat(format, arguments);
    va_end(arguments);

    const std::string_view text = piece.View();
    // An empty piece must leave m_AtLineStart alone: ends_with would make it false, and the next
    // piece would lose its indentation.
    if (text.empty()) return;
    LogCore::WriteText(text, m_File, m_AtLineStart && !text.starts_with(',') ? m_Depth : 0);
    m_AtLineStart = text.ends_with('\n');
}

void LogWriter::Value(const char* name, const int32_t* value) {
    if (!value) return Print("\t %s = NULL\n", name);
    Print("\t %s = %d\n", name, *value);
}

void LogWriter::Element(const char* before, const void* address) {
    Print("%s%llxh", before, static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
}

}  // namespace kova::halftone
