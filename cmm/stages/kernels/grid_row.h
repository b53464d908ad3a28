// The row loop of all grid kernels: input curves, an interpolator, output curves, and the step down to bytes.
#pragma once

#include "cmm/stages/kernels/kernel_dispatch.h"
#include "cmm/stages/kernels/row_cursor.h"

namespace kova::cmm {

// What is added to a 16-bit result before its low byte is dropped.
enum class ByteRule {
    Truncate,         // nothing
    Round,            // 128
    DitherOrRound,    // with CMM_CONVERT_DITHER the noise, from 0 to 255
    DitherOrLabRule,  // the same, but undithered version-4 Lab is truncated
    SignedDither,     // with CMM_CONVERT_DITHER the noise as a signed byte
};

constexpr ByteRule InterpolatedByteRule(size_t outputs) {
    return outputs == 3 ? ByteRule::DitherOrLabRule : ByteRule::SignedDither;
}

// The base of an interpolator. It adds BYTE_RULE and an operator() from the samples and the pixel's noise to values
// between 0 and 65535.
template <int SourceBits, size_t Inputs, size_t Outputs, typename Entry = int32_t>
struct GridAccess {
    static constexpr int SOURCE_BITS = SourceBits;
    static constexpr size_t INPUTS = Inputs;
    static constexpr size_t OUTPUTS = Outputs;
    static constexpr bool NEEDS_NOISE = false;
    // The fraction at a cell's far node, and half of it.
    static constexpr int32_t FULL = (1 << SourceBits) - 1;
    static constexpr int32_t HALF = 1 << (SourceBits - 1);

    struct Cell {
        const Entry* first_node;
        Pixel<Inputs> fractions;
    };

    explicit GridAccess(const CmmStage& stage)
        : entries(std::get<std::span<const Entry>>(stage.Grid().entries).data()),
          cells(TableAddresses<Inputs>(stage.lookup.cells)) {
        std::copy_n(stage.node_strides.begin(), strides.size(), strides.begin());
        std::copy_n(stage.corner_offsets.begin(), corners.size(), corners.begin());
    }

    Cell Locate(const Pixel<Inputs>& samples) const {
        Cell cell = {entries};
        for (size_t axis = 0; axis < Inputs; ++axis) {
            const CellPosition& position = cells[axis][samples[axis]];
            cell.first_node += position.cell * strides[axis];
            cell.fractions[axis] = position.fraction;
        }
        return cell;
    }

    static Pixel<Outputs> NodeValues(const Entry* node) {
        Pixel<Outputs> values;
        for (size_t channel = 0; channel < Outputs; ++channel) values[channel] = ClampToTable(node[channel]);
        return values;
    }

    const Entry* entries;
    std::array<const CellPosition*, Inputs> cells;
    std::array<ptrdiff_t, Inputs> strides;
    std::array<ptrdiff_t, size_t{1} << Inputs> corners;
};

// The curves on one side of the grid, when the stage has them and its flags ask for them.
template <size_t Channels>
class SideCurves {
public:
    SideCurves(const CurveTableSet& tables, bool wanted, int32_t max)
        : m_Tables(TableAddresses<Channels>(tables)), m_Max(max), m_Active(wanted && !tables.empty()) {}

    void Apply(Pixel<Channels>& pixel) const {
        if (!m_Active) return;
        for (size_t channel = 0; channel < Channels; ++channel)
            pixel[channel] = std::min<int32_t>(m_Tables[channel][pixel[channel]], m_Max);
    }

private:
    std::array<const uint16_t*, Channels> m_Tables;
    int32_t m_Max;
    bool m_Active;
};

inline int32_t UnditheredBias(ByteRule rule, const CmmStage& stage) {
    const bool version_4_lab = stage.description.lab_encoding == LabEncoding::Version4 &&
                               stage.pixels.destination.samples.format_class == FormatClass::Lab;
    return rule == ByteRule::Truncate || (rule == ByteRule::DitherOrLabRule && version_4_lab) ? 0 : BYTE_ROUNDING;
}

template <typename Interpolator, int DestinationBits>
void GridRow(CmmStage& stage, const uint8_t* source, uint8_t* destination) {
    constexpr size_t INPUTS = Interpolator::INPUTS;
    constexpr size_t OUTPUTS = Interpolator::OUTPUTS;
    constexpr ByteRule RULE = Interpolator::BYTE_RULE;
    constexpr bool CAN_DITHER = DestinationBits == 8 && RULE != ByteRule::Truncate && RULE != ByteRule::Round;

    Interpolator interpolate(stage);
    const SideCurves<INPUTS> input_curves(stage.description.input_curve_tables, stage.HasAll(CMM_CONVERT_INPUT_CURVES),
                                          Interpolator::FULL);
    const SideCurves<OUTPUTS> output_curves(stage.description.output_curve_tables,
                                            stage.HasAll(CMM_CONVERT_OUTPUT_CURVES), TABLE_MAX);
    const bool dithered = CAN_DITHER && stage.HasAll(CMM_CONVERT_DITHER);
    const int32_t undithered_bias = UnditheredBias(RULE, stage);
    auto in = SourceCursor<SampleOfBits<Interpolator::SOURCE_BITS>, INPUTS>(stage.pixels, source);
    auto out = DestinationCursor<SampleOfBits<DestinationBits>, OUTPUTS>(stage.pixels, destination);
    RowDither dither(stage);

    for (int32_t left = stage.pixels.pixels_per_row; left > 0; --left) {
        const int32_t noise = Interpolator::NEEDS_NOISE || dithered ? dither.Next() : 0;
        Pixel<INPUTS> samples = in.Read();
        input_curves.Apply(samples);
        Pixel<OUTPUTS> values = interpolate(samples, noise);
        output_curves.Apply(values);
        if constexpr (DestinationBits == 8) {
            const int32_t bias = !dithered                        ? undithered_bias
                                 : RULE == ByteRule::SignedDither ? static_cast<int8_t>(noise)
                                                                  : noise;
            for (int32_t& value : values) value = ToByte(value, bias);
        }
        out.Write(values);
    }
    dither.SaveTo(stage);
}

template <typename Interpolator, int DestinationBits>
inline constexpr KernelMember GRID_MEMBER = {Interpolator::INPUTS, Interpolator::OUTPUTS, Interpolator::SOURCE_BITS,
                                             DestinationBits, GridRow<Interpolator, DestinationBits>};

}  // namespace kova::cmm
