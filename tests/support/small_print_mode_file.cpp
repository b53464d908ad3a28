/*
 * Builds a small print-mode file by storing values under paths of ids. SmallPrintModeFile() passes
 * one builder through AddPrintModes() and AddDefinitions() and then adds a rule. The parts refer
 * to each other by number, so a link and the entry that it names must change together.
 */
#include "tests/support/small_print_mode_file.h"

#include "include/kova/parameters.h"

namespace kova::test {
namespace {

using namespace tdff;

// A positive `link` names both the group and the shared group and brings threshold table 3;
// otherwise the table link is -1. The mode's own value is 100 + mode, so mode 5 holds 105.
void AddMode(samples::ContainerBuilder& file, int32_t mode, int32_t link) {
    file.Int({ID_PRINT_MODE_AREA, ID_PRINT_MODES, mode, ID_GROUP_LINK}, link);
    file.Int({ID_PRINT_MODE_AREA, ID_PRINT_MODES, mode, ID_SHARED_LINK}, link);
    file.Int({ID_PRINT_MODE_AREA, ID_PRINT_MODES, mode, ID_THRESHOLD_LINK}, link > 0 ? 3 : -1);
    file.Int({ID_PRINT_MODE_AREA, ID_PRINT_MODES, mode, OWN_PARAM}, 100 + mode);
}

void AddPrintModes(samples::ContainerBuilder& file) {
    AddMode(file, 0, 1);
    AddMode(file, 5, 1);
    AddMode(file, 7, 0);
    // Mode 5 has flags 0b10, which share no bit with this mask, and is masked out; mode 7 has 0b11
    // and stays visible.
    file.Int({ID_MODE_MASK}, 0b01);
    file.Int({ID_PRINT_MODE_AREA, ID_PRINT_MODES, 5, ID_MODE_FLAGS}, 0b10);
    file.Int({ID_PRINT_MODE_AREA, ID_PRINT_MODES, 7, ID_MODE_FLAGS}, 0b11);
    // The hundreds tell where a value was found: 1 for a mode, 2 for a group, 3 for a shared
    // group. GROUP_PARAM is 201 in one and 301 in the other, so a lookup shows which it took.
    file.Int({ID_PRINT_MODE_AREA, ID_GROUPS, 1, OWN_PARAM}, 200);
    file.Int({ID_PRINT_MODE_AREA, ID_GROUPS, 1, GROUP_PARAM}, 201);
    file.Ints({ID_PRINT_MODE_AREA, ID_GROUPS, 1, PARAM_COLOR_REPRODUCTIONS}, {0, 7});
    file.Int({ID_PRINT_MODE_AREA, ID_SHARED_GROUPS, 1, GROUP_PARAM}, 301);
    file.Ints({ID_PRINT_MODE_AREA, ID_SHARED_GROUPS, 1, SHARED_PARAM}, {302, 303, 304});
    file.Ints({ID_PRINT_MODE_AREA, ID_THRESHOLD_TABLES, 3, OWN_PARAM, 1}, {20, 1});
    file.Ints({ID_PRINT_MODE_AREA, ID_THRESHOLD_TABLES, 3, OWN_PARAM, 2}, {5, 2});
    file.Ints({ID_PRINT_MODE_AREA, ID_INFO_ID_LIST}, {OWN_PARAM, GROUP_PARAM});
}

void AddDefinitions(samples::ContainerBuilder& file) {
    for (const int32_t id : {OWN_PARAM, SHARED_PARAM}) {
        file.Int({ID_DEFINITION_AREA, ID_DEFINITIONS, id, ID_PARAM_TYPE}, id == OWN_PARAM ? 1 : -1);
        file.Int({ID_DEFINITION_AREA, ID_DEFINITIONS, id, ID_PARAM_ACCESS}, 2);
        file.Int({ID_DEFINITION_AREA, ID_DEFINITIONS, id, ID_VALUE_CHECK_MODE}, 1);
    }
    file.Ints({ID_DEFINITION_AREA, ID_DEFINITIONS, OWN_PARAM, ID_VALUE_RANGES}, {1, 9, 90, 720});
    file.Text({ID_DEFINITION_AREA, ID_DEFINITIONS, OWN_PARAM, ID_PARAM_NAME}, "RES_X");
    file.Int({ID_DEFINITION_AREA, ID_DEFINITIONS, OWN_PARAM, ID_DEFAULT}, 360);
    file.Int({ID_DEFINITION_AREA, ID_DEFINITIONS, OWN_PARAM, ID_PUBLIC_ID}, 44);
    // For mode 0 this sets check mode 2 and a list of values, where the definition has check mode
    // 1 and ranges.
    file.Int({ID_DEFINITION_AREA, ID_OVERRIDES, 0, OWN_PARAM, ID_VALUE_CHECK_MODE}, 2);
    file.Ints({ID_DEFINITION_AREA, ID_OVERRIDES, 0, OWN_PARAM, ID_VALUE_LIST}, {360, 720});
}

}  // namespace

samples::ContainerBuilder SmallPrintModeFile() {
    samples::ContainerBuilder file(ResourceKind::PrintModes);
    file.Int({ID_FILE_ID}, 1234);
    AddPrintModes(file);
    AddDefinitions(file);
    file.Ints({ID_RULES, 0, 9, ID_RULE_CONDITIONS, OWN_PARAM}, {360, 720});
    file.Int({ID_RULES, 0, 9, ID_RULE_SETTINGS, GROUP_PARAM}, 1);
    return file;
}

}  // namespace kova::test
