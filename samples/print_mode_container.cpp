/*
 * Turns a description of parameters, print modes and rules into the id-addressed tables of a
 * container. Definitions, modes and overrides go through TableWriter, which holds a table's path
 * and varies only the field; id lists, groups and rules go to the builder directly. Modes refer to
 * their group and to the shared defaults by number, so WriteModes and WriteIdLists must agree on
 * DEFAULTS_GROUP. The second container reuses WriteModes alone and takes its file id and parameter
 * types from the first set.
 */
#include "samples/print_mode_container.h"

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>

namespace kova::samples {
namespace {

using namespace tdff;

enum CheckMode : int32_t { CHECK_NOTHING = 0, CHECK_RANGES = 1, CHECK_LIST = 2, CHECK_EXISTING_FILE = 3 };

// 0 is never given to a mode's group, so it can stand for no link. DEFAULTS_GROUP is numbered
// under ID_SHARED_GROUPS and the modes' groups under ID_GROUPS, so both may use 1.
constexpr int32_t NO_LINK = 0;
constexpr int32_t NO_THRESHOLD_TABLE = -1;
constexpr int32_t DEFAULTS_GROUP = 1;

const ParameterSpec& Find(const std::vector<ParameterSpec>& parameters, ParamID id) {
    const auto found = std::ranges::find(parameters, id, &ParameterSpec::id);
    if (found == parameters.end()) throw std::invalid_argument("no parameter " + std::to_string(id));
    return *found;
}

// Writes the fields of one table.
class TableWriter {
public:
    TableWriter(ContainerBuilder& container, Values path) : m_Container(container), m_Path(std::move(path)) {
        // Adds the slot for the field id, which Path() overwrites on every write.
        m_Path.emplace_back();
    }

    void Int(int32_t id, int32_t value) { m_Container.Int(Path(id), value); }
    void Ints(int32_t id, const Values& values) { m_Container.Ints(Path(id), values); }
    void Text(int32_t id, const std::string& text) { m_Container.Text(Path(id), text); }

    // Flattens the ranges to min, max, min, max: {1, 5} and {8, 9} become 1, 5, 8, 9. No ranges,
    // no field.
    void Pairs(int32_t id, const Ranges& ranges) {
        Values values;
        for (const ParamRange range : ranges) values.insert(values.end(), {range.min, range.max});
        if (!values.empty()) Ints(id, values);
    }

    // The mode is always written. If more than one kind of limit were filled in, the list would
    // win over the ranges and the ranges over the file check, yet both the ranges and the list
    // would be stored.
    void Allowed(const AllowedValues& allowed) {
        CheckMode mode = allowed.existing_file ? CHECK_EXISTING_FILE : CHECK_NOTHING;
        if (!allowed.ranges.empty()) mode = CHECK_RANGES;
        if (!allowed.list.empty()) mode = CHECK_LIST;
        Int(ID_VALUE_CHECK_MODE, mode);
        Pairs(ID_VALUE_RANGES, allowed.ranges);
        if (!allowed.list.empty()) Ints(ID_VALUE_LIST, allowed.list);
    }

    void Allowed(const AllowedCounts& counts) {
        Int(ID_COUNT_CHECK_MODE, counts.ranges.empty() ? CHECK_NOTHING : CHECK_RANGES);
        Pairs(ID_COUNT_RANGES, counts.ranges);
        Int(ID_EMPTY_ALLOWED, counts.empty);
    }

    // An empty default leaves the field out. Byte arrays and texts hold one number per element,
    // and each is narrowed to a byte here; other types are stored as integers.
    void Default(ParamType type, const Values& values) {
        if (values.empty()) return;
        if (type != ParamType::Uint08Array && type != ParamType::Text) return Ints(ID_DEFAULT, values);
        m_Container.Bytes(Path(ID_DEFAULT), std::vector<uint8_t>(values.begin(), values.end()));
    }

private:
    IdPath Path(int32_t id) {
        m_Path.back() = id;
        return {m_Path};
    }

