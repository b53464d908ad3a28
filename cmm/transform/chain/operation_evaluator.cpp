#include "cmm/transform/chain/operation_evaluator.h"

#include "base/util/arithmetic.h"
#include "base/util/overloaded.h"
#include "cmm/icc/cmm_error.h"

namespace kova::cmm {
namespace {

constexpr int32_t CURVE_WEIGHT_BITS = 15;
constexpr size_t MIN_STRETCHED_ENTRIES = 256;

bool Maps(const CmmOperation& operation, SpaceId from, SpaceId to) {
    return operation.input_space == from && operation.output_space == to;
}

bool IsStretched(const CmmOperation& operation, const CmmCurveSet& set, size_t channel) {
    if (set.scaling != TableScaling::LutInput) return set.scaling == TableScaling::ToneCurve;
    return channel == 0 && operation.input_space == SpaceId::Lab && operation.lab_encoding == LabEncoding::Version2 &&
           set.tables[channel].size() >= MIN_STRETCHED_ENTRIES;
}

int32_t LookUpCurve(const std::vector<int32_t>& table, bool stretched, int32_t value) {
    constexpr int64_t ONE = 1 << CURVE_WEIGHT_BITS;
    constexpr int32_t SHIFT = CURVE_WEIGHT_BITS - TABLE_TO_CARRY_SHIFT;
    const int64_t last = std::ssize(table) - 1;
    if (last == 1) {
        const int64_t rise = SaturatingCast<int64_t>(value / double{TABLE_MAX} * (table[1] - table[0]));
        return Saturate32(int64_t{table[0]} * (1 << TABLE_TO_CARRY_SHIFT) + rise);
    }
    const int64_t position = (value >> TABLE_TO_CARRY_SHIFT) * (stretched ? last + 1 : last);
    const bool beyond = position / TABLE_MAX >= last;
    const auto cell = static_cast<size_t>(beyond ? last - 1 : position / TABLE_MAX);
    const int64_t upper = beyond ? ONE : position % TABLE_MAX / 2;
    return Saturate32(((ONE - upper) * table[cell] + upper * table[cell + 1] + (1 << (SHIFT - 1))) >> SHIFT);
}

// `curve` takes the channel, the magnitude and whether the value was negative.
template <typename Curve>
void ApplyMirrored(ColourValues& values, size_t channels, bool restore_sign, Curve curve) {
    for (size_t channel = 0; channel < channels; ++channel) {
        const bool negative = values[channel] < 0;
        const int32_t result = curve(channel, Saturate32(std::abs(int64_t{values[channel]})), negative);
        values[channel] = !negative ? result : std::max(result, 0) * (restore_sign ? -1 : 1);
    }
}

void ReduceToGrayInput(const CmmOperation& operation, Triple values) {
    if (Maps(operation, SpaceId::Xyz, SpaceId::Gray)) DoubleFirst(values);
    if (Maps(operation, SpaceId::Lab, SpaceId::Gray)) LabLToY(values, operation.lab_encoding);
}

void ExpandGrayOutput(const CmmOperation& operation, Triple values) {
    if (Maps(operation, SpaceId::Gray, SpaceId::Xyz)) GrayToXyz(values);
    if (Maps(operation, SpaceId::Gray, SpaceId::Lab)) GrayToLab(values, operation.lab_encoding);
}

}  // namespace

OperationEvaluator::OperationEvaluator(const CmmOperationList& operations, const EvaluationOptions& options)
    : m_Operations(operations), m_Options(options) {
    ReportingNoMemoryAs(CmmError::CannotBuild, [&] {
        for (const CmmOperation& operation : operations) m_Workspaces.push_back(CreateOperationWorkspace(operation));
    });
}

OperationEvaluator::OperationWorkspace OperationEvaluator::CreateOperationWorkspace(const CmmOperation& operation) {
    OperationWorkspace workspace;
    if (const auto* data = std::get_if<MatrixOperation>(&operation.data)) {
        RationalMatrix matrix = data->from_whites ? ColorantMatrixFromWhites(data->matrix) : data->matrix;
        if (Maps(operation, SpaceId::Rgb, SpaceId::Xyz)) matrix = EqualiseColorantMatrix(matrix);
        if (Maps(operation, SpaceId::Xyz, SpaceId::Rgb)) matrix = NormaliseColorantMatrix(matrix);
        workspace.matrix = ToDoubles(matrix);
        for (size_t i = 0; data->offsets && i < workspace.offsets.size(); ++i)
            workspace.offsets[i] = SaturatingCast((*data->offsets)[i].Value() * CARRY_ONE);
    } else if (const auto* grid = std::get_if<ColourGrid>(&operation.data)) {
        const bool cmyk_to_connection =
            Maps(operation, SpaceId::Cmyk, SpaceId::Lab) || Maps(operation, SpaceId::Cmyk, SpaceId::Xyz);
        if (cmyk_to_connection && HasEqualAxes(*grid)) {
            workspace.cmyk_table = BuildCornerOffsetTable(*grid);
        } else {
            workspace.interpolator.emplace(*grid);
        }
    }
    return workspace;
}

bool OperationEvaluator::ConvertsSource() const {
    return m_Options.lab_source && m_Operations.front().input_space == SpaceId::Xyz;
}

bool OperationEvaluator::ConvertsDestination() const {
    const CmmOperation& last = m_Operations.back();
    if (!m_Options.to_connection_space || last.output_space != SpaceId::Xyz) return false;
    return m_Options.lab_destination ||
           (last.Is<WhiteScaling>() && m_Operations.size() > 1 && m_Operations.end()[-2].output_space == SpaceId::Lab);
}

void OperationEvaluator::Evaluate(ColourValues& values, ColourValues* probe, size_t probed_index) {
    SpaceId space = ConvertsSource() ? SpaceId::Lab : m_Operations.front().input_space;
    LabEncoding encoding = m_Operations.front().lab_encoding;
    for (size_t index = 0; index < m_Operations.size(); ++index) {
        const CmmOperation& operation = m_Operations[index];
        HandOver(space, encoding, operation, FirstThree(values));
        if (probe && index == probed_index) *probe = values;

        const bool gray_curve = m_Options.connect_gray && operation.IsCurves();
        if (gray_curve) ReduceToGrayInput(operation, FirstThree(values));
        Apply(index, values);
        if (gray_curve) ExpandGrayOutput(operation, FirstThree(values));
        space = operation.output_space;
        encoding = operation.lab_encoding;
    }
    if (ConvertsDestination()) XyzToLabValues(FirstThree(values), encoding);
}

void OperationEvaluator::Apply(size_t index, ColourValues& values) {
    const CmmOperation& operation = m_Operations[index];
    OperationWorkspace& workspace = m_Workspaces[index];
    const bool skipped =
        (m_Options.skip_first_curves && index == 0) || (m_Options.skip_last_curves && index + 1 == m_Operations.size());
    const auto tables = [&](const CmmCurveSet& set) {
        ApplyMirrored(values, set.tables.size(), m_Options.restore_sign, [&](size_t channel, int32_t value, bool) {
            return skipped ? value : LookUpCurve(set.tables[channel], IsStretched(operation, set, channel), value);
        });
    };
    const auto formulas = [&](const ParametricCurveSet& set) {
        ApplyMirrored(values, set.curves.size(), m_Options.restore_sign,
                      [&](size_t channel, int32_t value, bool negative) {
                          return EvaluateParametricCurve(set.curves[channel], value, {}, negative);
                      });
    };
    std::visit(
        Overloaded{tables, formulas,
                   [&](const MatrixOperation&) { EvalMatrixOperation(operation, workspace, FirstThree(values)); },
                   [&](const ColourGrid&) { EvalGridOperation(operation, workspace, values); },
                   [&](const WhiteScaling& scaling) { ScaleByWhiteRatio(scaling, FirstThree(values)); },
                   [&](const BlackPointScaling& scaling) {
                       ScaleBlackPoint(scaling, operation.input_space, operation.lab_encoding, FirstThree(values));
                   }},
        operation.data);
}

void OperationEvaluator::EvalMatrixOperation(const CmmOperation& operation, const OperationWorkspace& workspace,
                                             Triple values) const {
    const auto add_offsets = [&] {
        for (size_t i = 0; i < values.size(); ++i) values[i] = Saturate32(int64_t{values[i]} + workspace.offsets[i]);
    };
    // A colorant matrix also moves between the scales of device values and XYZ.
    BitDepths bits;
    if (Maps(operation, SpaceId::Xyz, SpaceId::Rgb)) bits.in = XYZ_CARRY_BITS;
    if (Maps(operation, SpaceId::Rgb, SpaceId::Xyz)) bits.out = XYZ_CARRY_BITS;

    const bool offsets_first = operation.input_space == SpaceId::LumaChroma;
    if (offsets_first) add_offsets();
    ApplyMatrix(workspace.matrix, bits, values);
    if (!offsets_first) add_offsets();
    if (m_Options.keep_negative_rgb || !Maps(operation, SpaceId::LumaChroma, SpaceId::Rgb)) return;
    for (int32_t& value : values) value = std::max(value, 0);
}

void OperationEvaluator::EvalGridOperation(const CmmOperation& operation, OperationWorkspace& workspace,
                                           ColourValues& values) {
    if (workspace.cmyk_table) {
        Cmyk inks;
        for (size_t i = 0; i < inks.size(); ++i) inks[i] = values[i] >> TABLE_TO_CARRY_SHIFT;
        std::ranges::transform(InterpolateGrid4to3Fixed(*workspace.cmyk_table, inks), values.begin(),
                               [](int32_t value) { return ShiftLeftSaturated(value, TABLE_TO_CARRY_SHIFT); });
    } else if (operation.input_space == SpaceId::Rgb) {
        workspace.interpolator->InterpolateTetrahedral(values, {});
    } else {
        workspace.interpolator->InterpolateMultilinear(values, {});
    }
}

void HandOver(SpaceId space, LabEncoding encoding, const CmmOperation& next, Triple values) {
    if (space == SpaceId::Xyz && next.input_space == SpaceId::Lab) XyzToLabValues(values, next.lab_encoding);
    if (space != SpaceId::Lab) return;
    // White scaling can bring a colour back into range, so its input is not clipped.
    if (next.input_space == SpaceId::Xyz)
        LabToXyzFixed(values, {CARRY_BITS, XYZ_CARRY_BITS}, encoding, !next.Is<WhiteScaling>());
    if (next.input_space != SpaceId::Lab || next.lab_encoding == encoding) return;
    for (int32_t& value : values)
        value = Saturate32(encoding == LabEncoding::Version2 ? FromVersion2Scale<int64_t>(value)
                                                             : ToVersion2Scale<int64_t>(value));
}

void XyzToLabValues(Triple values, LabEncoding encoding) {
    XyzToLabFixed(values, {XYZ_CARRY_BITS, CARRY_BITS}, encoding);
}

std::vector<std::vector<int32_t>> SampleOperationRamp(const CmmOperationList& operations, int32_t samples) {
    OperationEvaluator evaluator(operations, {.keep_negative_rgb = false, .connect_gray = false});
    const SpaceId space = operations.front().input_space;
    std::vector<std::vector<int32_t>> responses(OutputChannels(operations));
    for (int64_t sample = 0; sample < samples; ++sample) {
        const auto level = static_cast<int32_t>(sample * CARRY_ONE / (samples - 1));
        ColourValues values{};
        if (space == SpaceId::Rgb) values = {level, level, level};
        if (space == SpaceId::LumaChroma) values = {level, CARRY_ONE / 2, CARRY_ONE / 2};
        evaluator.Evaluate(values);
        for (size_t channel = 0; channel < responses.size(); ++channel)
            responses[channel].push_back(std::min(ShiftRightRounded(values[channel], TABLE_TO_CARRY_SHIFT), TABLE_MAX));
    }
    return responses;
}

}  // namespace kova::cmm
