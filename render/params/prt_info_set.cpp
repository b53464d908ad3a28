// Reading and writing parameters, and what writing some of them sets off.
#include "render/params/prt_info_set.h"

#include <cstring>

#include "base/util/byte_order.h"
#include "base/util/calibration_check.h"
#include "render/params/caller_buffer.h"
#include "render/params/ink_amounts.h"
#include "render/params/pmi_container_pair.h"

namespace kova::render {
namespace {

// What a parameter with a meaning here must be defined as, for that meaning to apply.
bool HoldsInts(ParamIDTable& table, ParamID id) {
    const ParamEntry* entry = table.Find(id);
    return entry && entry->ElementSize() != 1;
}

// A copy, since the values may be unaligned or about to be replaced.
std::vector<int32_t> CopyInts(const void* data, int32_t count) {
    std::vector<int32_t> values(data ? static_cast<size_t>(count) : 0);
    MemCopy(values.data(), data, values.size() * sizeof(int32_t));
    return values;
}

// A correction record may come wrapped in a second header: 20 x 20 y 01, where x counts the two bytes that y does not.
// Its test reads those five bytes.
constexpr size_t OUTER_HEADER_SIZE = 5;
bool HasOuterHeader(std::span<const uint8_t> bytes) {
    return bytes.size() > OUTER_HEADER_SIZE && bytes[0] == 0x20 && bytes[2] == 0x20 && bytes[4] == 0x01 &&
           bytes[1] - bytes[3] == 2;
}

// The bytes that go with the outer header: none without one.
int32_t OuterHeaderBytes(const void* data, int32_t count) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    return bytes && count > 0 && HasOuterHeader({bytes, static_cast<size_t>(count)}) ? 2 : 0;
}

}  // namespace

bool HasUnusedSlots(ParamID id) {
    return id == PARAM_SRC_INKSET_ALL || id == PARAM_SRC_INKSET_COLOR || id == KVIDS32_PRT_INKSET_ALL ||
           id == PARAM_INKSET_COLOR;
}

std::optional<int32_t> CPRTInfoSet::Int(ParamID id) const {
    const auto values = Ints(id);
    return values.empty() ? std::nullopt : std::optional(values.front());
}

std::span<int32_t> CPRTInfoSet::Ints(ParamID id) const {
    ParamEntry* entry = m_Table.Find(id);
    return entry ? entry->Ints() : std::span<int32_t>();
}

std::span<uint8_t> CPRTInfoSet::Bytes(ParamID id) const {
    ParamEntry* entry = m_Table.Find(id);
    return entry ? entry->Bytes() : std::span<uint8_t>();
}

const char* CPRTInfoSet::Text(ParamID id) const {
    const auto bytes = Bytes(id);
    if (bytes.empty() || !std::memchr(bytes.data(), '\0', bytes.size())) return nullptr;
    return reinterpret_cast<const char*>(bytes.data());
}

KovaErrorCode CPRTInfoSet::GetInkSet(ParamID id, InkList& inks, Caller caller) const {
    inks = {};
    ParamEntry* entry = m_Table.Find(id);
    if (!entry || !entry->MayRead(caller)) return KOVA_ERR_PARAM_OUTRANGE;
    if (!inks.Append(entry->Ints())) return KOVA_ERR_BUFFER;
    if (HasUnusedSlots(id)) inks = inks.WithoutUnusedSlots();
    return KOVA_OK;
}

KovaErrorCode CPRTInfoSet::GetValue(ParamID id, void* buffer, int32_t* count, Caller caller) const {
    if (!HasUnusedSlots(id) || !HoldsInts(m_Table, id) || !count || *count < 0)
        return m_Table.GetValue(id, buffer, count, caller);
    InkList inks;
    if (const KovaErrorCode code = GetInkSet(id, inks, caller)) return code;
    return FillBuffer(inks, buffer, *count);
}

KovaErrorCode CPRTInfoSet::SetInts(ParamID id, std::span<const int32_t> values) {
    return SetValue(id, values.data(), static_cast<int32_t>(values.size()));
}

KovaErrorCode CPRTInfoSet::SetBytes(ParamID id, std::span<const uint8_t> bytes) {
    const ParamEntry* entry = m_Table.Find(id);
    if (entry && entry->ElementSize() > 1) return KOVA_ERR_PARAM_OUTRANGE;
    return SetValue(id, bytes.data(), static_cast<int32_t>(bytes.size()));
}

