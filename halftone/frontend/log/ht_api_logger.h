#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "base/util/log_core.h"
#include "halftone/frontend/log/log_writer.h"

namespace kova::halftone {

// For an entry that has no arguments to show.
inline constexpr auto NO_ARGUMENTS = [](LogWriter&) {};

// One handle's log of the calls that it takes and of the engine calls that it makes, which nest one level deeper.
// Arguments are described by callables that take a LogWriter; they run only while the log is on. Nothing here throws.
class HtApiLogger {
public:
    // The log core may be null. The first one that has a log folder gives the logger its file name.
    void Attach(LogCore* core);

    // The lengths of the engine's line tables, per line.
    void SetInkCounts(int32_t source_inks, int32_t printer_inks);
    int32_t SourceInkCount() const { return m_SourceInkCount; }
    int32_t PrinterInkCount() const { return m_PrinterInkCount; }

    // The header and the input arguments of an entry. Every Enter() is followed by one Leave().
    template <typename Inputs>
    void Enter(const char* prefix, const char* name, const Inputs& inputs) {
        Write([&](LogWriter& out) {
            out.Print("[%s%s]\n", prefix, name);
            inputs(out);
        });
        ++m_Depth;
    }

    // The output arguments and the return line.
    template <typename Ending>
    void Leave(const Ending& ending) {
        --m_Depth;
        Write(ending);
    }

    void LogText(const char* text);

    // Appends the bytes to a file beside the log whose name ends in the tag and ".bin".
    void DumpBinary(const char* tag, std::span<const uint8_t> bytes) const;

    // Hands an error message to the instance's error log.
    void Report(const char* message) const;

private:
    void ChooseFileName();

    template <typename Text>
    void Write(const Text& text) const {
        if (!m_Core || !m_Core->IsLevel(LOG_LEVEL_LIBRARY_API)) return;
        std::optional<FileObject> file = m_Core->OpenLogFile(m_Path.CStr());
        if (!file) return;
        LogWriter out(*file, m_Depth, m_Core->IsErrStrInfoOn());
        text(out);
    }

    LogCore* m_Core = nullptr;
    int32_t m_SourceInkCount = 0;
    int32_t m_PrinterInkCount = 0;
    int m_Depth = 0;
    PathText m_BaseName;
    PathText m_Path;
};

}  // namespace kova::halftone
