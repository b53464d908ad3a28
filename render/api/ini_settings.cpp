/*
 * Turns the INI file's keys into lists of parameter ids with their numbers or texts.
 * Instance::Create reads these settings first, opens the log folders and loads the parameters from
 * them, and asks for the spool type's own command path only once the type has been chosen.
 */
#include "render/api/ini_settings.h"

#include <optional>
#include <utility>

namespace kova::render {
namespace {

struct IniKey {
    const char* name;
    ParamID id;
};

constexpr IniKey NUMBER_KEYS[] = {
    {"HT_ThreadNum", PARAM_THREAD_COUNT},
    {"MW_SpoolBufferSize", PARAM_SPOOL_BUFFER_SIZE},
    {"LogLevel", PARAM_LOG_LEVEL},
};

constexpr IniKey PATH_KEYS[] = {
    {"HT", PARAM_HALFTONE_LIBRARY_PATH},
    {"HR", PARAM_HALFTONE_RESOURCE_PATH},
    {"MW", PARAM_MICROWEAVE_LIBRARY_PATH},
    {"MR", PARAM_MICROWEAVE_RESOURCE_PATH},
    {"UC", PARAM_UC_PATH},
    {"YS", PARAM_YS_PATH},
    {"YR", PARAM_YR_PATH},
    {"SL", PARAM_SL_PATH},
    {"SR", PARAM_SR_PATH},
    {"TM", PARAM_TM_PATH},
    {"TR", PARAM_TR_PATH},
    {"CR", PARAM_COMMAND_RESOURCE_PATH},
    {"PM", PARAM_PRINT_MODE_PATH},
    {"JM", PARAM_JM_PATH},
    {"OR", PARAM_LOG_DIRECTORY},
    {"IB", PARAM_DUMP_DIRECTORY},
};

// With a separator at its end.
std::string DirectoryOf(std::string_view path) {
    // Cuts at the last separator of either kind that the platform knows: "/opt/kova/a.ini" gives
    // "/opt/kova" before the separator is put back.
    const size_t separator = path.find_last_of(platform::PATH_SEPARATORS);
    return std::string(path.substr(0, separator == path.npos ? 0 : separator)) + platform::PATH_SEPARATOR;
}

std::string ReadPath(const IniProfile& profile, const char* ini_path, const char* key, const Checker& check) {
    std::optional<std::string> path = ReadIniPath(profile, ini_path, "", key);
    // Does not return when there is no path, so the dereference below has a value.
    check.Require(path.has_value(), KOVA_ERR_BUFFER, UNFORMED_PATH_MESSAGE, key);
    return std::move(*path);
}

}  // namespace

IniSettings ReadIniSettings(const IniProfile& profile, const char* ini_path, const char*& unformed_key) {
    IniSettings settings;
    unformed_key = nullptr;
    for (const IniKey& key : NUMBER_KEYS) {
        // The default of -1 makes a missing key look like a negative one; 0 is a value and is
        // stored.
        const int32_t value = ReadIniInt(profile, "", key.name, -1);
        if (value >= 0) settings.numbers.push_back({key.id, value});
    }
    settings.texts.push_back({PARAM_INI_DIRECTORY, DirectoryOf(ini_path)});
    for (const IniKey& key : PATH_KEYS) {
        std::optional<std::string> path = ReadIniPath(profile, ini_path, "", key.name);
        // The loop goes on after a failure so that OR, near the end of the table, is still read
        // for the log folder. If HT and SR both fail, HT is reported.
        if (!path && !unformed_key) unformed_key = key.name;
        if (path && !path->empty()) settings.texts.push_back({key.id, std::move(*path)});
    }
    return settings;
}

std::string ReadSpoolTypeCommandPath(const IniProfile& profile, const char* ini_path, int32_t spool_func_type,
                                     const Checker& check) {
    // For other types, or a key without a value, the result is empty and the caller keeps the
    // command resource that CR named.
    switch (spool_func_type) {
        case KOVA_SPOOL_PAGE_IMAGE: return ReadPath(profile, ini_path, "C3", check);
        case KOVA_SPOOL_BYTES_CD: return ReadPath(profile, ini_path, "CD", check);
        case KOVA_SPOOL_BYTES_CU: return ReadPath(profile, ini_path, "CU", check);
        default: return {};
    }
}

}  // namespace kova::render
