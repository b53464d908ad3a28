// NQM_SetValue. Threshold levels, extra-ink weights and the blank option are stored as they are checked, so a refusal
// may leave some of them behind. Any other refused value changes nothing.
#include <algorithm>

#include "base/util/byte_reader.h"
#include "halftone/engine/nqm.h"
#include "halftone/engine/nqm_instance.h"
#include "halftone/pipeline/colour/black_white_fix.h"
#include "halftone/pipeline/colour/lut/duty_factor.h"

namespace kova::halftone {
namespace {

using PerGroupCode = std::array<int32_t, MAX_PLANE_GROUPS>;

// Codes of this type are indexed by plane group, so one check can report which of the two groups
// it refused.
constexpr PerGroupCode DUTY_IS_A_FACTOR = {20107, 20108};
constexpr int32_t BAD_EXTRA_INK_TYPE = 20109;
constexpr int32_t BAD_EXTRA_INK_WEIGHTS = 20110;
constexpr int32_t BAD_INK_REDUCTION = 20111;
constexpr PerGroupCode LEVEL_OUT_OF_RANGE = {20112, 20113};
constexpr int32_t BAD_BLANK_OPTION = 20114;
constexpr int32_t BLANK_OPTION_NEEDS_CMYK = 20115;
constexpr PerGroupCode LEVEL_FOR_OTHER_INK = {20117, 20118};
constexpr PerGroupCode INK_DATA_REFUSED = {20119, 20120};
constexpr int32_t BAD_FIX_MODE = 20121;
constexpr int32_t FIX_NOT_ALLOWED = 20122;
constexpr int32_t BAD_HALF_SCALE_OPTION = 20123;
constexpr int32_t NOT_AT_HALF_SCALE = 20124;

// These go to the last error, while the caller receives the INK_DATA_REFUSED code of the group.
constexpr int32_t DETAIL_INK_DATA_NEEDS_ABR = 20401;
constexpr int32_t DETAIL_INK_DATA_NEEDS_DUTY_FACTOR = 20402;

// The kinds that mean nothing for numbered channels.
struct DirectSetRefusal {
    int32_t kind;
    int32_t code;
};

constexpr DirectSetRefusal DIRECT_SET_REFUSALS[] = {
    {NQM_LUT_ADJUST_W_PRINT_OUTPUT, 20128},
    {NQM_LUT_ADJUST_W_PRINT_CALC_W, 20129},
    {NQM_LUT_ADJUST_W_PRINT_REDUCTION_INK, 20130},
    {NQM_THRESHOLD_LEVELS, 20131},
    {NQM_THRESHOLD_LEVELS_1, 20132},
    {NQM_BLANK_OPTION, 20133},
};

constexpr int32_t MAX_REDUCTION_RATE = 0x8000;
// Scaled by AMOUNT_SCALE, the largest amount is 0xFF000 * 256 = 0xFF00000, which still fits 32
// signed bits.
constexpr int32_t MAX_WEIGHTED_INK = 0xFF000;
constexpr int32_t MAX_RATE = 16;
constexpr int32_t AMOUNT_SCALE = 256;

constexpr size_t REDUCTION_DIMENSION = 3;
// One byte for the number of tables, two for the entries per table, one for the entry size and one
// for the fraction bits: 1 + 2 + 1 + 1 = 5.
constexpr size_t REDUCTION_HEADER_SIZE = 5;
constexpr uint8_t REDUCTION_FRACTION_BITS = 12;

// A limit of -1 refuses every value, which the ink reduction uses when there are no tables.
bool IsUpTo(int32_t value, int32_t limit) {
    return value >= 0 && value <= limit;
}

// The range is checked before the multiplication, so with the limits used here the product cannot
// overflow.
bool StoreChecked(int32_t value, int32_t limit, int32_t scale, int32_t& stored) {
    if (!IsUpTo(value, limit)) return false;
    stored = value * scale;
    return true;
}

// Stores `scale` times each value, up to the first that is out of range.
bool StoreChecked(std::span<const int32_t> values, int32_t limit, int32_t scale, std::span<int32_t> stored) {
    for (size_t i = 0; i < values.size(); ++i)
        if (!StoreChecked(values[i], limit, scale, stored[i])) return false;
    return true;
}

// The value is checked first, so 2 is a bad option at any scale. Even option 0 is refused unless
// the job is at half scale.
int32_t SetHalfScaleOption(NqmInstance& instance, int32_t option) {
    if (!IsUpTo(option, 1)) return BAD_HALF_SCALE_OPTION;
    if (!instance.halftone.IsHalfScale()) return NOT_AT_HALF_SCALE;
    instance.values.half_scale_option = option;
    return NQM_OK;
}

// Switching the fix off is accepted for any job; only the pairs mode depends on the halftone
// settings and the ink set.
int32_t SetBlackWhiteFix(NqmInstance& instance, int32_t mode) {
    if (mode != BLACK_WHITE_FIX_OFF && mode != BLACK_WHITE_FIX_PAIRS) return BAD_FIX_MODE;
    if (mode == BLACK_WHITE_FIX_PAIRS && !IsBlackWhiteFixAllowed(instance.halftone, instance.ink_set))
        return FIX_NOT_ALLOWED;
    instance.values.black_white_fix_mode = mode;
    return NQM_OK;
}

// Entry i belongs to ink i of the ink set, and only cyan and magenta may have a level other than
// 0. A level of 40 for black is refused as meant for another ink, and 256 for cyan as out of
// range.
int32_t SetThresholdLevels(NqmInstance& instance, size_t group, const NqmValueBlock::LevelList& levels) {
    for (size_t i = 0; i < levels.size(); ++i) {
        const int32_t ink = instance.ink_set.GetInkCode(static_cast<int32_t>(i));
        if (levels[i] != 0 && ink != INK_CYAN && ink != INK_MAGENTA) return LEVEL_FOR_OTHER_INK[group];
        if (!IsUpTo(levels[i], UINT8_MAX)) return LEVEL_OUT_OF_RANGE[group];
        instance.values.threshold_levels[group][i] = levels[i];
    }
    return NQM_OK;
}

int32_t SetBlankOption(NqmInstance& instance, int32_t option) {
    if (!IsUpTo(option, 1)) return BAD_BLANK_OPTION;
    instance.values.blank_option = option;
    if (option == 1 && instance.image.input_type != INPUT_TYPE_CMYK) return BLANK_OPTION_NEEDS_CMYK;
    return NQM_OK;
}

// A valid duty factor cannot be replaced, wherever it came from. Until a group has one, its block
// can be set repeatedly.
int32_t SetDuty(NqmInstance& instance, size_t group, const DutyBlock& duty) {
    if (CheckDutyFactorBlock(instance.values.duty[group]) == DutyFactorCheck::Valid) return DUTY_IS_A_FACTOR[group];
    instance.values.duty[group] = duty;
    return NQM_OK;
}

int32_t SetExtraInkType(ExtraInk& extra_ink, const ExtraInkOutputValue& value) {
    // The range check comes before the cast, so no number above the last type is turned into one.
    if (!IsUpTo(value.type, static_cast<int32_t>(ExtraInk::Type::All))) return BAD_EXTRA_INK_TYPE;
    extra_ink.type = static_cast<ExtraInk::Type>(value.type);
    return NQM_OK;
}

// The amounts are stored times 256, the rates as they are. The order of maximum and minimum is
// tested last, when each value is known to be in range.
int32_t SetExtraInkWeights(ExtraInk& extra_ink, const ExtraInkCalcValue& value) {
    if (!StoreChecked(value.reduction_rate, MAX_REDUCTION_RATE, 1, extra_ink.reduction_rate) ||
        !StoreChecked(value.reduction_w_min, MAX_WEIGHTED_INK, AMOUNT_SCALE, extra_ink.reduction_w_min) ||
        !StoreChecked(value.w_max, MAX_WEIGHTED_INK, AMOUNT_SCALE, extra_ink.w_max) ||
        !StoreChecked(value.w_min, MAX_WEIGHTED_INK, AMOUNT_SCALE, extra_ink.w_min) ||
        !StoreChecked(value.rate, MAX_RATE, 1, extra_ink.rate) || value.w_max < value.w_min) {
        return BAD_EXTRA_INK_WEIGHTS;
    }
    // The product is formed in 64 bits because it can exceed 32: 0xFF00000 * 16 = 0xFF000000 is
    // above the signed limit. A w_max of 100 is stored as 25600, and a rate of 3 makes its clamp
    // 76800, or MAX_AMOUNT if that is lower.
    const auto times_rate = [&](int64_t amount) {
        return static_cast<int32_t>(std::min<int64_t>(amount * value.rate, ExtraInk::MAX_AMOUNT));
    };
    extra_ink.upper_clamp = times_rate(extra_ink.w_max);
    extra_ink.lower_clamp = times_rate(extra_ink.w_min);
    // Added to the flags, not assigned, so an ink reduction set earlier stays active. The two
    // kinds can be set in either order.
    extra_ink.flags |= ExtraInk::COMPUTE_EXTRA;
    return NQM_OK;
}

// 0 for a header of another form.
int32_t CountRatioTables(const uint8_t* tables) {
    if (!tables) return 0;
    ByteReader header({tables, REDUCTION_HEADER_SIZE}, ByteOrder::Little);
    const int32_t count = header.U8();
    // The reads must stay in this order, since each one moves the reader on to the next header
    // field.
    const bool known_form = header.U16() == ExtraInk::RATIO_TABLE_SIZE && header.U8() == sizeof(uint16_t) &&
                            header.U8() == REDUCTION_FRACTION_BITS;
    return known_form ? count : 0;
}

// The index must have been checked against the table count. The entries are widened to 32 bits in
// the pool, so the caller's tables are not needed afterwards.
std::span<const int32_t> CopyRatioTable(const uint8_t* tables, int32_t index, MemoryPool& pool) {
    const auto ratios = pool.NewArray<int32_t>(ExtraInk::RATIO_TABLE_SIZE);
    // Tables follow the header without gaps: table 2 starts at 5 + 2 * RATIO_TABLE_SIZE * 2 bytes.
    // Entries are loaded byte-wise in little-endian order, whatever the alignment of the block.
    const uint8_t* entries = tables + REDUCTION_HEADER_SIZE + index * ratios.size() * sizeof(uint16_t);
    for (size_t i = 0; i < ratios.size(); ++i) ratios[i] = LoadLittle<uint16_t>(entries + i * sizeof(uint16_t));
    return ratios;
}

// Works on its own copy of the record and returns it only when complete, so a refusal halfway
// leaves the stored one unchanged.
std::optional<ExtraInk> WithInkReduction(ExtraInk extra_ink, const InkReductionValue& value, MemoryPool& pool) {
    const auto range = std::span(value.range_color).first(REDUCTION_DIMENSION);
    if (value.dimension != REDUCTION_DIMENSION ||
        !StoreChecked(std::span(value.target_color).first(REDUCTION_DIMENSION), UINT8_MAX, 1, extra_ink.target_color) ||
        !StoreChecked(range, UINT8_MAX, 1, extra_ink.range_color)) {
        return std::nullopt;
    }
    // A null or unknown table block counts 0 tables, which makes the last index -1 and so refuses
    // both indices. No entry is read in that case.
    const int32_t last_table = CountRatioTables(value.reduction_table) - 1;
    if (!IsUpTo(value.reduction_color_idx, last_table) || !IsUpTo(value.reduction_white_idx, last_table))
        return std::nullopt;

    extra_ink.colour_ratios = CopyRatioTable(value.reduction_table, value.reduction_color_idx, pool);
    extra_ink.extra_ratios = CopyRatioTable(value.reduction_table, value.reduction_white_idx, pool);
    // The checks fill only the first three entries, so the last one is cleared to keep no earlier
    // value.
    extra_ink.target_color.back() = extra_ink.range_color.back() = 0;
    // The widest of the three ranges: 10, 40 and 25 give 40.
    extra_ink.ratio_range = std::ranges::max(range);
    extra_ink.flags |= ExtraInk::SCALE_BY_RATIO;
    return extra_ink;
}

int32_t SetInkReduction(NqmInstance& instance, const InkReductionValue& value) {
    // The current record is passed in, so weights and type set before are carried over into the
    // new one.
    const auto extra_ink = Attempt([&] { return WithInkReduction(instance.values.extra_ink, value, *instance.pool); });
    if (!extra_ink) return BAD_INK_REDUCTION;
    instance.values.extra_ink = *extra_ink;
    return NQM_OK;
}

bool StoreInkData(NqmInstance& instance, size_t group, const InkDataValue& value) {
    if ((instance.create_mode & CREATE_ABR) == 0) return NqmFail(DETAIL_INK_DATA_NEEDS_ABR);
    if (CheckDutyFactorBlock(instance.values.duty[1]) != DutyFactorCheck::Valid)
        return NqmFail(DETAIL_INK_DATA_NEEDS_DUTY_FACTOR);
    // Null data is fine for a length of 0, which stores an empty block. A bad length or pointer is
    // refused without a detail code.
    if (value.length < 0 || (value.length > 0 && !value.data)) return false;
    // The data is copied into the pool, so the caller may release its buffer after the call.
    instance.values.ink_data[group] = instance.pool->Copy(std::span(value.data, static_cast<size_t>(value.length)));
    return true;
}

int32_t SetInkData(NqmInstance& instance, size_t group, const InkDataValue& value) {
    if (!Succeeds([&] { return StoreInkData(instance, group, value); })) return INK_DATA_REFUSED[group];
    return NQM_OK;
}

template <typename Record>
const Record& As(const void* values) {
    // Nothing checks the type: the kind passed by the caller is a promise about what the pointer
    // refers to.
    return *static_cast<const Record*>(values);
}

// Kinds that exist per plane group share one setter and differ only in the group index, 0 or 1.
int32_t SetValueOfKind(NqmInstance& instance, int32_t kind, const void* values) {
    ExtraInk& extra_ink = instance.values.extra_ink;
    switch (kind) {
        case NQM_HALF_SCALE_OPTION: return SetHalfScaleOption(instance, As<int32_t>(values));
        case NQM_BLACK_WHITE_FIX: return SetBlackWhiteFix(instance, As<int32_t>(values));
        case NQM_THRESHOLD_LEVELS: return SetThresholdLevels(instance, 0, As<NqmValueBlock::LevelList>(values));
        case NQM_THRESHOLD_LEVELS_1: return SetThresholdLevels(instance, 1, As<NqmValueBlock::LevelList>(values));
        case NQM_BLANK_OPTION: return SetBlankOption(instance, As<int32_t>(values));
        case NQM_CALIB_MDF: return SetDuty(instance, 0, As<DutyBlock>(values));
        case NQM_CALIB_OTHER_MDF_1: return SetDuty(instance, 1, As<DutyBlock>(values));
        case NQM_LUT_ADJUST_W_PRINT_OUTPUT: return SetExtraInkType(extra_ink, As<ExtraInkOutputValue>(values));
        case NQM_LUT_ADJUST_W_PRINT_CALC_W: return SetExtraInkWeights(extra_ink, As<ExtraInkCalcValue>(values));
        case NQM_LUT_ADJUST_W_PRINT_REDUCTION_INK: return SetInkReduction(instance, As<InkReductionValue>(values));
        case NQM_INK_DATA: return SetInkData(instance, 0, As<InkDataValue>(values));
        case NQM_INK_DATA_1: return SetInkData(instance, 1, As<InkDataValue>(values));
        default: return NQM_VALUE_UNKNOWN_KIND;
    }
}

}  // namespace

int32_t NQM_SetValue(NqmInstance* instance, int32_t kind, const void* values) {
    if (!instance) return NQM_VALUE_NULL;
    if (!values) return NQM_VALUE_NULL_VALUES;
    // Job start builds its tables from these values, so a later change would not reach them.
    if (instance->started) return NQM_VALUE_JOB_STARTED;
    const auto* refusal = std::ranges::find(DIRECT_SET_REFUSALS, kind, &DirectSetRefusal::kind);
    // Refused by kind alone, before the value is read, so a direct ink set gets this code even
    // when the value is out of range too.
    if (instance->ink_set.IsDirect() && refusal != std::end(DIRECT_SET_REFUSALS)) return refusal->code;
    return SetValueOfKind(*instance, kind, values);
}

}  // namespace kova::halftone
