#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "base/util/file_object.h"
#include "base/util/text.h"

namespace kova::halftone {

// Writes the pieces of one log entry to an open file. A piece that begins a line is indented by the entry's depth,
// unless it starts with a comma and so continues a list.
class LogWriter {
public:
    LogWriter(FileObject& file, int depth, bool wants_records)
        : m_File(file), m_Depth(depth), m_WantsRecords(wants_records) {}

    // Whether the interface records are to be dumped field by field.
    bool WantsRecords() const { return m_WantsRecords; }

    void Print(const char* format, ...) KOVA_PRINTF_FORMAT(2, 3);

    // One line with the value behind the pointer, or NULL.
    void Value(const char* name, const int32_t* value);

    // The first `shown` of `count` values in braces; the rest need not exist.
    template <typename T>
    void Array(const char* name, const T* values, int64_t count, int64_t shown = INT32_MAX) {
        if (!values) return Print(" %s = NULL\n", name);
        Print(" %s = { ", name);
        for (int64_t i = 0; i < std::min(count, shown); ++i) Element(i == 0 ? "" : ", ", values[i]);
        Print("%s }\n", count > shown ? "..." : "");
    }

    void Element(const char* before, long long value) { Print("%s%lld", before, value); }
    void Element(const char* before, const void* address);

private:
    FileObject& m_File;
    int m_Depth;
    bool m_WantsRecords;
    bool m_AtLineStart = true;
};

}  // namespace kova::halftone
