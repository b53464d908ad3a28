#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/tdff/document.h"
#include "base/tdff/param_info.h"
#include "base/tdff/resource_ids.h"

namespace kova::tdff {

// While all conditions hold, the settings are applied.
struct PmiRule {
    struct Term {
        ParamID id;
        std::vector<int32_t> values;

        bool operator==(const Term&) const = default;
    };

    std::vector<Term> conditions;
    std::vector<Term> settings;

    bool operator==(const PmiRule&) const = default;
};

using PmiRuleGroup = std::vector<PmiRule>;
using SixWordRecord = std::array<uint16_t, 6>;

// A container read in the terms of resource_ids.h: print modes, parameter definitions and rules. Every query goes to
// the container; PrintModeFile adds caches.
//
// No operation throws. Buffers follow the two-call protocol: a null or short one gives TDFF_ERR_INSUFFICENT_BUFFER
// with the required count stored. A value whose elements are not of the size asked for gives TDFF_ERR_PARAM; the
// getters that take `void*` count in elements of the stored type, so look at the type first.
class ResourceFile {
public:
    ResourceFile() = default;
    virtual ~ResourceFile() = default;
    ResourceFile(const ResourceFile&) = delete;
    ResourceFile& operator=(const ResourceFile&) = delete;

    // A failure leaves the object reset.
    TdffResult Open(const char* path, AccessMode mode);
    TdffResult OpenMemory(std::span<const uint8_t> bytes, AccessMode mode);
    TdffResult Save(const char* path, uint16_t mark) { return m_Document.Save(path, mark); }
    TdffResult SaveMemory(std::span<uint8_t> buffer, int32_t& size, uint16_t mark) {
        return m_Document.SaveMemory(buffer, size, mark);
    }
    // Forgets the document and all caches, but not the mode mask.
    virtual void Reset();

    // The container.

    // `size` is the capacity on entry and the length, terminator included, on return.
    TdffResult GetKind(char* buffer, int32_t& size) const;
    TdffResult GetFileId(int32_t& id) const;
    TdffResult GetModeMask(int32_t& mask) const;
    void SetModeMask(int32_t mask) { m_ModeMask = mask; }
    // The print mode matters only for ID_MODE_RECORD_A and ID_MODE_RECORD_B.
    TdffResult GetSixWordRecord(int32_t id, SixWordRecord& record, int32_t print_mode) const;
    TdffResult GetValue(IdPath path, TdffType& type, int32_t& count, void* buffer, int32_t capacity) const {
        return m_Document.GetValue(path, type, count, buffer, capacity);
    }
    TdffResult CopyValue(IdPath path, TdffValueBuffer& value) const { return m_Document.CopyValue(path, value); }
    TdffResult FindValue(IdPath path, TdffValue*& value) { return m_Document.FindValue(path, value); }
    // An unknown identifier succeeds and stores nothing.
    static TdffResult GetIdSchema(int32_t id, TdffType& type, int32_t& count);

    // Print modes. One is visible unless it has flags that share no bit with the mode mask.

    // The number of visible modes; -1 when the container has no table of them. Throws only when memory runs out.
    int32_t GetPrintModeCount();
    virtual TdffResult GetPrintModeNumber(int32_t index, int32_t& number);
    TdffResult GetInfoIdList(ParamID* buffer, int32_t capacity, int32_t& count) const;
    TdffResult GetValueIdList(ParamID* buffer, int32_t capacity, int32_t& count) const;
    TdffResult GetExtraIdList(ParamID* buffer, int32_t capacity, int32_t& count) const;

    // The mode's own value, else its group's, else its shared group's.
    virtual TdffResult GetPmValue(int32_t print_mode, ParamID id, TdffType& type, int32_t& count, void* buffer,
                                  int32_t capacity);
    // From the mode's own table only.
    TdffResult GetPmInt(int32_t print_mode, int32_t id, int32_t& value) const;
    TdffResult GetGroupValue(int32_t group, ParamID id, TdffType& type, int32_t& count, void* buffer,
                             int32_t capacity) const;
    TdffResult GetSharedValue(int32_t group, ParamID id, TdffType& type, int32_t& count, void* buffer,
                              int32_t capacity) const;
    // From the mode's group only.
    TdffResult GetColorReproductionList(int32_t print_mode, int32_t* buffer, int32_t capacity, int32_t& count) const;
    // The result of the first entry whose limit is at most `value`. With no such entry `result` stays as it is.
    TdffResult LookupThreshold(int32_t print_mode, ParamID id, int32_t value, int32_t& result) const;

