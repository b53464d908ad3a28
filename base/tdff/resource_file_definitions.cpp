// The part of ResourceFile that reads and writes parameter definitions and their overrides.

#include <string>

#include "base/tdff/resource_file.h"

namespace kova::tdff {
namespace {

constexpr size_t MAX_NAME_LENGTH = 128;

// Stores the fields of one definition. Every number is stored as its unsigned 32-bit pattern.
class FieldWriter {
public:
    FieldWriter(TdffDocument& document, IdPath table) : m_Document(document), m_Path(table.begin(), table.end()) {
        m_Path.emplace_back();
    }

    void Put(int32_t id, TdffType type, int32_t count, const void* data) {
        m_Path.back() = id;
        Check(m_Document.SetValue(std::span<const int32_t>(m_Path), type, count, data));
    }

    void PutInt(int32_t id, int32_t value) { Put(id, TdffType::UInt32, 1, &value); }

    // An empty array must still replace what an earlier definition left, which a null pointer would not do.
    void PutWords(int32_t id, int32_t count, const void* words) {
        Put(id, TdffType::UInt32, count, count == 0 ? &count : words);
    }

    void PutValueCheck(const auto& record) {
        PutInt(ID_VALUE_CHECK_MODE, record.value_check_mode);
        PutWords(ID_VALUE_RANGES, 2 * record.range_num, record.p_ranges);
        PutWords(ID_VALUE_LIST, record.list_num, record.p_list);
    }

    void PutCountCheck(const auto& record) {
        PutInt(ID_COUNT_CHECK_MODE, record.count_check_mode);
        PutWords(ID_COUNT_RANGES, 2 * record.count_range_num, record.p_count_ranges);
        PutInt(ID_EMPTY_ALLOWED, record.empty_allowed);
    }

    void PutName(const char* name) {
        const std::string text(std::string_view(name ? name : "").substr(0, MAX_NAME_LENGTH));
        Put(ID_PARAM_NAME, TdffType::Text, static_cast<int32_t>(text.size()) + 1, text.c_str());
    }

private:
    TdffDocument& m_Document;
    std::vector<int32_t> m_Path;
};

}  // namespace

std::vector<StoredDefinition> ResourceFile::ReadDefinitions(IdPath table) const {
    const TableHandle handle = RequireTable(table);
    ReadBudget budget = FullBudget();
    std::vector<StoredDefinition> definitions;
    for (const ParamID id : ListIds(table)) {
        // By position where the document can, so that a repeated ParamID yields each of its entries.
        TdffValueList fields;
        const TdffResult code = m_Document.GetValuesAt(static_cast<int32_t>(definitions.size()), fields, handle);
        if (code == TDFF_ERR_NOTSUPPORT) {
            fields = ReadTable({id}, budget, handle);
        } else {
            Check(code);
            Spend(budget, fields);
        }
        definitions.push_back({id, std::move(fields)});
    }
    return definitions;
}

TdffResult ResourceFile::GetParamIdList(ParamID* buffer, int32_t capacity, int32_t& count) const {
    return CopyIds({ID_DEFINITION_AREA, ID_DEFINITIONS}, buffer, capacity, count);
}

TdffResult ResourceFile::GetPmParamIdList(int32_t print_mode, ParamID* buffer, int32_t capacity, int32_t& count) const {
    return CopyIds({ID_DEFINITION_AREA, ID_OVERRIDES, print_mode}, buffer, capacity, count);
}

TdffResult ResourceFile::EnumParamIDInfo(ParamIDInfo* block, int32_t& count, int32_t& size) {
    return Attempt([&] {
        const auto definitions = ReadDefinitions({ID_DEFINITION_AREA, ID_DEFINITIONS});
        count = static_cast<int32_t>(definitions.size());
        WriteFlatRecords(definitions, FlatForm::Direct, block, size);
    });
}

TdffResult ResourceFile::EnumPmParamIDInfo(int32_t print_mode, PmParamIDInfo* block, int32_t& count, int32_t& size) {
    return Attempt([&] {
        const auto overrides = ReadDefinitions({ID_DEFINITION_AREA, ID_OVERRIDES, print_mode});
        count = static_cast<int32_t>(overrides.size());
        WriteFlatRecords(overrides, FlatForm::Direct, block, size);
    });
}

TdffResult ResourceFile::GetParamIDInfo(ParamID id, ParamIDInfo* block, int32_t& size) {
    return Attempt([&] {
        ReadBudget budget = FullBudget();
        const StoredDefinition definition = {id, ReadTable({ID_DEFINITION_AREA, ID_DEFINITIONS, id}, budget)};
        WriteFlatRecords({&definition, 1}, FlatForm::Direct, block, size);
    });
}

TdffResult ResourceFile::GetPmParamIDInfo(int32_t print_mode, ParamID id, PmParamIDInfo* block, int32_t& size) {
    return Attempt([&] {
        ReadBudget budget = FullBudget();
        const StoredDefinition changes = {id, ReadTable({ID_DEFINITION_AREA, ID_OVERRIDES, print_mode, id}, budget)};
        WriteFlatRecords({&changes, 1}, FlatForm::Direct, block, size);
    });
}

TdffResult ResourceFile::PutParamIDInfo(ParamID id, std::span<const ParamIDInfo> records, TdffType default_type) {
    return Attempt([&] {
        FieldWriter out(m_Document, {ID_DEFINITION_AREA, ID_DEFINITIONS, id});
        for (const ParamIDInfo& record : records) {
            out.PutInt(ID_PARAM_TYPE, static_cast<int32_t>(record.type));
            out.PutInt(ID_PARAM_ACCESS, record.access);
            out.PutValueCheck(record);
            out.PutCountCheck(record);
            out.PutName(record.p_name);
            out.Put(ID_DEFAULT, default_type, record.default_num, record.p_default);
            out.PutInt(ID_PUBLIC_ID, record.public_id);
        }
    });
}

TdffResult ResourceFile::PutPmParamIDInfo(int32_t print_mode, ParamID id, std::span<const PmParamIDInfo> records,
                                          TdffType default_type) {
    return Attempt([&] {
        FieldWriter out(m_Document, {ID_DEFINITION_AREA, ID_OVERRIDES, print_mode, id});
        for (const PmParamIDInfo& record : records) {
            if (record.has_value_check) out.PutValueCheck(record);
            if (record.has_count_check) out.PutCountCheck(record);
            if (record.has_default) out.Put(ID_DEFAULT, default_type, record.default_num, record.p_default);
        }
    });
}

}  // namespace kova::tdff
