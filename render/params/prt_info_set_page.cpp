// The parameters that are derived anew for every page.
#include <algorithm>

#include "base/util/arithmetic.h"
#include "base/util/file_object.h"
#include "render/params/container_kind.h"
#include "render/params/pmi_container_pair.h"
#include "render/params/prt_info_set.h"

namespace kova::render {
namespace {

using tdff::PmiRule;

// In a condition: this element and all after it may be anything.
constexpr int32_t ANY_VALUE = -1;

// Rules give paper sizes in this many units per inch.
constexpr int32_t RULE_PAPER_RESOLUTION = 360;

// In the halftone resource container, under ID_LAYER_BLOCKS.
constexpr int32_t ID_SINGLE_GROUP_BLOCK = 0x400012bc;
constexpr int32_t ID_FORWARD_GROUPS_BLOCK = 0x400012bd;
constexpr int32_t ID_REVERSED_GROUPS_BLOCK = 0x400012be;

// The stored value is read into room for as many elements as the condition lists, so a longer one does not hold,
// whatever the condition's last elements allow.
bool Holds(const CPRTInfoSet& params, const PmiRule::Term& condition) {
    // Without ANY_VALUE the whole list is wanted. For {3, 5, -1, -1} only {3, 5} is: a stored {3,
    // 5, 9} holds, {3} is too short, and five elements are too many. A list that starts with
    // ANY_VALUE also holds for an undefined parameter, which reads as empty.
    const std::span wanted(condition.values.begin(), std::ranges::find(condition.values, ANY_VALUE));
    const auto stored = params.Ints(condition.id);
    return stored.size() <= condition.values.size() && stored.size() >= wanted.size() &&
           std::ranges::equal(stored.first(wanted.size()), wanted);
}

// The order counts: a rule that sets Y before X is applied as an ordinary one, without conversion
// to the page resolution.
bool IsPaperSizeRule(const PmiRule& rule) {
    return rule.conditions.size() == 1 && rule.conditions[0].id == PARAM_PAPER_SIZE_ID && rule.settings.size() == 2 &&
           rule.settings[0].id == PARAM_PAPER_SIZE_X && rule.settings[1].id == PARAM_PAPER_SIZE_Y;
}

// A size that the host gave is kept.
KovaErrorCode ApplyPaperSize(CPRTInfoSet& params, const PmiRule::Term& setting, ParamID resolution_id) {
    // An undefined size reads as 0 and is therefore worked out from the rule.
    if (params.Int(setting.id).value_or(0) > 0) return KOVA_OK;
    const auto resolution = params.Int(resolution_id);
    if (!resolution || setting.values.empty()) return KOVA_ERR_PARAM_INIT;
    // A rule size of 2976 at 600 dots per inch gives 2976 * 600 / 360 = 4960. The product is taken
    // in 64 bits, and the division drops any fraction.
    const int64_t size = int64_t{setting.values.front()} * *resolution / RULE_PAPER_RESOLUTION;
    const KovaErrorCode code = params.SetInt(setting.id, SaturatingCast(static_cast<double>(size)));
    return code == KOVA_ERR_PARAM_OUTRANGE ? KOVA_ERR_PARAM_INIT : code;
}

KovaErrorCode ApplyRule(CPRTInfoSet& params, const PmiRule& rule) {
    if (IsPaperSizeRule(rule)) {
        const KovaErrorCode code = ApplyPaperSize(params, rule.settings[0], PARAM_PAGE_RES_X);
        return code ? code : ApplyPaperSize(params, rule.settings[1], PARAM_PAGE_RES_Y);
    }
    // Written straight to the table rather than through SetValue(), so a rule does not set off
    // what a host's change of the same parameter would.
    for (const auto& [id, values] : rule.settings) {
        if (const KovaErrorCode code = params.Table().Set(id, values.data(), static_cast<int32_t>(values.size())))
            return code;
    }
    return KOVA_OK;
}

// Of each group, the first rule whose conditions all hold.
KovaErrorCode ApplyRules(CPRTInfoSet& params) {
    std::vector<tdff::PmiRuleGroup> groups;
    if (const KovaErrorCode code = params.Containers().GetAllRules(groups)) return code;
    // Groups run in order, and each sees what the rules of earlier groups have set.
    for (const tdff::PmiRuleGroup& group : groups) {
        // A rule without conditions always holds, so at the end of a group it serves as the
        // fallback, and anywhere else it hides the rules after it.
        const auto rule = std::ranges::find_if(group, [&](const PmiRule& candidate) {
            return std::ranges::all_of(candidate.conditions, [&](const auto& term) { return Holds(params, term); });
        });
        if (rule == group.end()) continue;
        if (const KovaErrorCode code = ApplyRule(params, *rule)) return code;
    }
    return KOVA_OK;
}

KovaErrorCode LoadFileIntoParameter(CPRTInfoSet& params, ParamID target, ParamID path_id) {
    const char* path = params.Text(path_id);
    // Without a path the table goes back to its default, so that one loaded for an earlier page
    // does not linger.
    if (!path) return params.ResetToDefault(target);
    std::vector<uint8_t> bytes;
    if (const KovaErrorCode code = ReadWholeFile(path, bytes)) return code;
    // An empty file is an error, not an empty table. The bytes are moved into the entry, which
    // spares a second copy of the file.
    return bytes.empty() ? KOVA_ERR_FILE_INVALID : params.Table().Find(target)->Adopt(std::move(bytes));
}

// Data given directly wins over a path; the file is read only when there is no data.
KovaErrorCode FillTable(CPRTInfoSet& params, ParamID target, ParamID data_id, ParamID path_id) {
    const auto data = params.Bytes(data_id);
    return data.empty() ? LoadFileIntoParameter(params, target, path_id) : params.SetBytes(target, data);
}

// With a single group the order does not matter and is not looked at. With more, an order that is
// undefined or neither 0 nor 1 gives no block, which SetLayerParameters() reports as
// KOVA_ERR_INTERNAL.
std::optional<int32_t> LayerBlockId(const CPRTInfoSet& params, int32_t out_group_count) {
    if (out_group_count == 1) return ID_SINGLE_GROUP_BLOCK;
    const auto reversed = params.Int(PARAM_REVERSE_GROUP_ORDER);
    if (reversed == 0) return ID_FORWARD_GROUPS_BLOCK;
    if (reversed == 1) return ID_REVERSED_GROUPS_BLOCK;
    return std::nullopt;
}

}  // namespace

KovaErrorCode CPRTInfoSet::DeriveInternalParameters() {
    // The rules come first because they may set the very data and paths from which the tables are
    // filled.
    if (const KovaErrorCode code = ApplyRules(*this)) return code;
    if (const KovaErrorCode code =
            FillTable(*this, PARAM_HT_CALIB_TABLE, PARAM_CALIB_TABLE_DATA, PARAM_CALIB_TABLE_PATH))
        return code;
    return FillTable(*this, PARAM_SECOND_TABLE, PARAM_SECOND_TABLE_DATA, PARAM_SECOND_TABLE_PATH);
}

KovaErrorCode CPRTInfoSet::SetLayerParameters(int32_t out_group_count) {
    // A page that reports no out-groups is treated as having one, so 0 and 1 both pass when
    // PARAM_HEAD_SPLIT_NUM is 1 or undefined.
    if (out_group_count == 0) out_group_count = 1;
    if (Int(PARAM_HEAD_SPLIT_NUM).value_or(1) != out_group_count) return KOVA_ERR_PARAM_OUTRANGE;
    // Checked after the count, so a mismatch is refused even when no layer block is used.
    // PARAM_LAYER_BLOCK is then left as it was.
    if (Int(PARAM_USE_LAYER_BLOCK).value_or(0) == 0) return KOVA_OK;
    const auto block_id = LayerBlockId(*this, out_group_count);
    if (!block_id) return KOVA_ERR_INTERNAL;

    tdff::TdffDocument resources;
    tdff::TdffValueBuffer block;
    tdff::TdffResult code = resources.Open(Text(PARAM_HALFTONE_RESOURCE_PATH), tdff::AccessMode::OnFile);
    // Runs only if the container opened, so that the code mapped below is that of the first
    // failure.
    if (code == tdff::TDFF_OK) code = resources.CopyValue({tdff::ID_LAYER_BLOCKS, *block_id}, block);
    return code ? MapReaderError(code) : SetBytes(PARAM_LAYER_BLOCK, block.data);
}

}  // namespace kova::render
