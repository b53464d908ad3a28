#pragma once

#include <optional>
#include <vector>

#include "base/tdff/resource_file.h"

namespace kova::tdff {

// A ResourceFile that keeps what an instance asks again and again. The visible modes, the definitions and the rules
// are loaded once for each open document; values and overrides follow the print mode asked for. A failed load leaves
// its cache as it was.
//
// It is more lenient than its base: a value that no table has is TDFF_ERR_NOTSUPPORT even for a mode without groups,
// and absent fields of a definition read as 0.
class PrintModeFile final : public ResourceFile {
public:
    void Reset() override;

    TdffResult GetPrintModeNumber(int32_t index, int32_t& number) override;
    TdffResult GetPmValue(int32_t print_mode, ParamID id, TdffType& type, int32_t& count, void* buffer,
                          int32_t capacity) override;

    TdffResult EnumParamIDInfo(ParamIDInfo* block, int32_t& count, int32_t& size) override;
    TdffResult EnumPmParamIDInfo(int32_t print_mode, PmParamIDInfo* block, int32_t& count, int32_t& size) override;
    // An unknown ParamID gives size 0 and writes nothing.
    TdffResult GetParamIDInfo(ParamID id, ParamIDInfo* block, int32_t& size) override;
    TdffResult GetPmParamIDInfo(int32_t print_mode, ParamID id, PmParamIDInfo* block, int32_t& size) override;

    // How many bytes lie behind p_default in the index-th record of the two Enum calls: the file chooses the elements'
    // type, and the records do not tell it. 0 when there is no default.
    TdffResult GetDefaultByteSize(int32_t index, int32_t& size);
    TdffResult GetPmDefaultByteSize(int32_t print_mode, int32_t index, int32_t& size);

    TdffResult GetAllRules(std::vector<PmiRuleGroup>& groups);

private:
    template <typename T>
    struct ForMode {
        int32_t print_mode;
        T content;
    };

    // The mode's own values, then its group's, then its shared group's.
    const TdffValueList& Values(int32_t print_mode);
    const std::vector<StoredDefinition>& Definitions();
    const std::vector<StoredDefinition>& Overrides(int32_t print_mode);
    std::vector<PmiRuleGroup> ReadAllRules() const;

    std::vector<int32_t> m_VisibleModes;
    std::optional<ForMode<TdffValueList>> m_Values;
    std::optional<std::vector<StoredDefinition>> m_Definitions;
    std::optional<ForMode<std::vector<StoredDefinition>>> m_Overrides;
    std::optional<std::vector<PmiRuleGroup>> m_Rules;
};

}  // namespace kova::tdff
