#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>

#include "base/platform/thread.h"
#include "base/util/file_object.h"
#include "base/util/text.h"

namespace kova {

// Level bits.
inline constexpr int32_t LOG_LEVEL_API = 0x1;          // calls of the host, and their records
inline constexpr int32_t LOG_LEVEL_DATA = 0x2;         // band data
inline constexpr int32_t LOG_LEVEL_LIBRARY_API = 0x4;  // calls into KOVA_HT and KOVA_MW and their engines

// The longest name that the libraries give a file after a log prefix: a band dump at the highest page and repeat
// counts.
inline constexpr std::string_view LONGEST_LOG_FILE_NAME = "HTO_p2147483647_r2147483647_g19_c19.dat";

// Where an instance's diagnostic files go, which of them are wanted, and the first error message of the current call.
//
// KOVA_KG owns the object; KOVA_HT and KOVA_MW get a pointer and run their own copy of this code on it, so it holds
// nothing on the heap. Report() may be called from any thread, the rest from the host's. Logging never fails a call:
// what cannot be written is lost.
class LogCore {
public:
    // Turns logging on when the directory exists: picks a dated file-name prefix in it that no earlier run has used,
    // and sets the level to the number of the highest marker file ("2" to "32") there, or to 1. False also when a
    // path of the prefix and LONGEST_LOG_FILE_NAME would not fit into PATH_CAPACITY, so that no log is lost to it.
    bool CreateLogFolder(const char* directory);
    // CreateLogFolder(), and reports go to the file <prefix>ErrStrInfo.log from then on.
    bool EnableErrStrInfo(const char* directory);
    // Sets the three dump prefixes when the directory exists and they fit into PATH_CAPACITY.
    bool CreateDumpFolders(const char* directory);

    bool IsErrStrInfoOn() const { return m_ErrStrInfoOn; }
    void AddLevel(int32_t bits) { m_Level |= bits; }
    bool IsLevel(int32_t mask) const { return (m_Level & mask) != 0; }

    // File-name prefixes, directory included; empty until set.
    const char* GetLogPrefix() const { return m_LogPrefix.CStr(); }
    const char* GetDumpFolder() const { return m_PageDumpPrefix.CStr(); }
    const char* GetImageDumpPrefix() const { return m_ImageDumpPrefix.CStr(); }
    const char* GetHalftoneDumpPrefix() const { return m_HalftoneDumpPrefix.CStr(); }

    // Appends the message to the error log, and keeps it if it is the first since ClearMessage(). With logging off it
    // does neither.
    void Report(const char* message, platform::CriticalSection* lock = nullptr);
    void ReportFormat(const char* format, ...) KOVA_PRINTF_FORMAT(2, 3);
    void ClearMessage();
    const char* GetMessage() const { return m_LastMessage.CStr(); }

    // Writers for an open file; `tabs` is the indentation. An empty text, or one above MESSAGE_CAPACITY once
    // formatted, writes nothing.
    static void WriteText(std::string_view text, FileObject& file, int tabs = 0);
    static void WriteFormat(FileObject& file, int tabs, const char* format, ...) KOVA_PRINTF_FORMAT(3, 4);
    static void WriteNewline(FileObject& file) { file.Puts("\n"); }

    // The same by path, opening and closing the file. An empty path writes nothing.
    static void AppendText(const char* path, std::string_view text, int tabs = 0);
    static void AppendNewline(const char* path) { AppendText(path, "\n"); }

    // Opens a log for appending, waiting in case another process holds it. The waits of all logs together end after
    // a second, since a folder that cannot be written would otherwise cost that much for every entry. It closes with
    // the result.
    std::optional<FileObject> OpenLogFile(const char* path);

private:
    static constexpr int32_t OPEN_ATTEMPTS = 10;
    // Taken one by one, so that threads that wait at once still wait a second in all.
    bool TakeOpenWait() { return m_OpenWaitsLeft.load() > 0 && m_OpenWaitsLeft.fetch_sub(1) > 0; }

    PathText m_LogPrefix;
    PathText m_PageDumpPrefix;
    PathText m_ImageDumpPrefix;
    PathText m_HalftoneDumpPrefix;
    PathText m_ErrorLogPath;
    MessageText m_LastMessage;
    bool m_ErrStrInfoOn = false;
    int32_t m_Level = 0;
    int32_t m_FolderNumber = 0;
    std::atomic<int32_t> m_OpenWaitsLeft = OPEN_ATTEMPTS - 1;
    std::mutex m_ReportMutex;
};

// Values on one line, each followed by a blank; "NULL" for a null array. DumpBytes stops after 32.
void DumpInts(const int32_t* values, int32_t count, FileObject& file);
void DumpHex(const int32_t* values, int32_t count, FileObject& file);
void DumpBytes(const uint8_t* bytes, int32_t count, FileObject& file);

}  // namespace kova
