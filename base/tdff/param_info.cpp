#include "base/tdff/param_info.h"

#include <algorithm>
#include <optional>

#include "base/tdff/resource_ids.h"
#include "base/util/arithmetic.h"
#include "base/util/memory.h"

namespace kova::tdff {
namespace {

constexpr int64_t WORD_SIZE = sizeof(int32_t);

// The part of the block behind the heads. Without a block it only measures.
class DataArea {
public:
    DataArea(void* block, int64_t heads_size) : m_Block(static_cast<uint8_t*>(block)), m_End(heads_size) {}

    template <typename T>
    const T* Append(std::span<const uint8_t> bytes, size_t zeros = 0) {
        if (bytes.size() + zeros == 0) return nullptr;
        const int64_t start = RoundUp(m_End, WORD_SIZE);
        m_End = start + static_cast<int64_t>(bytes.size() + zeros);
        if (!m_Block) return nullptr;
        MemCopy(m_Block + start, bytes.data(), bytes.size());
        MemZero(m_Block + start + bytes.size(), zeros);
        return reinterpret_cast<const T*>(m_Block + start);
    }

    int64_t End() const { return m_End; }

private:
    uint8_t* m_Block;
    int64_t m_End;
};

// Reads the fields of one definition into a head and the data area.
class FieldReader {
public:
    FieldReader(const TdffValueList& fields, FlatForm form, DataArea& data)
        : m_Fields(fields), m_Direct(form == FlatForm::Direct), m_Data(data) {}

    void Fill(ParamIDInfo& head) {
        head.public_id = Int(ID_PUBLIC_ID).value_or(NO_PUBLIC_ID);
        head.type = static_cast<ParamType>(RequiredInt(ID_PARAM_TYPE));
        head.access = RequiredInt(ID_PARAM_ACCESS);
        head.value_check_mode = RequiredInt(ID_VALUE_CHECK_MODE);
        ReadValueCheck(head);
        const bool is_array = static_cast<int32_t>(head.type) < 0;
        ReadCountCheck(head, is_array);
        head.p_name = Name();
        ReadDefault(head);
    }

    void Fill(PmParamIDInfo& head) {
        const std::optional<int32_t> value_check_mode = Int(ID_VALUE_CHECK_MODE);
        head.value_check_mode = value_check_mode.value_or(0);
        if (value_check_mode || !m_Direct) ReadValueCheck(head);
        ReadCountCheck(head, false);
        ReadDefault(head);
        head.has_value_check = head.value_check_mode != 0;
        head.has_count_check = head.count_check_mode != 0;
        head.has_default = head.default_num > 0;
    }

private:
    std::span<const uint8_t> Words(int32_t id) const {
        const TdffValueBuffer* field = FindById(m_Fields, id);
        if (!field || field->count == 0) return {};
        Require(GetTdffTypeSize(field->type) == WORD_SIZE, TDFF_ERR_PARAM);
        return field->data;
    }

    std::optional<int32_t> Int(int32_t id) const {
        const auto words = Words(id);
        if (words.empty()) return std::nullopt;
        int32_t value = 0;
        MemCopy(&value, words.data(), sizeof value);
        return value;
    }

    int32_t RequiredInt(int32_t id) const {
        Require(!m_Direct || FindById(m_Fields, id), TDFF_ERR_NOTSUPPORT);
        return Int(id).value_or(0);
    }

    template <typename T>
    const T* Array(int32_t id, int32_t& count) {
        const auto words = Words(id);
        Require(!m_Direct || words.size() % sizeof(T) == 0, TDFF_ERR_FILE);
        count = static_cast<int32_t>(words.size() / sizeof(T));
        return m_Data.Append<T>(words.first(count * sizeof(T)));
    }

    const char* Name() {
        const TdffValueBuffer* field = FindById(m_Fields, ID_PARAM_NAME);
        if (field) return m_Data.Append<char>(std::span(field->data).first(field->Text().size()), 1);
        return m_Direct ? m_Data.Append<char>({}, 1) : nullptr;
    }

    void ReadValueCheck(auto& head) {
        head.p_ranges = Array<ParamRange>(ID_VALUE_RANGES, head.range_num);
        head.p_list = Array<int32_t>(ID_VALUE_LIST, head.list_num);
    }

    void ReadCountCheck(auto& head, bool empty_allowed_without_check) {
        const std::optional<int32_t> mode = Int(ID_COUNT_CHECK_MODE);
        head.count_check_mode = mode.value_or(0);
        if (mode || !m_Direct) head.p_count_ranges = Array<ParamRange>(ID_COUNT_RANGES, head.count_range_num);
        head.empty_allowed = mode ? Int(ID_EMPTY_ALLOWED).value_or(0) : empty_allowed_without_check;
    }

    void ReadDefault(auto& head) {
        const TdffValueBuffer* field = FindById(m_Fields, ID_DEFAULT);
        if (!field) return;
        head.default_num = field->count;
        head.p_default = m_Data.Append<uint8_t>(field->data);
    }

    const TdffValueList& m_Fields;
    bool m_Direct;
    DataArea& m_Data;
};

// Returns the size used.
template <typename Head>
int64_t LayOut(std::span<const StoredDefinition> definitions, FlatForm form, Head* block) {
    DataArea data(block, int64_t{sizeof(Head)} * std::ssize(definitions));
    for (size_t i = 0; i < definitions.size(); ++i) {
        Head head{.id = definitions[i].id};
        FieldReader(definitions[i].fields, form, data).Fill(head);
        if (block) block[i] = head;
    }
    return data.End();
}

int64_t StoredSize(std::span<const StoredDefinition> definitions, int64_t head_size) {
    int64_t size = 0;
    for (const StoredDefinition& definition : definitions) {
        size += head_size;
        for (const TdffValueBuffer& field : definition.fields) size += field.GetByteSize();
    }
    return size;
}

}  // namespace

template <typename Head>
void WriteFlatRecords(std::span<const StoredDefinition> definitions, FlatForm form, Head* block, int32_t& size) {
    int64_t needed = LayOut<Head>(definitions, form, nullptr);
    if (form == FlatForm::Cached) needed = std::max(needed, StoredSize(definitions, sizeof(Head)));
    Require(needed <= INT32_MAX, TDFF_ERR_ALLOC_MEM);
    const bool fits = block && size >= needed;
    size = static_cast<int32_t>(needed);
    Require(fits, TDFF_ERR_INSUFFICENT_BUFFER);
    LayOut(definitions, form, block);
}

template void WriteFlatRecords(std::span<const StoredDefinition>, FlatForm, ParamIDInfo*, int32_t&);
template void WriteFlatRecords(std::span<const StoredDefinition>, FlatForm, PmParamIDInfo*, int32_t&);

}  // namespace kova::tdff
