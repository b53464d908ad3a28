#include "render/params/param_id_table.h"

#include <string>

#include "base/util/kova_exception.h"
#include "base/util/log_core.h"
#include "render/params/caller_buffer.h"

namespace kova::render {
namespace {

constexpr size_t GROUP_SIZES[] = {0, 54, 19, 61, 55, 26, 99, 25, 11, 52};

// The column at which the type follows a name.
constexpr int NAME_COLUMN_WIDTH = 40;

void DumpName(const std::string& name, FileObject& file) {
    const int padding = NAME_COLUMN_WIDTH - static_cast<int>(name.size());
    LogCore::WriteFormat(file, 0, "%s%*s", name.c_str(), padding < 0 ? 1 : padding, "");
}

void DumpValue(ParamEntry& entry, FileObject& file) {
    switch (entry.Definition().type) {
        case ParamType::Sint32:
            LogCore::WriteText("[SINT32  ] ", file);
            return DumpInts(entry.Ints().data(), entry.Count(), file);
        case ParamType::Bool:
            return LogCore::WriteFormat(file, 0, "[BOOL    ] %s", entry.Ints().front() == 1 ? "KV_TRUE" : "KV_FALSE");
        case ParamType::Text: {
            const std::string_view text(reinterpret_cast<const char*>(entry.Bytes().data()), entry.Bytes().size());
            LogCore::WriteText("[STR*    ] ", file);
            return LogCore::WriteText(text.substr(0, text.find('\0')), file);
        }
        case ParamType::Uint08Array:
            LogCore::WriteText("[UINT08* ] ", file);
            return DumpBytes(entry.Count() > 0 ? entry.Bytes().data() : nullptr, entry.Count(), file);
        default:
            LogCore::WriteText("[SINT32* ] ", file);
            return DumpInts(entry.Count() > 0 ? entry.Ints().data() : nullptr, entry.Count(), file);
    }
}

}  // namespace

KovaErrorCode ParamIDTable::SetupParamIDTable() {
    static_assert(std::size(GROUP_SIZES) == GROUP_SLOTS);
    return CatchErrors([&] {
        decltype(m_Groups) groups;
        for (size_t slot = 0; slot < GROUP_SLOTS; ++slot) groups[slot].resize(GROUP_SIZES[slot]);
        m_Groups.swap(groups);
        return KOVA_OK;
    });
}

ParamEntry* ParamIDTable::Find(ParamID id) {
    if (id < 0 || id >= PARAM_ID_END) return nullptr;
    auto& group = m_Groups[static_cast<size_t>(id >> 8)];
    const auto index = static_cast<size_t>(id & 0xFF);
    return index < group.size() ? &group[index] : nullptr;
}

KovaErrorCode ParamIDTable::Set(ParamID id, const void* data, int32_t count, Caller caller) {
    ParamEntry* entry = Find(id);
    return entry && entry->MayWrite(caller) ? entry->Set(data, count) : KOVA_ERR_PARAM_OUTRANGE;
}

KovaErrorCode ParamIDTable::CheckValue(ParamID id, const void* data, int32_t count, Caller caller, HostReads* reads) {
    const ParamEntry* entry = Find(id);
    return entry && entry->MayWrite(caller) ? entry->Check(data, count, reads) : KOVA_ERR_PARAM_OUTRANGE;
}

KovaErrorCode ParamIDTable::ResetToDefault(ParamID id, Caller caller) {
    ParamEntry* entry = Find(id);
    return entry && entry->MayWrite(caller) ? entry->ResetToDefault() : KOVA_ERR_PARAM_OUTRANGE;
}

KovaErrorCode ParamIDTable::GetValue(ParamID id, void* buffer, int32_t* count, Caller caller) {
    if (!count) return KOVA_ERR_PARAM_NOT_SUPPORT;
    ParamEntry* entry = Find(id);
    if (*count < 0 || !entry || !entry->MayRead(caller)) return KOVA_ERR_PARAM_OUTRANGE;
    return FillBuffer(entry->Block(), entry->Count(), buffer, *count);
}

void ParamIDTable::Dump(FileObject& file, bool with_names) {
    LogCore::WriteText("[ParamID]\n", file);
    for (auto& group : m_Groups) {
        for (ParamEntry& entry : group) {
            const ParamDefinition& definition = entry.Definition();
            if (definition.id == 0) continue;
            LogCore::WriteFormat(file, 0, "%4x ", static_cast<unsigned>(definition.id));
            if (with_names) DumpName(definition.name, file);
            if (entry.ElementSize() == 0) return;
            DumpValue(entry, file);
            LogCore::WriteNewline(file);
        }
    }
}

int32_t KOVA_CALL ParamTableGetValue(void* context, ParamID id, void** pp_value, int32_t* p_element_size,
                                     ParamType* p_type) {
    if (!context || !pp_value || !p_element_size || !p_type) return 0;
    *pp_value = nullptr;
    *p_element_size = 0;
    *p_type = ParamType::Undefined;
    ParamEntry* entry = static_cast<ParamIDTable*>(context)->Find(id);
    if (!entry) return 0;

    *p_type = entry->Definition().type;
    // A BOOL is stored as an int32_t, of which commands carry one byte.
    *p_element_size = *p_type == ParamType::Bool ? 1 : static_cast<int32_t>(entry->ElementSize());
    if (entry->Count() > 0) *pp_value = entry->Block().data();
    return entry->Count();
}

int32_t KOVA_CALL ParamTableSetValue(void* context, ParamID id, const void* p_data, int32_t count) {
    if (!context) return 0;
    const auto set = [&] { return static_cast<ParamIDTable*>(context)->Set(id, p_data, count); };
    return CatchErrors(set) == KOVA_OK ? count : 0;
}

}  // namespace kova::render
