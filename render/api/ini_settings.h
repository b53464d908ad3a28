// Which keys of the INI file an instance reads, and the parameters that they become.
#pragma once

#include <cstdint>
#include <string>

#include "render/params/prt_info_set.h"

namespace kova::render {

// The file's own directory first, then the keys that have a value. Negative numbers count as absent.
IniSettings ReadIniSettings(const char* ini_path);

// The command resource that the file names for this spool function type alone; empty when there is none.
std::string ReadSpoolTypeCommandPath(const char* ini_path, int32_t spool_func_type);

}  // namespace kova::render
