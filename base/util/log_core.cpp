#include "base/util/log_core.h"

#include <algorithm>

#include "base/platform/clock.h"

namespace kova {
namespace {

using platform::PATH_SEPARATOR;

constexpr int32_t LAST_FOLDER_NUMBER = 99998;
constexpr int32_t HIGHEST_MARKER = 32;
constexpr int OPEN_RETRY_MS = 100;
constexpr int32_t DUMPED_BYTES_MAX = 32;

// The directory without its trailing separator, if it exists.
std::optional<PathText> ExistingDirectory(const char* directory) {
    if (!directory) return std::nullopt;
    constexpr size_t DRIVE_ROOT_LENGTH = 3;
    std::string_view text = directory;
    if (text.size() > DRIVE_ROOT_LENGTH && platform::IsPathSeparator(text.back())) text.remove_suffix(1);
    PathText path;
    path.Assign(text);
    if (!DirectoryExists(path.CStr())) return std::nullopt;
    return path;
}

PathText DatedPrefix(const PathText& directory, const char* stem, const platform::LocalTime& now, int32_t number) {
    PathText prefix;
    prefix.Format("%s%c%s_%02d%02d_%02dh_%d_", directory.CStr(), PATH_SEPARATOR, stem, now.month, now.day, now.hour,
                  number);
    return prefix;
}

int32_t MarkerLevel(const PathText& directory) {
    for (int32_t marker = HIGHEST_MARKER; marker > 1; --marker) {
        PathText path;
        path.Format("%s%c%d", directory.CStr(), PATH_SEPARATOR, marker);
        if (FileExists(path.CStr())) return marker;
    }
    return LOG_LEVEL_API;
}

template <typename T>
void DumpValues(const T* values, int32_t count, const char* format, FileObject& file) {
    if (!values) return LogCore::WriteText("NULL", file);
    for (int32_t i = 0; i < count; ++i) LogCore::WriteFormat(file, 0, format, values[i]);
}

}  // namespace

bool LogCore::CreateLogFolder(const char* directory) {
    m_Level = 0;
    m_ErrStrInfoOn = false;
    const std::optional<PathText> folder = ExistingDirectory(directory);
    if (!folder) return false;

    const platform::LocalTime now = platform::GetLocalTime();
    for (int32_t number = 1; number <= LAST_FOLDER_NUMBER; ++number) {
        m_FolderNumber = number;
        m_LogPrefix = DatedPrefix(*folder, "PXQ2", now, number);
        // Without a prefix the logs would land in the host's working directory, and without room for the names behind
        // it some of them would be lost.
        if (m_LogPrefix.Empty() ||
            m_LogPrefix.View().size() + LONGEST_LOG_FILE_NAME.size() >= platform::PATH_CAPACITY) {
            m_LogPrefix.Clear();
            return false;
        }
        PathText api_log = m_LogPrefix;
        api_log.Append("API.log");
        if (FileExists(api_log.CStr())) continue;
        m_Level = MarkerLevel(*folder);
        return true;
    }
    return false;
}

bool LogCore::EnableErrStrInfo(const char* directory) {
    if (!CreateLogFolder(directory)) return false;
    m_ErrorLogPath.Format("%sErrStrInfo.log", m_LogPrefix.CStr());
    m_ErrStrInfoOn = true;
    return true;
}

bool LogCore::CreateDumpFolders(const char* directory) {
    const std::optional<PathText> folder = ExistingDirectory(directory);
    if (!folder) return false;
    const platform::LocalTime now = platform::GetLocalTime();
    m_PageDumpPrefix = DatedPrefix(*folder, "PXQ2", now, m_FolderNumber);
    m_ImageDumpPrefix = DatedPrefix(*folder, "Img", now, m_FolderNumber);
    m_HalftoneDumpPrefix = DatedPrefix(*folder, "Hto", now, m_FolderNumber);
    if (!m_PageDumpPrefix.Empty() && !m_ImageDumpPrefix.Empty() && !m_HalftoneDumpPrefix.Empty()) return true;
    m_PageDumpPrefix.Clear();
    m_ImageDumpPrefix.Clear();
    m_HalftoneDumpPrefix.Clear();
    return false;
}

void LogCore::Report(const char* message, platform::CriticalSection* lock) {
    if (m_ErrorLogPath.Empty() || !message || *message == '\0') return;
    const auto callers_lock = platform::EnterLock(lock);
    const std::lock_guard guard(m_ReportMutex);
    if (m_LastMessage.Empty()) m_LastMessage.Assign(message);
    AppendText(m_ErrorLogPath.CStr(), message);
}

void LogCore::ReportFormat(const char* format, ...) {
    MessageText message;
    va_list arguments;
    va_start(arguments, format);
    message.VFormat(format, arguments);
    va_end(arguments);
    Report(message.CStr());
}

void LogCore::ClearMessage() {
    const std::lock_guard guard(m_ReportMutex);
    m_LastMessage.Clear();
}

void LogCore::WriteText(std::string_view text, FileObject& file, int tabs) {
    if (text.empty()) return;
    for (int i = 0; i < tabs; ++i) file.Puts("\t");
    file.Puts(text);
}

void LogCore::WriteFormat(FileObject& file, int tabs, const char* format, ...) {
    MessageText text;
    va_list arguments;
    va_start(arguments, format);
    text.VFormat(format, arguments);
    va_end(arguments);
    WriteText(text.View(), file, tabs);
}

void LogCore::AppendText(const char* path, std::string_view text, int tabs) {
    FileObject file(path, FileMode::AppendText);
    if (file.Open()) WriteText(text, file, tabs);
}

std::optional<FileObject> LogCore::OpenLogFile(const char* path) {
    if (StrLength(path, platform::PATH_CAPACITY).value_or(0) == 0) return std::nullopt;
    FileObject file(path, FileMode::AppendText);
    for (int attempt = 1; !file.Open(); ++attempt) {
        if (attempt == OPEN_ATTEMPTS || !TakeOpenWait()) return std::nullopt;
        platform::SleepMs(OPEN_RETRY_MS);
    }
    return file;
}

void DumpInts(const int32_t* values, int32_t count, FileObject& file) {
    DumpValues(values, count, "%i ", file);
}

void DumpHex(const int32_t* values, int32_t count, FileObject& file) {
    DumpValues(values, count, "%x ", file);
}

void DumpBytes(const uint8_t* bytes, int32_t count, FileObject& file) {
    DumpValues(bytes, std::min(count, DUMPED_BYTES_MAX), "%02x ", file);
    if (bytes && count > DUMPED_BYTES_MAX) LogCore::WriteFormat(file, 0, "... more data exist* [%d]", count);
}

}  // namespace kova