    TdffResult GetGroupLink(int32_t print_mode, int32_t& group) const;
    TdffResult GetThresholdLink(int32_t print_mode, int32_t& table) const;
    TdffResult GetSharedLink(int32_t print_mode, int32_t& group) const;

    // Rules. A container without a table of rules has none.

    TdffResult GetRuleGroupCount(int32_t& count) const;
    TdffResult GetRuleGroupId(int32_t index, int32_t& group_id) const;
    TdffResult GetRuleCount(int32_t group_id, int32_t& count) const;
    TdffResult GetRuleId(int32_t group_id, int32_t index, int32_t& rule_id) const;
    TdffResult GetRule(int32_t group_index, int32_t rule_index, PmiRule& rule) const;

    // Definitions and overrides. `size` is the block's capacity in bytes on entry and the size needed on return. A
    // print mode without overrides gives TDFF_ERR_NOTSUPPORT.

    TdffResult GetParamIdList(ParamID* buffer, int32_t capacity, int32_t& count) const;
    virtual TdffResult EnumParamIDInfo(ParamIDInfo* block, int32_t& count, int32_t& size);
    virtual TdffResult GetParamIDInfo(ParamID id, ParamIDInfo* block, int32_t& size);

    TdffResult GetPmParamIdList(int32_t print_mode, ParamID* buffer, int32_t capacity, int32_t& count) const;
    virtual TdffResult EnumPmParamIDInfo(int32_t print_mode, PmParamIDInfo* block, int32_t& count, int32_t& size);
    virtual TdffResult GetPmParamIDInfo(int32_t print_mode, ParamID id, PmParamIDInfo* block, int32_t& size);

    // AccessMode::InMemory only.
    TdffResult PutParamIDInfo(ParamID id, std::span<const ParamIDInfo> records, TdffType default_type);
    TdffResult PutPmParamIDInfo(int32_t print_mode, ParamID id, std::span<const PmParamIDInfo> records,
                                TdffType default_type);

protected:
    // Where one print mode's values lie, in the order of lookup.
    struct ModeTables {
        int32_t print_mode;
        TableHandle own;
        std::optional<TableHandle> group;
        std::optional<TableHandle> shared;
    };

    // These throw TdffException.
    const ModeTables& CachePrintModeTables(int32_t print_mode);
    // The visible modes in entry order, up to `limit` of them.
    std::vector<int32_t> ListVisibleModes(int64_t limit) const;
    std::vector<int32_t> ListIds(IdPath table) const;
    TableHandle RequireTable(IdPath table) const;
    // All values of a table, in either access mode.
    TdffValueList ReadTable(IdPath table, ReadBudget& budget, TableHandle start = ROOT_TABLE) const;
    std::vector<StoredDefinition> ReadDefinitions(IdPath table) const;
    PmiRule ReadRule(int32_t group_id, int32_t rule_id, ReadBudget& budget) const;

    ReadBudget FullBudget() const { return m_Document.FullBudget(); }

private:
    TdffResult FinishOpen(TdffResult code);
    static void Spend(ReadBudget& budget, const TdffValueList& table);

    template <typename T>
    TdffResult ReadElements(IdPath path, T* buffer, int32_t capacity, int32_t& count,
                            TableHandle start = ROOT_TABLE) const;
    TdffResult ReadInt(IdPath path, int32_t& value, TableHandle start = ROOT_TABLE) const;
    TdffResult CopyIds(IdPath table, ParamID* buffer, int32_t capacity, int32_t& count) const;
    TdffResult GetEntryId(IdPath table, int32_t index, int32_t& id) const;
    std::optional<TableHandle> LinkedTable(int32_t print_mode, int32_t link_id, int32_t tables_id) const;

    TdffDocument m_Document;
    int32_t m_ModeMask = -1;
    std::optional<ModeTables> m_ModeTables;
};

// The path of the second print-mode container in a resource directory; none for a directory without a separator.
std::optional<std::string> BuildPrintModeContainerPath(std::string_view directory);

inline std::optional<std::string> TryBuildPrintModeContainerPath(bool skip, std::string_view directory) {
    return skip ? std::nullopt : BuildPrintModeContainerPath(directory);
}

}  // namespace kova::tdff