    ContainerBuilder& m_Container;
    Values m_Path;  // the table's, then the field that is being written
};

void WriteDefinition(ContainerBuilder& container, const ParameterSpec& parameter) {
    TableWriter table(container, {ID_DEFINITION_AREA, ID_DEFINITIONS, parameter.id});
    table.Int(ID_PARAM_TYPE, static_cast<int32_t>(parameter.type));
    table.Int(ID_PARAM_ACCESS, static_cast<int32_t>(parameter.access));
    table.Text(ID_PARAM_NAME, parameter.name);
    table.Allowed(parameter.allowed);
    if (parameter.counts) table.Allowed(*parameter.counts);
    table.Default(parameter.type, parameter.default_value);
    if (parameter.public_id) table.Int(ID_PUBLIC_ID, *parameter.public_id);
}

// Writes each mode with its links, values and overrides. `parameters` serves only to look up the
// type of an overridden default.
void WriteModes(ContainerBuilder& container, const std::vector<ParameterSpec>& parameters,
                const std::map<int32_t, PrintModeSpec>& modes, int32_t shared_group) {
    // The counter starts at NO_LINK and is raised before use, so groups count from 1 in the order
    // of the mode numbers. A mode without a list of its own but with a base mode takes no number:
    // own list, base only, own list gives 1, 0, 2.
    for (int32_t last_group = NO_LINK; const auto& [number, mode] : modes) {
        // The color_reproduction list is only ever looked for in a mode's group.
        const int32_t group = mode.color_reproductions.empty() && mode.base_mode ? NO_LINK : ++last_group;
        if (group != NO_LINK)
            container.Ints({ID_PRINT_MODE_AREA, ID_GROUPS, group, PARAM_COLOR_REPRODUCTIONS}, mode.color_reproductions);

        TableWriter table(container, {ID_PRINT_MODE_AREA, ID_PRINT_MODES, number});
        table.Int(ID_GROUP_LINK, group);
        table.Int(ID_THRESHOLD_LINK, NO_THRESHOLD_TABLE);
        table.Int(ID_SHARED_LINK, shared_group);
        if (mode.base_mode) table.Int(ID_BASE_PRINT_MODE, *mode.base_mode);
        // The field is written for hidden modes only; its absence marks the others as visible.
        if (mode.hidden) table.Int(ID_MODE_FLAGS, 0);
        for (const auto& [id, values] : mode.values) table.Ints(id, values);

        for (const auto& [id, change] : mode.overrides) {
            TableWriter fields(container, {ID_DEFINITION_AREA, ID_OVERRIDES, number, id});
            if (change.allowed) fields.Allowed(*change.allowed);
            if (change.counts) fields.Allowed(*change.counts);
            // The lookup runs even when the override has no default, so overriding an undefined
            // parameter throws.
            fields.Default(Find(parameters, id).type, change.default_value);
        }
    }
}

// Collects the ids that any mode sets, sorted and without duplicates, then stores the defaults of
// these and of the info parameters in the shared group. Ids that occur only in overrides are not
// collected.
void WriteIdLists(ContainerBuilder& container, const PrintModeSet& set) {
    // The color list lives in the modes' groups and not in mode.values, so the loop below would
    // miss it.
    std::set<ParamID> value_ids = {PARAM_COLOR_REPRODUCTIONS};
    for (const auto& [number, mode] : set.modes) {
        for (const auto& [id, values] : mode.values) value_ids.insert(id);
    }
    container.Ints({ID_PRINT_MODE_AREA, ID_VALUE_ID_LIST}, {value_ids.begin(), value_ids.end()});
    container.Ints({ID_PRINT_MODE_AREA, ID_INFO_ID_LIST}, set.info_ids);

    // Modes of the first container link to this group, so it is created even when no parameter
    // qualifies.
    container.EmptyTable({ID_PRINT_MODE_AREA, ID_SHARED_GROUPS, DEFAULTS_GROUP});
    for (const ParameterSpec& parameter : set.parameters) {
        if (value_ids.contains(parameter.id) || std::ranges::count(set.info_ids, parameter.id) > 0)
            container.Ints({ID_PRINT_MODE_AREA, ID_SHARED_GROUPS, DEFAULTS_GROUP, parameter.id},
                           parameter.default_value);
    }
}

// Numbers groups and their rules from 0 in vector order, so reordering them changes their ids.
void WriteRules(ContainerBuilder& container, const std::vector<PmiRuleGroup>& groups) {
    for (int32_t group = 0; const PmiRuleGroup& rules : groups) {
        for (int32_t number = 0; const PmiRule& rule : rules) {
            // The references spare a copy of both maps for every rule.
            for (const auto& [side, terms] : {std::pair(ID_RULE_CONDITIONS, std::cref(rule.conditions)),
                                              std::pair(ID_RULE_SETTINGS, std::cref(rule.settings))}) {
                // A side without terms still gets its table.
                container.EmptyTable({ID_RULES, group, number, side});
                for (const auto& [id, values] : terms.get())
                    container.Ints({ID_RULES, group, number, side, id}, values);
            }
            ++number;
        }
        ++group;
    }
}

}  // namespace

ParameterSpec& PrintModeSet::Parameter(ParamID id) {
    // Find() returns a const reference into this very vector; its index gives a mutable one.
    // Adding or removing parameters may invalidate the result.
    return parameters[static_cast<size_t>(&Find(parameters, id) - parameters.data())];
}

// Does nothing for an unknown id. Modes, overrides and rules keep their mentions of the id, and a
// remaining override makes MakePrintModeContainer() throw.
void PrintModeSet::Undefine(ParamID id) {
    std::erase_if(parameters, [&](const ParameterSpec& parameter) { return parameter.id == id; });
}

ContainerBuilder MakePrintModeContainer(const PrintModeSet& set) {
    ContainerBuilder container(ResourceKind::PrintModes);
    container.Int({ID_FILE_ID}, set.file_id, TdffType::Int32);
    for (const ParameterSpec& parameter : set.parameters) WriteDefinition(container, parameter);
    WriteModes(container, set.parameters, set.modes, DEFAULTS_GROUP);
    WriteIdLists(container, set);
    WriteRules(container, set.rules);
    return container;
}

// Writes no definitions, id lists or rules, and its modes link to no shared defaults.
ContainerBuilder MakeSecondPrintModeContainer(const PrintModeSet& first,
                                              const std::map<int32_t, PrintModeSpec>& modes) {
    ContainerBuilder container(ResourceKind::SecondPrintModes);
    container.Int({ID_FILE_ID}, first.file_id, TdffType::Int32);
    WriteModes(container, first.parameters, modes, NO_LINK);
    return container;
}

}  // namespace kova::samples
