// The identifiers under which the system's containers keep things; docs/formats/print_modes.md has the tree.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/tdff/format.h"

namespace kova::tdff {

// The root table.
inline constexpr int32_t ID_KIND = 0x40000001;
inline constexpr int32_t ID_RESERVED_PAIR = 0x40000002;
inline constexpr int32_t ID_FILE_ID = 0x40000003;
inline constexpr int32_t ID_MODE_MASK = 0x40000004;
inline constexpr int32_t ID_FILE_RECORD_A = 0x40000005;
inline constexpr int32_t ID_FILE_RECORD_B = 0x40000006;
inline constexpr int32_t ID_PRINT_MODE_AREA = 0x40000007;
inline constexpr int32_t ID_RULES = 0x40000008;
inline constexpr int32_t ID_RESERVED_TEXT = 0x40000009;
inline constexpr int32_t ID_DEFINITION_AREA = 0x4000000a;
inline constexpr int32_t ID_HALFTONE_RESOURCES = 0x40000015;
inline constexpr int32_t ID_INK_REDUCTION_TABLES = 0x40000021;
inline constexpr int32_t ID_MICROWEAVE_RESOURCES = 0x40000016;
inline constexpr int32_t ID_LAYER_BLOCKS = 0x40000019;

// {ID_PRINT_MODE_AREA}
inline constexpr int32_t ID_PRINT_MODES = 0x40001001;
inline constexpr int32_t ID_GROUPS = 0x40001002;
inline constexpr int32_t ID_THRESHOLD_TABLES = 0x40001003;
inline constexpr int32_t ID_SHARED_GROUPS = 0x40001004;
inline constexpr int32_t ID_INFO_ID_LIST = 0x4000100a;
inline constexpr int32_t ID_VALUE_ID_LIST = 0x4000100b;
inline constexpr int32_t ID_EXTRA_ID_LIST = 0x4000100c;

// {ID_PRINT_MODE_AREA, ID_PRINT_MODES, print mode}, beside the values keyed by ParamID.
inline constexpr int32_t ID_BASE_PRINT_MODE = 0x40003001;
inline constexpr int32_t ID_MODE_FLAGS = 0x40003002;
inline constexpr int32_t ID_MODE_RECORD_A = 0x40003050;
inline constexpr int32_t ID_MODE_RECORD_B = 0x40003051;
inline constexpr int32_t ID_GROUP_LINK = 0x40003064;
inline constexpr int32_t ID_THRESHOLD_LINK = 0x40003065;
inline constexpr int32_t ID_SHARED_LINK = 0x40003066;

// {ID_DEFINITION_AREA}
inline constexpr int32_t ID_DEFINITIONS = 0x400011f4;  // then the ParamID
inline constexpr int32_t ID_OVERRIDES = 0x400011f5;    // then the print mode and the ParamID

// The fields of a definition or an override.
inline constexpr int32_t ID_PARAM_TYPE = 0x40003258;
inline constexpr int32_t ID_PARAM_ACCESS = 0x40003259;
inline constexpr int32_t ID_VALUE_CHECK_MODE = 0x4000325a;
inline constexpr int32_t ID_VALUE_RANGES = 0x4000325b;
inline constexpr int32_t ID_VALUE_LIST = 0x4000325c;
inline constexpr int32_t ID_DEFAULT = 0x4000325d;
inline constexpr int32_t ID_PARAM_NAME = 0x4000325e;
inline constexpr int32_t ID_COUNT_CHECK_MODE = 0x4000325f;
inline constexpr int32_t ID_COUNT_RANGES = 0x40003260;
inline constexpr int32_t ID_EMPTY_ALLOWED = 0x40003261;
inline constexpr int32_t ID_PUBLIC_ID = 0x40003262;

// {ID_RULES, group, rule}
inline constexpr int32_t ID_RULE_CONDITIONS = 0x400032bc;
inline constexpr int32_t ID_RULE_SETTINGS = 0x400032bd;

// What a container is for, by the text under ID_KIND.
enum class ResourceKind { PrintModes, SecondPrintModes, Halftone, HalftoneOverlay, Microweave };

constexpr std::string_view KindText(ResourceKind kind) {
    constexpr std::array<std::string_view, 5> TEXTS = {"PMID", "KVMI", "JAR", "KRSP", "MWR"};
    return TEXTS[static_cast<size_t>(kind)];
}

// How an identifier's value is meant to be stored.
struct IdSchema {
    static constexpr int32_t ANY_COUNT = 0;

    TdffType type;
    int32_t count;
};

std::optional<IdSchema> FindIdSchema(int32_t id);

}  // namespace kova::tdff
