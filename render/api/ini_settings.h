// Which keys of the INI file an instance reads, and the parameters that they become.
#pragma once

#include <cstdint>
#include <string>

#include "base/util/ini_profile.h"
#include "render/params/checker.h"
#include "render/params/prt_info_set.h"

namespace kova::render {

// `profile` is the file at `ini_path`.

// For a key whose path cannot be formed.
inline constexpr const char* UNFORMED_PATH_MESSAGE = "path of INI key %s is too long\n";

// The file's own directory first, then the keys that have a value. Negative numbers count as absent. `unformed_key`
// becomes the first key whose path cannot be formed, or null: the caller fails for it once it has the log folder.
IniSettings ReadIniSettings(const IniProfile& profile, const char* ini_path, const char*& unformed_key);

// The command resource that the file names for this spool function type alone; empty when there is none. A path that
// cannot be formed fails, through `check`, with KOVA_ERR_BUFFER and a message that names its key.
std::string ReadSpoolTypeCommandPath(const IniProfile& profile, const char* ini_path, int32_t spool_func_type,
                                     const Checker& check);

}  // namespace kova::render
