#include "base/tdff/print_mode_file.h"

#include <algorithm>
#include <iterator>

namespace kova::tdff {
namespace {

template <typename Head>
void WriteAll(const std::vector<StoredDefinition>& definitions, Head* block, int32_t& count, int32_t& size) {
    count = static_cast<int32_t>(definitions.size());
    WriteFlatRecords(definitions, FlatForm::Cached, block, size);
}

template <typename Head>
void WriteOne(const std::vector<StoredDefinition>& definitions, ParamID id, Head* block, int32_t& size) {
    const auto found = std::ranges::find(definitions, id, &StoredDefinition::id);
    WriteFlatRecords({found, found == definitions.end() ? found : found + 1}, FlatForm::Cached, block, size);
}

int32_t DefaultByteSize(const std::vector<StoredDefinition>& definitions, int32_t index) {
    Require(index >= 0 && index < std::ssize(definitions), TDFF_ERR_PARAM);
    const TdffValueBuffer* value = FindById(definitions[index].fields, ID_DEFAULT);
    return value ? value->GetByteSize() : 0;
}

}  // namespace

void PrintModeFile::Reset() {
    ResourceFile::Reset();
    m_VisibleModes.clear();
    m_Values.reset();
    m_Definitions.reset();
    m_Overrides.reset();
    m_Rules.reset();
}

TdffResult PrintModeFile::GetPrintModeNumber(int32_t index, int32_t& number) {
    return Attempt([&] {
        if (m_VisibleModes.empty()) m_VisibleModes = ListVisibleModes(INT64_MAX);
        Require(!m_VisibleModes.empty(), TDFF_ERR_UNKNOWN);
        Require(index >= 0 && index < std::ssize(m_VisibleModes), TDFF_ERR_PARAM);
        number = m_VisibleModes[index];
    });
}

const TdffValueList& PrintModeFile::Values(int32_t print_mode) {
    if (m_Values && m_Values->print_mode == print_mode) return m_Values->content;
    const ModeTables& tables = CachePrintModeTables(print_mode);
    TdffValueList values;
    for (const std::optional<TableHandle> table : {std::optional(tables.own), tables.group, tables.shared}) {
        ReadBudget budget = FullBudget();
        if (table) std::ranges::move(ReadTable({}, budget, *table), std::back_inserter(values));
    }
    m_Values = {print_mode, std::move(values)};
    return m_Values->content;
}

TdffResult PrintModeFile::GetPmValue(int32_t print_mode, ParamID id, TdffType& type, int32_t& count, void* buffer,
                                     int32_t capacity) {
    return Attempt([&] {
        const TdffValueBuffer* value = FindById(Values(print_mode), id);
        if (!value) return TDFF_ERR_NOTSUPPORT;
        type = value->type;
        count = value->count;
        if (count == 0) return TDFF_OK;
        return capacity < count ? TDFF_ERR_INSUFFICENT_BUFFER : value->CopyOut(buffer, capacity);
    });
}

const std::vector<StoredDefinition>& PrintModeFile::Definitions() {
    if (!m_Definitions) m_Definitions = ReadDefinitions({ID_DEFINITION_AREA, ID_DEFINITIONS});
    return *m_Definitions;
}

const std::vector<StoredDefinition>& PrintModeFile::Overrides(int32_t print_mode) {
    if (!m_Overrides || m_Overrides->print_mode != print_mode) {
        Require(print_mode >= 0, TDFF_ERR_NOTSUPPORT);
        m_Overrides = {print_mode, ReadDefinitions({ID_DEFINITION_AREA, ID_OVERRIDES, print_mode})};
    }
    return m_Overrides->content;
}

TdffResult PrintModeFile::EnumParamIDInfo(ParamIDInfo* block, int32_t& count, int32_t& size) {
    return Attempt([&] { WriteAll(Definitions(), block, count, size); });
}

TdffResult PrintModeFile::EnumPmParamIDInfo(int32_t print_mode, PmParamIDInfo* block, int32_t& count, int32_t& size) {
    return Attempt([&] { WriteAll(Overrides(print_mode), block, count, size); });
}

TdffResult PrintModeFile::GetParamIDInfo(ParamID id, ParamIDInfo* block, int32_t& size) {
    return Attempt([&] { WriteOne(Definitions(), id, block, size); });
}

TdffResult PrintModeFile::GetPmParamIDInfo(int32_t print_mode, ParamID id, PmParamIDInfo* block, int32_t& size) {
    return Attempt([&] { WriteOne(Overrides(print_mode), id, block, size); });
}

TdffResult PrintModeFile::GetDefaultByteSize(int32_t index, int32_t& size) {
    return Attempt([&] { size = DefaultByteSize(Definitions(), index); });
}

TdffResult PrintModeFile::GetPmDefaultByteSize(int32_t print_mode, int32_t index, int32_t& size) {
    return Attempt([&] { size = DefaultByteSize(Overrides(print_mode), index); });
}

std::vector<PmiRuleGroup> PrintModeFile::ReadAllRules() const {
    int32_t count = 0;
    Check(GetRuleGroupCount(count));
    ReadBudget budget = FullBudget();
    std::vector<PmiRuleGroup> groups(count);
    for (int32_t group = 0; group < count; ++group) {
        const TdffResult code = Attempt([&] {
            for (const int32_t rule : ListIds({ID_RULES, group}))
                groups[group].push_back(ReadRule(group, rule, budget));
        });
        // Anything missing ends its group.
        if (code != TDFF_ERR_NOTSUPPORT) Check(code);
    }
    return groups;
}

TdffResult PrintModeFile::GetAllRules(std::vector<PmiRuleGroup>& groups) {
    groups.clear();
    return Attempt([&] {
        if (!m_Rules) m_Rules = ReadAllRules();
        groups = *m_Rules;
    });
}

}  // namespace kova::tdff
