#include "base/util/ini_profile.h"

#include <algorithm>
#include <new>

#include "base/util/file_object.h"
#include "base/util/kova_exception.h"
#include "base/util/text.h"

namespace kova {
namespace {

using platform::IsPathSeparator;
using platform::PATH_CAPACITY;
using platform::PATH_SEPARATORS;

constexpr size_t NOWHERE = std::string_view::npos;
constexpr size_t LINE_LIMIT = 1024;
constexpr size_t SHORTEST_LINE = 2;
// The longest number that a numeric key is read with.
constexpr size_t NUMBER_SIZE = 259;

// False at the end of the file, and at a line of LINE_LIMIT characters, which ends the document.
bool ReadLine(FileObject& file, std::string& line) {
    line.clear();
    for (char character = 0; file.Read(&character, 1) == 1;) {
        if (character == '\n' || character == '\r') return true;
        line += character;
        if (line.size() == LINE_LIMIT) return false;
    }
    return !line.empty();
}

// An editor may begin the file with the UTF-8 byte-order mark, which would otherwise become part of the first key.
void SkipByteOrderMark(FileObject& file) {
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    char start[BYTE_ORDER_MARK.size()] = {};
    if (file.Read(start, sizeof start) != sizeof start || std::string_view(start, sizeof start) != BYTE_ORDER_MARK)
        file.Seek(0, SEEK_SET);
}

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    return first == NOWHERE ? std::string_view() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<std::string_view> SectionName(std::string_view line) {
    size_t open = NOWHERE;
    size_t close = NOWHERE;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '[') open = i;
        if (line[i] == ']') close = i;
        if (open == NOWHERE || close == NOWHERE) continue;
        if (close > open) return line.substr(open + 1, close - open - 1);
        open = close = NOWHERE;
    }
    return std::nullopt;
}

// With its trailing separator.
std::string DirectoryOf(std::string_view path) {
    const size_t separator = path.find_last_of(PATH_SEPARATORS);
    if (separator == NOWHERE) return {'.', platform::PATH_SEPARATOR};
    return std::string(path.substr(0, separator + 1));
}

bool StartsWithStep(std::string_view path, std::string_view step) {
    return path.starts_with(step) && path.size() > step.size() && IsPathSeparator(path[step.size()]);
}

// The part of a directory that no step up takes off: a leading separator, a drive's "C:" with it, and on Windows a
// share's \\server\share\. None for a relative directory.
size_t RootLength(std::string_view directory) {
#ifdef _WIN32
    if (directory.size() > 2 && IsPathSeparator(directory[0]) && IsPathSeparator(directory[1])) {
        const size_t server_end = directory.find_first_of(PATH_SEPARATORS, 2);
        const size_t share_end =
            server_end == NOWHERE ? NOWHERE : directory.find_first_of(PATH_SEPARATORS, server_end + 1);
        return share_end == NOWHERE ? directory.size() : share_end + 1;
    }
#endif
    const bool drive = directory.size() > 2 && directory[1] == ':' && IsPathSeparator(directory[2]);
    const size_t start = drive ? 2 : 0;
    if (start == directory.size() || !IsPathSeparator(directory[start])) return 0;
    return std::min(directory.find_first_not_of(PATH_SEPARATORS, start), directory.size());
}

// Takes the last level off `directory`, which ends in a separator. When it ends in "../", which is a step up already,
// or when a relative directory runs out of levels, false tells the caller to keep the step. "./" and the empty level
// of a doubled separator are no levels and go on the way. At the root a step up stays there, as the file system has it.
bool TakeLevel(std::string& directory) {
    const size_t root = RootLength(directory);
    while (directory.size() > root) {
        const std::string_view without_separator = std::string_view(directory).substr(0, directory.size() - 1);
        const size_t parent_end = without_separator.find_last_of(PATH_SEPARATORS);
        const size_t level_start = parent_end == NOWHERE ? 0 : std::max(parent_end + 1, root);
        const std::string_view level = without_separator.substr(level_start);
        if (level == "..") return false;
        const bool was_a_level = !level.empty() && level != ".";
        directory.resize(level_start);
        if (was_a_level) return true;
    }
    return root > 0;
}

// Every "../" of the value takes one level off the directory, and what follows the last "./" or "../" is appended.
// Steps that go above a relative directory stay in front of that rest.
std::string ResolveUpwards(std::string directory, std::string_view value) {
    std::string steps_above;
    size_t rest = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        if (StartsWithStep(value.substr(i), ".")) rest = i + 2;
        if (!StartsWithStep(value.substr(i), "..")) continue;
        if (!TakeLevel(directory)) steps_above.append(value.substr(i, 3));
    }
    return directory.append(steps_above).append(value.substr(rest));
}

