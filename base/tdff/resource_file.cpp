#include "base/tdff/resource_file.h"

#include <algorithm>
#include <new>

#include "base/platform/path.h"

namespace kova::tdff {

TdffResult ResourceFile::Open(const char* path, AccessMode mode) {
    Reset();
    return FinishOpen(m_Document.Open(path, mode));
}

TdffResult ResourceFile::OpenMemory(std::span<const uint8_t> bytes, AccessMode mode) {
    Reset();
    return FinishOpen(m_Document.OpenMemory(bytes, mode));
}

TdffResult ResourceFile::FinishOpen(TdffResult code) {
    if (code != TDFF_OK) {
        Reset();
    } else if (int32_t mask = m_ModeMask; GetModeMask(mask) == TDFF_OK) {
        SetModeMask(mask);
    }
    return code;
}

void ResourceFile::Reset() {
    m_Document.Reset();
    m_ModeTables.reset();
}

template <typename T>
TdffResult ResourceFile::ReadElements(IdPath path, T* buffer, int32_t capacity, int32_t& count,
                                      TableHandle start) const {
    TdffType type{};
    const TdffResult code = m_Document.GetValue(path, type, count, nullptr, 0, start);
    if (code != TDFF_ERR_INSUFFICENT_BUFFER) return code;
    if (GetTdffTypeSize(type) != sizeof(T)) return TDFF_ERR_PARAM;
    return m_Document.GetValue(path, type, count, buffer, capacity, start);
}

TdffResult ResourceFile::ReadInt(IdPath path, int32_t& value, TableHandle start) const {
    int32_t count = 0;
    return ReadElements(path, &value, 1, count, start);
}

TableHandle ResourceFile::RequireTable(IdPath table) const {
    TableHandle handle = ROOT_TABLE;
    Check(m_Document.FindTable(table, handle));
    return handle;
}

TdffResult ResourceFile::GetEntryId(IdPath table, int32_t index, int32_t& id) const {
    EntryHead entry;
    const TdffResult code = m_Document.GetEntry(table, index, entry);
    if (code == TDFF_OK) id = entry.id;
    return code;
}

std::vector<int32_t> ResourceFile::ListIds(IdPath table) const {
    const TableHandle handle = RequireTable(table);
    int32_t count = 0;
    Check(m_Document.GetCount({}, count, handle));
    std::vector<int32_t> ids(count);
    for (int32_t index = 0; index < count; ++index) {
        EntryHead entry;
        Check(m_Document.GetEntry({}, index, entry, handle));
        ids[index] = entry.id;
    }
    return ids;
}

TdffResult ResourceFile::CopyIds(IdPath table, ParamID* buffer, int32_t capacity, int32_t& count) const {
    return Attempt([&] {
        const std::vector<int32_t> ids = ListIds(table);
        count = static_cast<int32_t>(ids.size());
        if (!buffer || capacity < count) return TDFF_ERR_INSUFFICENT_BUFFER;
        std::ranges::copy(ids, buffer);
        return TDFF_OK;
    });
}

void ResourceFile::Spend(ReadBudget& budget, const TdffValueList& table) {
    budget.Spend(ENTRY_COUNT_SIZE);
    for (const TdffValueBuffer& value : table) budget.Spend(EntryHead{value.id, value.type, value.count});
}

TdffValueList ResourceFile::ReadTable(IdPath table, ReadBudget& budget, TableHandle start) const {
    TdffValueList values;
    if (const TdffResult code = m_Document.GetValues(table, values, start); code != TDFF_ERR_NOTSUPPORT) {
        Check(code);
        Spend(budget, values);
        return values;
    }

    // A document in memory hands its values out one at a time.
    int32_t count = 0;
    Check(m_Document.GetCount(table, count, start));
    std::vector<int32_t> path(table.begin(), table.end());
    path.emplace_back();
    for (int32_t index = 0; index < count; ++index) {
        EntryHead entry;
        Check(m_Document.GetEntry(table, index, entry, start));
        path.back() = entry.id;
        Check(m_Document.CopyValue(std::span<const int32_t>(path), values.emplace_back(), start));
    }
    return values;
}

// The container

TdffResult ResourceFile::GetKind(char* buffer, int32_t& size) const {
    return ReadElements({ID_KIND}, buffer, size, size);
}

TdffResult ResourceFile::GetFileId(int32_t& id) const {
    return ReadInt({ID_FILE_ID}, id);
}

TdffResult ResourceFile::GetModeMask(int32_t& mask) const {
    return ReadInt({ID_MODE_MASK}, mask);
}

TdffResult ResourceFile::GetSixWordRecord(int32_t id, SixWordRecord& record, int32_t print_mode) const {
    int32_t count = 0;
    if (id == ID_FILE_RECORD_A || id == ID_FILE_RECORD_B) return ReadElements({id}, &record, 1, count);
    if (id != ID_MODE_RECORD_A && id != ID_MODE_RECORD_B) return TDFF_ERR_PARAM;
    return ReadElements({ID_PRINT_MODE_AREA, ID_PRINT_MODES, print_mode, id}, &record, 1, count);
}

TdffResult ResourceFile::GetIdSchema(int32_t id, TdffType& type, int32_t& count) {
    if (const std::optional<IdSchema> schema = FindIdSchema(id)) {
        type = schema->type;
        count = schema->count;
    }
    return TDFF_OK;
}

// Print modes

std::vector<int32_t> ResourceFile::ListVisibleModes(int64_t limit) const {
    std::vector<int32_t> visible;
    for (const int32_t print_mode : ListIds({ID_PRINT_MODE_AREA, ID_PRINT_MODES})) {
        if (std::ssize(visible) >= limit) break;
        Require(print_mode >= 0, TDFF_ERR_UNKNOWN);
        int32_t flags = 0;
        if (GetPmInt(print_mode, ID_MODE_FLAGS, flags) != TDFF_OK || (flags & m_ModeMask) != 0) {
            visible.push_back(print_mode);
        }
    }
    return visible;
}

TdffResult ResourceFile::GetPrintModeNumber(int32_t index, int32_t& number) {
    return Attempt([&] {
        const std::vector<int32_t> visible = ListVisibleModes(int64_t{index} + 1);
        Require(index >= 0 && index < std::ssize(visible), TDFF_ERR_PARAM);
        number = visible[index];
    });
}

int32_t ResourceFile::GetPrintModeCount() {
    int32_t entries = 0;
    if (m_Document.GetCount({ID_PRINT_MODE_AREA, ID_PRINT_MODES}, entries) != TDFF_OK) return -1;
    for (int32_t index = 0, number = 0; index < entries; ++index) {
        const TdffResult code = GetPrintModeNumber(index, number);
        if (code == TDFF_ERR_ALLOC_MEM) throw std::bad_alloc();
        if (code != TDFF_OK) return index;
    }
    return entries;
}

TdffResult ResourceFile::GetInfoIdList(ParamID* buffer, int32_t capacity, int32_t& count) const {
    return ReadElements({ID_PRINT_MODE_AREA, ID_INFO_ID_LIST}, buffer, capacity, count);
}

TdffResult ResourceFile::GetValueIdList(ParamID* buffer, int32_t capacity, int32_t& count) const {
    return ReadElements({ID_PRINT_MODE_AREA, ID_VALUE_ID_LIST}, buffer, capacity, count);
}

TdffResult ResourceFile::GetExtraIdList(ParamID* buffer, int32_t capacity, int32_t& count) const {
    return ReadElements({ID_PRINT_MODE_AREA, ID_EXTRA_ID_LIST}, buffer, capacity, count);
}

TdffResult ResourceFile::GetPmInt(int32_t print_mode, int32_t id, int32_t& value) const {
    if (print_mode < 0) return TDFF_ERR_NOTSUPPORT;
    if (m_ModeTables && m_ModeTables->print_mode == print_mode) return ReadInt({id}, value, m_ModeTables->own);
    return ReadInt({ID_PRINT_MODE_AREA, ID_PRINT_MODES, print_mode, id}, value);
}

TdffResult ResourceFile::GetGroupLink(int32_t print_mode, int32_t& group) const {
    return GetPmInt(print_mode, ID_GROUP_LINK, group);
}

TdffResult ResourceFile::GetThresholdLink(int32_t print_mode, int32_t& table) const {
    return GetPmInt(print_mode, ID_THRESHOLD_LINK, table);
}

TdffResult ResourceFile::GetSharedLink(int32_t print_mode, int32_t& group) const {
    return GetPmInt(print_mode, ID_SHARED_LINK, group);
}

std::optional<TableHandle> ResourceFile::LinkedTable(int32_t print_mode, int32_t link_id, int32_t tables_id) const {
    int32_t link = 0;
    Check(GetPmInt(print_mode, link_id, link));
    if (link <= 0) return std::nullopt;
    return RequireTable({ID_PRINT_MODE_AREA, tables_id, link});
}

const ResourceFile::ModeTables& ResourceFile::CachePrintModeTables(int32_t print_mode) {
    if (m_ModeTables && m_ModeTables->print_mode == print_mode) return *m_ModeTables;
    m_ModeTables.reset();
    Require(print_mode >= 0, TDFF_ERR_NOTSUPPORT);
    const ModeTables tables = {
        .print_mode = print_mode,
        .own = RequireTable({ID_PRINT_MODE_AREA, ID_PRINT_MODES, print_mode}),
        .group = LinkedTable(print_mode, ID_GROUP_LINK, ID_GROUPS),
        .shared = LinkedTable(print_mode, ID_SHARED_LINK, ID_SHARED_GROUPS),
    };
    // The threshold link only has to lead somewhere, and stored files may satisfy that with a shared group.
    if (Attempt([&] { LinkedTable(print_mode, ID_THRESHOLD_LINK, ID_THRESHOLD_TABLES); }) != TDFF_OK) {
        LinkedTable(print_mode, ID_THRESHOLD_LINK, ID_SHARED_GROUPS);
    }
    return m_ModeTables.emplace(tables);
}

TdffResult ResourceFile::GetPmValue(int32_t print_mode, ParamID id, TdffType& type, int32_t& count, void* buffer,
                                    int32_t capacity) {
    return Attempt([&] {
        const ModeTables& tables = CachePrintModeTables(print_mode);
        for (const std::optional<TableHandle> table : {std::optional(tables.own), tables.group, tables.shared}) {
            if (!table) return TDFF_ERR_UNKNOWN;
            const TdffResult code = m_Document.GetValue({id}, type, count, buffer, capacity, *table);
            if (code != TDFF_ERR_NOTSUPPORT) return code;
        }
        return TDFF_ERR_NOTSUPPORT;
    });
}

TdffResult ResourceFile::GetGroupValue(int32_t group, ParamID id, TdffType& type, int32_t& count, void* buffer,
                                       int32_t capacity) const {
    return GetValue({ID_PRINT_MODE_AREA, ID_GROUPS, group, id}, type, count, buffer, capacity);
}

TdffResult ResourceFile::GetSharedValue(int32_t group, ParamID id, TdffType& type, int32_t& count, void* buffer,
                                        int32_t capacity) const {
    return GetValue({ID_PRINT_MODE_AREA, ID_SHARED_GROUPS, group, id}, type, count, buffer, capacity);
}

TdffResult ResourceFile::GetColorReproductionList(int32_t print_mode, int32_t* buffer, int32_t capacity,
                                                  int32_t& count) const {
    int32_t group = 0;
    if (const TdffResult code = GetGroupLink(print_mode, group)) return code;
    return ReadElements({ID_PRINT_MODE_AREA, ID_GROUPS, group, PARAM_COLOR_REPRODUCTIONS}, buffer, capacity, count);
}

TdffResult ResourceFile::LookupThreshold(int32_t print_mode, ParamID id, int32_t value, int32_t& result) const {
    return Attempt([&] {
        int32_t link = 0;
        Check(GetThresholdLink(print_mode, link));
        Require(link >= 0, TDFF_ERR_NOTSUPPORT);
        const TableHandle table = RequireTable({ID_PRINT_MODE_AREA, ID_THRESHOLD_TABLES, link, id});
        int32_t entries = 0;
        Check(m_Document.GetCount({}, entries, table));

        TdffResult code = TDFF_OK;
        for (int32_t key = 1; key <= entries; ++key) {
            std::array<int32_t, 2> pair{};
            int32_t count = 0;
            code = ReadElements({key}, pair.data(), pair.size(), count, table);
            const auto [limit, entry_result] = pair;
            if (code != TDFF_OK || count != std::ssize(pair) || limit > value) continue;
            result = entry_result;
            break;
        }
        return code;
    });
}

// Rules

TdffResult ResourceFile::GetRuleGroupCount(int32_t& count) const {
    count = 0;
    const TdffResult code = m_Document.GetCount({ID_RULES}, count);
    return code == TDFF_ERR_NOTSUPPORT && m_Document.HasMagic() ? TDFF_OK : code;
}

TdffResult ResourceFile::GetRuleGroupId(int32_t index, int32_t& group_id) const {
    return GetEntryId({ID_RULES}, index, group_id);
}

TdffResult ResourceFile::GetRuleCount(int32_t group_id, int32_t& count) const {
    return m_Document.GetCount({ID_RULES, group_id}, count);
}

TdffResult ResourceFile::GetRuleId(int32_t group_id, int32_t index, int32_t& rule_id) const {
    return GetEntryId({ID_RULES, group_id}, index, rule_id);
}

PmiRule ResourceFile::ReadRule(int32_t group_id, int32_t rule_id, ReadBudget& budget) const {
    const auto read_terms = [&](int32_t list_id) {
        std::vector<PmiRule::Term> terms;
        for (const TdffValueBuffer& value : ReadTable({ID_RULES, group_id, rule_id, list_id}, budget)) {
            terms.push_back({value.id, value.Ints()});
        }
        return terms;
    };
    PmiRule rule;
    rule.conditions = read_terms(ID_RULE_CONDITIONS);
    rule.settings = read_terms(ID_RULE_SETTINGS);
    return rule;
}

TdffResult ResourceFile::GetRule(int32_t group_index, int32_t rule_index, PmiRule& rule) const {
    rule = {};
    return Attempt([&] {
        int32_t group_id = 0;
        int32_t rule_id = 0;
        Check(GetRuleGroupId(group_index, group_id));
        Check(GetRuleId(group_id, rule_index, rule_id));
        ReadBudget budget = FullBudget();
        rule = ReadRule(group_id, rule_id, budget);
    });
}

std::optional<std::string> BuildPrintModeContainerPath(std::string_view directory) {
    if (directory.find_first_of(platform::PATH_SEPARATORS) == std::string_view::npos) return std::nullopt;
    std::string path(directory);
    if (!platform::IsPathSeparator(path.back())) path += platform::PATH_SEPARATOR;
    return path.append("kvmc_pmi").append(".tdf");
}

}  // namespace kova::tdff
