/*
 * Turns the print mode's white ink parameters into up to three engine records and sends them. The
 * constructor reads everything and leaves a record unset when its parameters are incomplete;
 * SendTo later passes on the ones that are set. The reduction record also needs a table from the
 * resources, which is checked before the record may point to it.
 */
#include "halftone/frontend/setup/white_print_values.h"

#include <algorithm>

#include "base/tdff/resource_ids.h"
#include "base/util/byte_reader.h"
#include "halftone/frontend/log/engine_dumps.h"

namespace kova::halftone {
namespace {

constexpr int32_t REDUCTION_TABLE_ID = 0;

// The host and the engine number the first two kinds of output the other way round.
int32_t EngineOutputType(int32_t host_type) {
    // Host types 0, 1 and 2 become 1, 0 and 2. An unknown type is treated like 0 and becomes 1.
    switch (host_type) {
        case 1: return 0;
        case 2: return 2;
        default: return 1;
    }
}

template <size_t Count>
std::array<int32_t, Count> PaddedWithZeros(std::span<const int32_t> values) {
    // Too many values are an error, not cut off. Fewer are fine: 3 values in an array of 4 leave
    // the last at 0.
    Require(values.size() <= Count, KOVA_ERR_PARAM_OUTRANGE);
    std::array<int32_t, Count> padded{};
    std::ranges::copy(values, padded.begin());
    return padded;
}

std::optional<ExtraInkCalcValue> ReadCalcValue(const CallbackParameters& params) {
    const auto rates = params.Ints(PARAM_WHITE_REDUCTION_RATE);
    const auto minima = params.Ints(PARAM_WHITE_REDUCTION_MIN);
    const auto most = params.Int(PARAM_WHITE_MAX);
    const auto least = params.Int(PARAM_WHITE_MIN);
    const auto rate = params.Int(PARAM_WHITE_RATE);
    // The record is all or nothing: one missing parameter drops it without an error, and the
    // engine is then not sent any calculation values.
    if (rates.empty() || minima.empty() || !most || !least || !rate) return std::nullopt;
    return ExtraInkCalcValue{PaddedWithZeros<NQM_INK_SLOTS>(rates), PaddedWithZeros<NQM_INK_SLOTS>(minima), *most,
                             *least, *rate};
}

std::optional<InkReductionValue> ReadReductionValue(const CallbackParameters& params) {
    constexpr size_t CHANNELS = std::tuple_size_v<decltype(InkReductionValue::target_color)>;
    const auto target = params.Ints(PARAM_REDUCTION_TARGET_COLOR);
    const auto range = params.Ints(PARAM_REDUCTION_RANGE_COLOR);
    // Only the two colours are essential. The dimension and the two indexes fall back to 0 when
    // the host gives none.
    if (target.empty() || range.empty()) return std::nullopt;
    return InkReductionValue{.dimension = params.Int(PARAM_REDUCTION_DIMENSION).value_or(0),
                             .target_color = PaddedWithZeros<CHANNELS>(target),
                             .range_color = PaddedWithZeros<CHANNELS>(range),
                             .reduction_color_idx = params.Int(PARAM_REDUCTION_COLOR_INDEX).value_or(0),
                             .reduction_white_idx = params.Int(PARAM_REDUCTION_WHITE_INDEX).value_or(0)};
}

// Reads a header of 5 bytes: table count, entries per table as 16 bits, entry size and one skipped
// byte. With 2 tables of 17 entries of 3 bytes, 102 bytes have to follow it. The whole resource
// must also reach DUMPED_REDUCTION_BYTES, however little the header declares.
bool HoldsDeclaredTables(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, ByteOrder::Little);
    const uint64_t tables = in.U8();
    const uint64_t entries = in.U16();
    const uint64_t entry_size = in.U8();
    in.Skip(1);
    return bytes.size() >= DUMPED_REDUCTION_BYTES && in.Has(tables * entries, entry_size);
}

}  // namespace

WhitePrintValues::WhitePrintValues(const SetupRequest& request, ResourceManager& resources) {
    const CallbackParameters& params = request.Params();
    // A missing parameter differs from 1 as well, so all records stay unset and SendTo does
    // nothing.
    if (params.Int(PARAM_WHITE_PRINT) != 1) return;
    m_Output = {EngineOutputType(params.Int(PARAM_WHITE_PRINT_OUTPUT).value_or(0))};
    m_Calc = ReadCalcValue(params);
    m_Reduction = ReadReductionValue(params);
    if (!m_Reduction) return;

    m_ReductionTable = resources.GetResource(tdff::ID_INK_REDUCTION_TABLES, REDUCTION_TABLE_ID);
    Require(m_ReductionTable && HoldsDeclaredTables(*m_ReductionTable), KOVA_ERR_INTERNAL);
    // The record takes a bare pointer into the resource, so m_ReductionTable has to be held for as
    // long as the record is in use.
    m_Reduction->reduction_table = m_ReductionTable->data();
}

int32_t WhitePrintValues::SendTo(NqmEngine& engine) const {
    // A result of 0 means success, and an unset record counts as success, so the next one still
    // gets its turn.
    int32_t result = m_Output ? engine.SetValue(NQM_LUT_ADJUST_W_PRINT_OUTPUT, &*m_Output) : 0;
    if (result == 0 && m_Calc) result = engine.SetValue(NQM_LUT_ADJUST_W_PRINT_CALC_W, &*m_Calc);
    if (result == 0 && m_Reduction) result = engine.SetValue(NQM_LUT_ADJUST_W_PRINT_REDUCTION_INK, &*m_Reduction);
    return result;
}

}  // namespace kova::halftone