KovaErrorCode CPRTInfoSet::SetText(ParamID id, const char* text) {
    return SetBytes(id, {reinterpret_cast<const uint8_t*>(text), std::strlen(text) + 1});
}

KovaErrorCode CPRTInfoSet::SetValue(ParamID id, const void* data, int32_t count, Caller caller) {
    m_Message.Clear();
    if (HoldsInts(m_Table, id)) {
        if (id == PARAM_RESET) return Reset(data, count, caller);
        if (id == PARAM_PRINT_MODE) return SetPrintMode(data, count, caller);
        if (id == KVIDS32_J_INKAMOUNT_CALC_MODE) return SetInkAmountMode(data, count, caller);
        if (IsInkAmountParameter(id)) return SetInkAmounts(id, data, count, caller);
    }
    if (id == PARAM_RESOURCE_DIRECTORY) return SetResourceDirectory(data, count, caller);
    if (id == PARAM_HT_PRINTER_ID) return SetPrinterId(data, count, caller);

    if (const KovaErrorCode code = m_Table.Set(id, data, count, caller)) return code;
    return id == PARAM_CALIBRATION_RESOURCE || id == PARAM_MEDIA_PROFILE ? CheckCalibration(id) : KOVA_OK;
}

void CPRTInfoSet::NoteValuesRead(ParamID id, const void* data, int32_t count, Caller caller, HostReads& reads) const {
    // The printer id is checked without its outer header.
    if (id == PARAM_HT_PRINTER_ID) {
        if (const int32_t skipped = OuterHeaderBytes(data, count)) {
            reads.Note(data, OUTER_HEADER_SIZE);
            data = static_cast<const uint8_t*>(data) + skipped;
            count -= skipped;
        }
    }
    if (m_Table.CheckValue(id, data, count, caller, &reads) != KOVA_OK || !data) return;
    // Past its checks a write reads the whole value: a text to its end, as the log does.
    reads.Note(data, static_cast<size_t>(count) * m_Table.Find(id)->ElementSize());
}

KovaErrorCode CPRTInfoSet::ResetToDefault(ParamID id, Caller caller) {
    if (const KovaErrorCode code = m_Table.ResetToDefault(id, caller)) return code;
    if (id == PARAM_PRINT_MODE && Int(id)) return SelectPrintMode(*Int(id));
    return id == PARAM_RESOURCE_DIRECTORY ? LoadResourceDirectory(Text(id)) : KOVA_OK;
}

// The value is never stored, but a definition, when there is one, holds it to its access and checks like any other.
KovaErrorCode CPRTInfoSet::Reset(const void* data, int32_t count, Caller caller) {
    if (!data || count == 0) return KOVA_ERR_PARAM_NOT_SUPPORT;
    if (count != 1) return KOVA_ERR_PARAM_OUTRANGE;
    const ParamEntry* entry = m_Table.Find(PARAM_RESET);
    if (entry && entry->ElementSize() != 0) {
        if (const KovaErrorCode code = m_Table.CheckValue(PARAM_RESET, data, count, caller)) return code;
    }
    return Load<int32_t>(data, NATIVE_BYTE_ORDER) != 0 ? Rebuild({}) : KOVA_OK;
}

KovaErrorCode CPRTInfoSet::SetPrintMode(const void* data, int32_t count, Caller caller) {
    if (!data || count == 0) return KOVA_ERR_PARAM_NOT_SUPPORT;
    if (const KovaErrorCode code = m_Table.CheckValue(PARAM_PRINT_MODE, data, count, caller)) return code;
    if (const KovaErrorCode code = SelectPrintMode(Load<int32_t>(data, NATIVE_BYTE_ORDER))) return code;
    return m_Table.Set(PARAM_PRINT_MODE, data, count, caller);
}

KovaErrorCode CPRTInfoSet::SetInkAmountMode(const void* data, int32_t count, Caller caller) {
    if (const KovaErrorCode code = m_Table.Set(PARAM_DOT_COUNT_MODE, data, count)) return code;
    const KovaErrorCode code = m_Table.Set(KVIDS32_J_INKAMOUNT_CALC_MODE, data, count, caller);
    if (code != KOVA_OK) SetInt(PARAM_DOT_COUNT_MODE, KOVA_DOT_COUNT_OFF);
    return code;
}

