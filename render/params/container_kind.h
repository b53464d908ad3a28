#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "include/kova/kova.h"

namespace kova::render {

// A code of the container reader as a result code: its category, KOVA_ORIGIN_TDFF, and the code itself as the detail.
KovaErrorCode MapReaderError(int32_t tdff_code);

// Whether a container opens and is of the kind, such as "JAR" or "MWR". The result is a bare category.
KovaErrorCode CheckKind(const char* path, std::string_view kind);
KovaErrorCode CheckKindMemory(std::span<const uint8_t> bytes, std::string_view kind);

}  // namespace kova::render
