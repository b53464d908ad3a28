#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/util/text.h"
#include "include/kova/parameters.h"
#include "render/params/ink_list.h"
#include "render/params/param_id_table.h"

namespace kova::render {

class PmiContainerPair;

// What the INI file says about parameters.
struct IniSettings {
    struct Text {
        ParamID id;
        std::string value;
    };
    struct Number {
        ParamID id;
        int32_t value;
    };

    std::vector<Text> texts;
    std::vector<Number> numbers;
};

// Whether the parameter is one of the ink sets whose negative entries are unused slots, which readers never see.
bool HasUnusedSlots(ParamID id);

// The parameter store: builds the table from the print-mode container, selects print modes, applies the printer's rules
// and keeps dependent parameters in step. It owns neither the table nor the containers. Running out of memory throws.
class CPRTInfoSet {
public:
    CPRTInfoSet(ParamIDTable& table, PmiContainerPair& containers) : m_Table(table), m_Containers(containers) {}

    // Defaults, then the INI file's values, then the default print mode. Only the texts outlast a PARAM_RESET.
    KovaErrorCode Initialize(const IniSettings& settings);

    // ---- Reading inside the library ----
    // A parameter that is undefined, empty or of another element size reads as empty. The views are the storage itself:
    // they may be written through, and last until the parameter is next set (or PARAM_RESET is).

    // The value of a scalar, or the first element of an integer array.
    std::optional<int32_t> Int(ParamID id) const;
    std::span<int32_t> Ints(ParamID id) const;
    std::span<uint8_t> Bytes(ParamID id) const;
    // Null when empty; always terminated.
    const char* Text(ParamID id) const;
    // An ink set without its unused slots; KOVA_ERR_BUFFER when it has more than KOVA_INK_NUM_MAX slots.
    KovaErrorCode GetInkSet(ParamID id, InkList& inks, Caller caller = Caller::Internal) const;

    // ---- Writing inside the library: SetValue() with the count taken from the argument ----

    KovaErrorCode SetInt(ParamID id, int32_t value) { return SetValue(id, &value, 1); }
    KovaErrorCode SetInts(ParamID id, std::span<const int32_t> values);
    KovaErrorCode SetBytes(ParamID id, std::span<const uint8_t> bytes);
    KovaErrorCode SetText(ParamID id, const char* text);

    // ---- The host's view ----

    // Stores the value and does whatever that parameter sets off. A refusal may leave a Message().
    KovaErrorCode SetValue(ParamID id, const void* data, int32_t count, Caller caller = Caller::Internal);
    // Notes in `reads` what SetValue() reads of `data`: what its checks read, and all of it once they accept it.
    void NoteValuesRead(ParamID id, const void* data, int32_t count, Caller caller, HostReads& reads) const;
    // As ParamIDTable::GetValue, but ink sets come without their unused slots.
    KovaErrorCode GetValue(ParamID id, void* buffer, int32_t* count, Caller caller = Caller::Internal) const;
    KovaErrorCode ResetToDefault(ParamID id, Caller caller = Caller::Internal);

    std::optional<ParamID> ConvertParamID(int32_t public_id) const;
    std::optional<int32_t> ToPublicID(ParamID id) const;

    // ---- At page start ----

    // Applies the printer's rules and loads the tables that are given as a path or as data.
    KovaErrorCode DeriveInternalParameters();
    // Checks the page's out-group count against the print mode, and loads the matching layer block.
    KovaErrorCode SetLayerParameters(int32_t out_group_count);
    KovaErrorCode CheckColorReproduction(int32_t value) const;

    // The context of ParamTableGetValue and ParamTableSetValue.
    ParamIDTable& Table() const { return m_Table; }
    PmiContainerPair& Containers() const { return m_Containers; }
    const char* Message() const { return m_Message.CStr(); }

private:
    struct PublicId {
        int32_t public_id;
        ParamID id;
    };

    KovaErrorCode Rebuild(std::span<const IniSettings::Number> numbers);
    KovaErrorCode DefineParameters();
    KovaErrorCode ApplyIniSettings(std::span<const IniSettings::Number> numbers);
    KovaErrorCode SelectPrintMode(int32_t mode);
    KovaErrorCode ApplyOverrides(int32_t mode);
    KovaErrorCode ApplyPrintModeValues(int32_t mode);
    KovaErrorCode LoadResourceDirectory(const char* directory);
    KovaErrorCode CheckCalibration(ParamID just_set);

    KovaErrorCode Reset(const void* data, int32_t count, Caller caller);
    KovaErrorCode SetPrintMode(const void* data, int32_t count, Caller caller);
    KovaErrorCode SetResourceDirectory(const void* data, int32_t count, Caller caller);
    KovaErrorCode SetInkAmountMode(const void* data, int32_t count, Caller caller);
    KovaErrorCode SetInkAmounts(ParamID id, const void* data, int32_t count, Caller caller);
    KovaErrorCode SetPrinterId(const void* data, int32_t count, Caller caller);

    ParamIDTable& m_Table;
    PmiContainerPair& m_Containers;
    std::vector<IniSettings::Text> m_IniTexts;
    std::vector<PublicId> m_PublicIds;
    MessageText m_Message;
};

// The GetValueFunc whose context is a CPRTInfoSet.
int32_t KOVA_CALL ParamStoreGetValue(void* context, ParamID id, void** pp_value, int32_t* p_element_size,
                                     ParamType* p_type);

}  // namespace kova::render
