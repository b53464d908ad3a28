// The INI file that configures an instance; docs/formats/ini.md has its rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform/path.h"
#include "include/kova/kova.h"

namespace kova {

class IniProfile {
public:
    struct Entry {
        size_t section;  // 0 is the unnamed section, the others count up in file order
        std::string key;
        std::string value;
    };

    // KOVA_ERR_PARAM_NOT_SUPPORT for a null path, KOVA_ERR_FILE_OPEN, or KOVA_ERR_MEMORY, also when the system had
    // no memory to open the file.
    KovaErrorCode Load(const char* path);

    // The first such key in any section of that name; "" names the lines before the first section. Case matters.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

    // The lines that are neither section nor key, under the keys "NOKEY0", "NOKEY1" and so on.
    const std::vector<Entry>& NoKeyEntries() const { return m_NoKeyEntries; }

private:
    void ParseLine(std::string_view line);

    std::vector<std::string> m_Sections;
    std::vector<Entry> m_KeyEntries;
    std::vector<Entry> m_NoKeyEntries;
};

// Each of these reads a loaded file, and by path loads the file afresh. They throw only when memory runs out, which
// must not pass for an absent key: also when the system had no memory to open the file.

// The value, or `fallback` when the key is absent, cut to `size` characters. By path empty when the file does not load.
std::string ReadIniString(const IniProfile& profile, std::string_view section, std::string_view key, size_t size,
                          std::string_view fallback = {});
std::string ReadIniString(const char* path, std::string_view section, std::string_view key, size_t size,
                          std::string_view fallback = {});

// `fallback` when the file does not load or the value is absent or empty.
int32_t ReadIniInt(const IniProfile& profile, std::string_view section, std::string_view key, int32_t fallback);
int32_t ReadIniInt(const char* path, std::string_view section, std::string_view key, int32_t fallback);

// The value without its quotes; one that starts with "./" or "../" is resolved against the directory of the INI file at
// `path`. Empty when there is none, and none when the INI path, the value or the result is too long for `size` or for
// a path: such a path cannot be formed, which is not to be taken for an absent one.
std::optional<std::string> ReadIniPath(const IniProfile& profile, const char* path, std::string_view section,
                                       std::string_view key, size_t size = platform::PATH_CAPACITY - 1,
                                       std::string_view fallback = {});
std::optional<std::string> ReadIniPath(const char* path, std::string_view section, std::string_view key,
                                       size_t size = platform::PATH_CAPACITY - 1, std::string_view fallback = {});

}  // namespace kova