std::string ResolvePath(std::string_view ini_path, std::string_view value) {
    if (StartsWithStep(value, ".")) return DirectoryOf(ini_path).append(value.substr(2));
    if (StartsWithStep(value, "..")) return ResolveUpwards(DirectoryOf(ini_path), value);
    return std::string(value.substr(value.starts_with('.') ? 1 : 0));
}

// None when the file does not load, which the reads by path take for a file without keys.
std::optional<IniProfile> LoadProfile(const char* path) {
    IniProfile profile;
    const KovaErrorCode code = profile.Load(path);
    if (code == KOVA_ERR_MEMORY) throw std::bad_alloc();
    if (code != KOVA_OK) return std::nullopt;
    return profile;
}

}  // namespace

KovaErrorCode IniProfile::Load(const char* path) {
    if (!path) return KOVA_ERR_PARAM_NOT_SUPPORT;
    FileObject file(path, FileMode::ReadBinary);
    if (!file.Open()) return file.OpenFailure();
    return CatchErrors([&] {
        *this = IniProfile();
        m_Sections.emplace_back();
        SkipByteOrderMark(file);
        for (std::string line; ReadLine(file, line);) ParseLine(line);
        return KOVA_OK;
    });
}

void IniProfile::ParseLine(std::string_view line) {
    line = line.substr(0, line.find('\0'));
    line = Trim(line.substr(0, line.find("//")));
    if (line.size() < SHORTEST_LINE) return;

    const size_t section = m_Sections.size() - 1;
    if (const auto name = SectionName(line)) {
        m_Sections.emplace_back(*name);
    } else if (const size_t split = line.rfind('='); split != NOWHERE && line.front() != '=') {
        m_KeyEntries.push_back(
            {section, std::string(Trim(line.substr(0, split))), std::string(Trim(line.substr(split + 1)))});
    } else {
        m_NoKeyEntries.push_back({section, "NOKEY" + std::to_string(m_NoKeyEntries.size()), std::string(line)});
    }
}

std::optional<std::string_view> IniProfile::Find(std::string_view section, std::string_view key) const {
    for (const Entry& entry : m_KeyEntries) {
        if (entry.key == key && m_Sections[entry.section] == section) return entry.value;
    }
    return std::nullopt;
}

std::string ReadIniString(const IniProfile& profile, std::string_view section, std::string_view key, size_t size,
                          std::string_view fallback) {
    const std::string_view value = profile.Find(section, key).value_or(fallback);
    return std::string(value.substr(0, value.size() > LINE_LIMIT ? 0 : size));
}

std::string ReadIniString(const char* path, std::string_view section, std::string_view key, size_t size,
                          std::string_view fallback) {
    const std::optional<IniProfile> profile = LoadProfile(path);
    return profile ? ReadIniString(*profile, section, key, size, fallback) : std::string();
}

int32_t ReadIniInt(const IniProfile& profile, std::string_view section, std::string_view key, int32_t fallback) {
    const std::string value = ReadIniString(profile, section, key, NUMBER_SIZE);
    return value.empty() ? fallback : StrToInt(value);
}

int32_t ReadIniInt(const char* path, std::string_view section, std::string_view key, int32_t fallback) {
    const std::optional<IniProfile> profile = LoadProfile(path);
    return profile ? ReadIniInt(*profile, section, key, fallback) : fallback;
}

std::optional<std::string> ReadIniPath(const IniProfile& profile, const char* path, std::string_view section,
                                       std::string_view key, size_t size, std::string_view fallback) {
    size = std::min(size, PATH_CAPACITY - 1);
    if (!StrLength(path, size + 1)) return std::nullopt;
    std::string value = ReadIniString(profile, section, key, LINE_LIMIT, fallback);
    if (value.size() > size) return std::nullopt;
    if (value.starts_with('"')) std::erase(value, '"');
    std::string result = ResolvePath(path, value);
    if (result.size() > size) return std::nullopt;
    return result;
}

std::optional<std::string> ReadIniPath(const char* path, std::string_view section, std::string_view key, size_t size,
                                       std::string_view fallback) {
    const std::optional<IniProfile> profile = LoadProfile(path);
    return profile ? ReadIniPath(*profile, path, section, key, size, fallback) : std::string();
}

}  // namespace kova
