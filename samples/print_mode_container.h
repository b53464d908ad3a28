// Builds the print-mode containers (kinds "PMID" and "KVMI"); docs/formats/print_modes.md describes them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/tdff/resource_file.h"
#include "samples/container_builder.h"

namespace kova::samples {

using Values = std::vector<int32_t>;
using Ranges = std::vector<tdff::ParamRange>;

// What the host may do with a parameter.
enum class HostAccess : int32_t { ReadWrite = 0, ReadOnly = 1, WriteOnly = 2, None = 3 };

// At most one of the three.
struct AllowedValues {
    Ranges ranges;
    Values list;
    bool existing_file = false;
};

struct AllowedCounts {
    Ranges ranges;
    bool empty = true;
};

struct ParameterSpec {
    ParamID id = 0;
    std::string name;
    ParamType type = ParamType::Sint32;
    HostAccess access = HostAccess::None;
    Values default_value;  // one number for each element, also of bytes and texts
    AllowedValues allowed;
    std::optional<int32_t> public_id;  // none: the built-in number, if there is one
    std::optional<AllowedCounts> counts;
};

// What changes in a definition once a print mode has been selected.
struct OverrideSpec {
    std::optional<AllowedValues> allowed;
    std::optional<AllowedCounts> counts;
    Values default_value;
};

struct PrintModeSpec {
    std::map<ParamID, Values> values;  // of integer parameters
    Values color_reproductions;
    std::map<ParamID, OverrideSpec> overrides;
    std::optional<int32_t> base_mode;  // in the second container: the mode that supplies what this one lacks
    bool hidden = false;
};

struct PrintModeSet {
    // Throws when there is no such parameter.
    ParameterSpec& Parameter(ParamID id);
    void Undefine(ParamID id);

    int32_t file_id = 1;
    std::vector<ParameterSpec> parameters;
    // A parameter that only some modes set has its default in the others.
    std::map<int32_t, PrintModeSpec> modes;
    std::vector<ParamID> info_ids;  // what the host may ask a mode for
    std::vector<tdff::PmiRuleGroup> rules;
};

// Both return the builder, so that a test can add or spoil something before Build().
ContainerBuilder MakePrintModeContainer(const PrintModeSet& set);
// Its modes may set the parameters that those of `first` set.
ContainerBuilder MakeSecondPrintModeContainer(const PrintModeSet& first, const std::map<int32_t, PrintModeSpec>& modes);

}  // namespace kova::samples