KovaErrorCode CPRTInfoSet::SetInkAmounts(ParamID id, const void* data, int32_t count, Caller caller) {
    const bool summary = id != PARAM_INK_AMOUNTS && id != PARAM_INK_PERCENT;
    if (summary && (!data || count == 0)) return KOVA_ERR_PARAM_NOT_SUPPORT;
    if (const KovaErrorCode code = m_Table.CheckValue(id, data, count, caller)) return code;
    return SetInkAmountParameter(*this, id, CopyInts(data, count));
}

KovaErrorCode CPRTInfoSet::SetPrinterId(const void* data, int32_t count, Caller caller) {
    const int32_t skipped = OuterHeaderBytes(data, count);
    return m_Table.Set(PARAM_HT_PRINTER_ID, static_cast<const uint8_t*>(data) + skipped, count - skipped, caller);
}

KovaErrorCode CPRTInfoSet::SetResourceDirectory(const void* data, int32_t count, Caller caller) {
    const bool given = data && count > 0;
    if (given && !std::memchr(data, '\0', static_cast<size_t>(count))) return KOVA_ERR_PARAM_OUTRANGE;
    if (const KovaErrorCode code = m_Table.CheckValue(PARAM_RESOURCE_DIRECTORY, data, count, caller)) return code;
    if (const KovaErrorCode code = LoadResourceDirectory(given ? static_cast<const char*>(data) : nullptr)) return code;
    return m_Table.Set(PARAM_RESOURCE_DIRECTORY, data, count, caller);
}

KovaErrorCode CPRTInfoSet::LoadResourceDirectory(const char* directory) {
    KovaErrorCode loaded = KOVA_OK;
    if (directory) {
        const auto path = tdff::BuildPrintModeContainerPath(directory);
        if (!path) return KOVA_ERR_FILE_OPEN;
        loaded = m_Containers.LoadSecond(path->c_str());
    } else {
        m_Containers.DropSecond();
    }
    const KovaErrorCode counted = SetInt(PARAM_PRINT_MODE_COUNT, m_Containers.GetPrintModeCount());
    return loaded ? loaded : counted;
}

// A resource and a profile that do not belong together are no error: calibration is then left out.
KovaErrorCode CPRTInfoSet::CheckCalibration(ParamID just_set) {
    SetInt(PARAM_CALIBRATION_CHECKED, 0);
    const auto resource = Bytes(PARAM_CALIBRATION_RESOURCE);
    const auto profile = Bytes(PARAM_MEDIA_PROFILE);
    const auto data_types = Ints(PARAM_SUPPORTED_DATA_TYPES);
    const bool takes_cmyk = Contains(data_types, KOVA_DATA_CMYK) || Contains(data_types, KOVA_DATA_CMYK_16);
    const bool takes_rgb = Contains(data_types, KOVA_DATA_RGB) || Contains(data_types, KOVA_DATA_RGB_16);

    CalibrationCheck check;
    const auto refuse = [&] {
        m_Message.Assign(check.TakeMessage());
        return KOVA_ERR_PARAM_OUTRANGE;
    };
    check.SetResource(resource);
    const bool resource_good = check.IsValidResource();
    if (just_set == PARAM_CALIBRATION_RESOURCE && !resource.empty() && !resource_good) return refuse();
    const bool profile_good = check.CheckMediaProfile(profile, takes_cmyk, takes_rgb);
    if (just_set == PARAM_MEDIA_PROFILE && !profile.empty() && !profile_good) return refuse();
    if (!resource_good || !profile_good) return KOVA_OK;

    SetInt(PARAM_CALIBRATION_CHECKED, check.MatchProfile(profile));
    m_Message.Assign(check.TakeMessage());
    return KOVA_OK;
}

int32_t KOVA_CALL ParamStoreGetValue(void* context, ParamID id, void** pp_value, int32_t* p_element_size,
                                     ParamType* p_type) {
    if (!context) return 0;
    return ParamTableGetValue(&static_cast<CPRTInfoSet*>(context)->Table(), id, pp_value, p_element_size, p_type);
}

}  // namespace kova::render
