// Building the parameters from the print-mode container, and selecting a print mode.
#include <algorithm>

#include "render/params/pmi_container_pair.h"
#include "render/params/prt_info_set.h"

namespace kova::render {
namespace {

// Builds the parameter table from the container's definitions, lays the INI file's values over
// their defaults, then puts a print mode's overrides and values on top. Rebuild() keeps that
// order, because each later step looks up entries and writes over what the earlier ones stored. A
// step that fails returns at once and keeps what it had already written. SelectPrintMode() can
// also run alone on a table already built, and then tries to bring the previous mode back if the
// new mode's values are refused.
constexpr size_t NAME_LENGTH_MAX = 49;

// Parameters whose public number need not be given in the container: runs of consecutive numbers.
struct PublicIdRun {
    // Both ends belong to the run.
    ParamID first;
    ParamID last;
    int32_t first_public_id;
};

// An id in a gap, such as 260 or 783, has no built-in number. The ids 1536 to 1557 take 600 to
// 621, so the single id 1570 carries on with 622.
constexpr PublicIdRun BUILT_IN_PUBLIC_IDS[] = {
    {256, 259, 100},   {512, 520, 200},   {768, 782, 300},   {796, 796, 322},   {1024, 1043, 400},
    {1280, 1291, 500}, {1536, 1557, 600}, {1570, 1570, 622}, {1792, 1809, 700}, {2048, 2058, 800},
};

int32_t BuiltInPublicId(ParamID id) {
    for (const PublicIdRun& run : BUILT_IN_PUBLIC_IDS) {
        // Id 1040 lies in the run from 1024, so it gets 400 + (1040 - 1024) = 416.
        if (run.first <= id && id <= run.last) return run.first_public_id + (id - run.first);
    }
    return NO_PUBLIC_ID;
}

// Definitions and overrides name their checks and their default alike.
template <typename Head>
ValueCheck ValueCheckOf(const Head& head) {
    // A null pointer with a count of zero gives an empty range.
    return {static_cast<ValueCheck::Mode>(head.value_check_mode),
            {head.p_ranges, head.p_ranges + head.range_num},
            {head.p_list, head.p_list + head.list_num}};
}

template <typename Head>
CountCheck CountCheckOf(const Head& head) {
    return {static_cast<CountCheck::Mode>(head.count_check_mode),
            {head.p_count_ranges, head.p_count_ranges + head.count_range_num},
            head.empty_allowed != 0};
}

// A public number given in the container wins over the built-in runs. A missing name becomes an
// empty one, and a longer name is cut to its first 49 bytes.
ParamDefinition DefinitionOf(const tdff::ParamIDInfo& head) {
    return {
        .id = head.id,
        .public_id = head.public_id == tdff::NO_PUBLIC_ID ? BuiltInPublicId(head.id) : head.public_id,
        .type = head.type,
        .access = static_cast<ParamAccess>(head.access),
        .name = std::string(std::string_view(head.p_name ? head.p_name : "").substr(0, NAME_LENGTH_MAX)),
        .value_check = ValueCheckOf(head),
        .count_check = CountCheckOf(head),
    };
}

// How the failure to apply a value from the container is worded.
struct Wording {
    const char* heading;
    // Used for a refused value only; the message for a refused default has a fixed ending.
    const char* value_ending;
};

constexpr Wording DEFINITION_WORDING = {"Initialize ParameterID Error!", "\n"};
constexpr Wording OVERRIDE_WORDING = {"Initialize Custom Parameter Error!", " \n"};
constexpr Wording PRINT_MODE_WORDING = {"PMI Error!", "\n"};

KovaErrorCode ApplyDefault(ParamEntry& entry, const void* data, int32_t count, int64_t byte_size,
                           const Wording& wording, MessageText& message) {
    // The container chooses the type in which it stores the elements.
    const bool whole = count * static_cast<int64_t>(entry.ElementSize()) <= byte_size;
    const KovaErrorCode code = whole ? entry.SetDefault(data, count) : KOVA_ERR_PARAM_INIT;
    if (code != KOVA_OK)
        message.Format("%s : Set default value(id = %s) failed.\n", wording.heading, entry.Definition().name.c_str());
    return code;
}

// Only an out-of-range value is reworded, as KOVA_ERR_PARAM_INIT with a message. Other codes pass
// through and leave the message as it was.
KovaErrorCode ApplyValue(ParamEntry& entry, const void* data, int32_t count, const Wording& wording,
                         MessageText& message) {
    const KovaErrorCode code = entry.Set(data, count);
    if (code != KOVA_ERR_PARAM_OUTRANGE) return code;
    message.Format("%s : Set value(id = %s) failed.%s", wording.heading, entry.Definition().name.c_str(),
                   wording.value_ending);
    return KOVA_ERR_PARAM_INIT;
}

// The default goes first because ApplyDefault() compares the count with the bytes present.
// ApplyValue() reads the same data without knowing its size, so it must run only after that check
// has passed.
template <typename Item>
KovaErrorCode StartFromDefault(ParamEntry& entry, const Item& item, const Wording& wording, MessageText& message) {
    const auto& head = *item.head;
    entry.ResetStorage();
    const KovaErrorCode code =
        ApplyDefault(entry, head.p_default, head.default_num, item.default_byte_size, wording, message);
    return code ? code : ApplyValue(entry, head.p_default, head.default_num, wording, message);
}

}  // namespace

KovaErrorCode CPRTInfoSet::Initialize(const IniSettings& settings) {
    // Kept in a member because ApplyIniSettings() reads the texts from there at each rebuild,
    // while the numbers last only for this call.
    m_IniTexts = settings.texts;
    return Rebuild(settings.numbers);
}

KovaErrorCode CPRTInfoSet::Rebuild(std::span<const IniSettings::Number> numbers) {
    m_Containers.DropSecond();
    // DefineParameters() appends to this list, so entries left from an earlier build would be
    // found ahead of the new ones.
    m_PublicIds.clear();
    if (const KovaErrorCode code = m_Table.SetupParamIDTable()) {
        m_Message.Assign("Initialize Parameter Error! : SetupParamIDTable() failed.\n");
        return code;
    }
    if (const KovaErrorCode code = DefineParameters()) return code;
    if (const KovaErrorCode code = ApplyIniSettings(numbers)) return code;

    const int32_t mode_count = m_Containers.GetPrintModeCount();
    // Set after the INI values, so that both hold what is computed here whatever the INI file
    // gave.
    if (const KovaErrorCode code = SetInt(PARAM_ID_LIMIT, PARAM_ID_END)) return code;
    if (const KovaErrorCode code = SetInt(PARAM_PRINT_MODE_COUNT, mode_count)) return code;
    // Read back only now, so that it reflects the INI values as well as the container's default.
    // Without a mode, or with no modes in the container, the parameters stay as they are and the
    // build succeeds.
    const auto mode = Int(PARAM_PRINT_MODE);
    return mode && mode_count > 0 ? SelectPrintMode(*mode) : KOVA_OK;
}

KovaErrorCode CPRTInfoSet::DefineParameters() {
    DefinitionList<tdff::ParamIDInfo> definitions;
    const KovaErrorCode listed = m_Containers.EnumParamIDInfo(definitions);
    // A container that lists no parameters counts as a failure too, even if the listing itself
    // succeeded.
    if (listed != KOVA_OK || definitions.items.empty()) {
        m_Message.Assign("Initialize Parameter Error! : EnumParamIDInfo() failed.\n");
        const KovaErrorCode category = listed & KOVA_CATEGORY_MASK;
        // Memory and invalid-file errors keep their exact code; any other outcome, including
        // success with an empty list, is reported as KOVA_ERR_PARAM_INIT.
        return category == KOVA_ERR_MEMORY || category == KOVA_ERR_FILE_INVALID ? listed : KOVA_ERR_PARAM_INIT;
    }

    for (const auto& item : definitions.items) {
        const ParamID id = item.head->id;
        // Definitions fill entries that SetupParamIDTable() has made and never add one, so an id
        // outside the table ends the build.
        ParamEntry* entry = m_Table.Find(id);
        if (!entry) {
            m_Message.Format(
                "Initialize ParameterID Error! : Not found parameter id information in PMI resource. (id = %d) \n", id);
            return KOVA_ERR_PARAM_OUTRANGE;
        }
        // Must precede the default, which is measured by the entry's element size and reported
        // under its name.
        entry->Define(DefinitionOf(*item.head));
        if (const KovaErrorCode code = StartFromDefault(*entry, item, DEFINITION_WORDING, m_Message)) return code;
        // Numbers of zero or below stay out of the list, so ConvertParamID() does not find them.
        if (entry->Definition().public_id > 0) m_PublicIds.push_back({entry->Definition().public_id, id});
    }
    return KOVA_OK;
}

KovaErrorCode CPRTInfoSet::ApplyIniSettings(std::span<const IniSettings::Number> numbers) {
    for (const auto& [id, text] : m_IniTexts) {
        // An empty text leaves the container's default in place.
        if (text.empty()) continue;
        if (const KovaErrorCode code = SetText(id, text.c_str())) {
            m_Message.Format("Initialize Parameter Error! : SetValue(id=%Xh, path=%s) failed. id \n",
                             static_cast<unsigned>(id), text.c_str());
            return code;
        }
    }
    // Applied in list order after the texts, so for an id given twice the later number stands.
    for (const auto& [id, value] : numbers) {
        if (const KovaErrorCode code = SetInt(id, value)) {
            m_Message.Format("Initialize Parameter Error! : SetValue(id=%Xh, value=%d) failed. id \n",
                             static_cast<unsigned>(id), value);
            return code;
        }
    }
    return KOVA_OK;
}

std::optional<ParamID> CPRTInfoSet::ConvertParamID(int32_t public_id) const {
    // If two parameters share a public number, the one defined first is found.
    const auto found = std::ranges::find(m_PublicIds, public_id, &PublicId::public_id);
    return found == m_PublicIds.end() ? std::nullopt : std::optional(found->id);
}

std::optional<int32_t> CPRTInfoSet::ToPublicID(ParamID id) const {
    const ParamEntry* entry = m_Table.Find(id);
    if (!entry || entry->Definition().public_id < 0) return std::nullopt;
    return entry->Definition().public_id;
}

KovaErrorCode CPRTInfoSet::SelectPrintMode(int32_t mode) {
    if (mode < 0) return KOVA_ERR_PARAM_OUTRANGE;
    // Read before anything is applied, since the new mode's values may replace it.
    const auto previous = Int(PARAM_PRINT_MODE);
    if (const KovaErrorCode code = ApplyOverrides(mode)) return code;
    const KovaErrorCode code = ApplyPrintModeValues(mode);
    // Only a refusal of the mode's values leads back to the previous mode. The outcome of going
    // back is ignored and the first error is returned. During Rebuild() the mode comes from this
    // same parameter, so both are equal and nothing is restored.
    if (code != KOVA_OK && previous && previous != mode && ApplyOverrides(*previous) == KOVA_OK)
        ApplyPrintModeValues(*previous);
    return code;
}

// An override stays in force under later modes, until one of them overrides the same part.
KovaErrorCode CPRTInfoSet::ApplyOverrides(int32_t mode) {
    DefinitionList<tdff::PmParamIDInfo> overrides;
    if (const KovaErrorCode code = m_Containers.EnumPmParamIDInfo(mode, overrides)) return code;
    for (const auto& item : overrides.items) {
        const tdff::PmParamIDInfo& head = *item.head;
        ParamEntry* entry = m_Table.Find(head.id);
        if (!entry) return KOVA_ERR_PARAM_INIT;
        // Checks are replaced before the default is applied, so that the new default meets the new
        // checks.
        if (head.has_value_check) entry->Replace(ValueCheckOf(head));
        if (head.has_count_check) entry->Replace(CountCheckOf(head));
        // Without a new default the entry keeps its current value, which is not checked again
        // here. Whatever code the default fails with, the caller sees KOVA_ERR_PARAM_INIT.
        if (head.has_default && StartFromDefault(*entry, item, OVERRIDE_WORDING, m_Message)) return KOVA_ERR_PARAM_INIT;
    }
    return KOVA_OK;
}

// A print mode's values also become the defaults.
KovaErrorCode CPRTInfoSet::ApplyPrintModeValues(int32_t mode) {
    std::vector<PmValue> values;
    if (const KovaErrorCode code = m_Containers.EnumPmInfoValue(mode, values)) {
        m_Message.Assign("PMI Error! : EnumPmInfoValue() failed.\n");
        return code;
    }
    // The first failure ends the loop and leaves earlier values applied; SelectPrintMode() then
    // writes the previous mode's values over them if there was a different one.
    for (const PmValue& value : values) {
        ParamEntry* entry = m_Table.Find(value.id);
        if (!entry) {
            m_Message.Format("PMI Error! : Set value(id = %Xh) failed.\n", static_cast<unsigned>(value.id));
            return KOVA_ERR_PARAM_INIT;
        }
        const int32_t* words = value.words.data();
        const auto count = static_cast<int32_t>(value.words.size());
        const auto byte_size = static_cast<int64_t>(value.words.size() * sizeof(int32_t));
        if (const KovaErrorCode code = ApplyValue(*entry, words, count, PRINT_MODE_WORDING, m_Message)) return code;
        if (const KovaErrorCode code = ApplyDefault(*entry, words, count, byte_size, PRINT_MODE_WORDING, m_Message))
            return code;
    }
    return KOVA_OK;
}

KovaErrorCode CPRTInfoSet::CheckColorReproduction(int32_t value) const {
    const auto mode = Int(PARAM_PRINT_MODE);
    if (!mode) return KOVA_ERR_PARAM_OUTRANGE;
    std::vector<int32_t> supported;
    if (const KovaErrorCode code = m_Containers.GetColorReproductionList(*mode, supported)) return code;
    // An empty list means that the mode sets no limit, so any value passes.
    return supported.empty() || Contains(supported, value) ? KOVA_OK : KOVA_ERR_PARAM_OUTRANGE;
}

}  // namespace kova::render
