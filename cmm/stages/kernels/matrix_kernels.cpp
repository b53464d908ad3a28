// Input curves, a matrix and output curves, with Lab in place of XYZ on the connection side when the flags ask for it.

#include "base/util/arithmetic.h"
#include "cmm/stages/kernels/kernel_dispatch.h"
#include "cmm/stages/kernels/row_cursor.h"

namespace kova::cmm {
namespace {

// The second row of the matrix is the only one used when there is a single output.
constexpr size_t LUMINANCE_ROW = 1;

// Fixed-point product: the coefficients carry m_Shift fractional bits, which are shifted out at
// the end.
template <size_t Inputs, size_t Outputs>
class IntegerMatrix {
public:
    explicit IntegerMatrix(const CmmStage& stage)
        : m_Matrix(stage.matrix_trc.matrix), m_Shift(stage.matrix_trc.shift) {}

    // A single input feeds all three columns; a single output is the luminance.
    Pixel<Outputs> operator()(const Pixel<Inputs>& input) const {
        Pixel<Outputs> output;
        for (size_t channel = 0; channel < Outputs; ++channel) {
            const auto& row = m_Matrix[Outputs == 1 ? LUMINANCE_ROW : channel];
            // Half a unit, so that the shift rounds to nearest; this needs a shift of at least 1.
            // With a shift of 10, a coefficient of 512 and an input of 101, the sum is 51712 + 512
            // and the result 51, where plain truncation would give 50.
            int64_t sum = 1 << (m_Shift - 1);
            for (size_t column = 0; column < row.size(); ++column) sum += int64_t{row[column]} * input[column % Inputs];
            // MatrixRow uses the result as an index into an output table, while negative
            // coefficients or large sums can leave the table's range.
            output[channel] = ClampToTable(sum >> m_Shift);
        }
        return output;
    }

private:
    FixedMatrix m_Matrix;
    int32_t m_Shift;
};

// The stage's coefficients, corrected for the white of the connection space when that is one of its sides.
RationalMatrix BuildRationalMatrix(const CmmStage& stage) {
    // A coefficient of 512 with a shift of 10 becomes 512/1024. Only DoubleMatrix calls this
    // function; IntegerMatrix multiplies by the stage's coefficients as they are.
    const RationalMatrix matrix = MapMatrix(stage.matrix_trc.matrix, [&](int32_t coefficient) {
        return Rational{coefficient, 1 << stage.matrix_trc.shift};
    });
    // The direction towards the connection space is tested first and wins if both flags are set.
    if (stage.HasAll(STAGE_TO_CONNECTION_SPACE)) return EqualiseColorantMatrix(matrix);
    return stage.HasAll(STAGE_FROM_CONNECTION_SPACE) ? NormaliseColorantMatrix(matrix) : matrix;
}

// The denominators are powers of two, so the sums are exact.
class DoubleMatrix {
public:
    // PlainInput picks this class for three inputs and three outputs with 16 bits on at least one
    // side. The rational work is done here, once for each row, and not for each pixel.
    explicit DoubleMatrix(const CmmStage& stage) : m_Matrix(ToDoubles(BuildRationalMatrix(stage))) {}

    Pixel<3> operator()(const Pixel<3>& input) const {
        Pixel<3> output;
        for (size_t channel = 0; channel < output.size(); ++channel) {
            const Vec3& row = m_Matrix[channel];
            output[channel] = SaturatingCast<uint16_t>(row[0] * input[0] + row[1] * input[1] + row[2] * input[2] + 0.5);
        }
        return output;
    }

private:
    Matrix3 m_Matrix;
};

// From the samples to the matrix's input.
template <size_t Inputs, size_t Outputs, int SourceBits, int DestinationBits>
class PlainInput {
public:
    using Sample = SampleOfBits<SourceBits>;
    static constexpr size_t INPUTS = Inputs;
    // ToLab needs three channels, so members with one input or one output drop that branch at
    // compile time.
    static constexpr bool WRITES_LAB = Inputs == Outputs;
    using Matrix = std::conditional_t<Inputs == Outputs && (SourceBits == 16 || DestinationBits == 16), DoubleMatrix,
                                      IntegerMatrix<Inputs, Outputs>>;

    // Lab input takes both flags: the stage must start from the connection space, and that space
    // must be Lab.
    explicit PlainInput(const CmmStage& stage)
        : m_Tables(TableAddresses<Inputs>(stage.matrix_trc.input_tables)),
          m_Encoding(stage.description.lab_encoding),
          m_Lab(stage.HasAll(STAGE_FROM_CONNECTION_SPACE | STAGE_LAB_CONNECTION)) {}

    Pixel<Inputs> operator()(Pixel<Inputs> samples) const {
        if constexpr (READS_LAB) {
            if (m_Lab) return FromLab(samples);
        }
        // The sample is itself the index, so a table needs an entry for every value: 256 for 8-bit
        // samples, 65536 for 16-bit ones.
        for (size_t channel = 0; channel < Inputs; ++channel) samples[channel] = m_Tables[channel][samples[channel]];
        return samples;
    }

private:
    // Three-output members read Lab at all depths. With one output only the 8 to 16 member does;
    // the others go through the tables whatever m_Lab says.
    static constexpr bool READS_LAB = Inputs == 3 && (Outputs == 3 || SourceBits < DestinationBits);

    // Takes the place of the input tables. The helpers change the values in place, hence the
    // parameter by value, and only the 16-bit one is told the encoding.
    Pixel<3> FromLab(Pixel<3> values) const {
        SourceBits == 8 ? Lab8ToXyz16(values) : Lab16ToXyz(values, m_Encoding);
        return values;
    }

    // These point into the stage's vectors, which must not be resized while the row runs.
    std::array<const uint16_t*, Inputs> m_Tables;
    LabEncoding m_Encoding;
    bool m_Lab;
};

// The same for samples that may be negative.
template <typename SampleType>
class ExtendedInput {
public:
    using Sample = SampleType;
    static constexpr size_t INPUTS = 3;
    static constexpr bool WRITES_LAB = false;
    using Matrix = IntegerMatrix<3, 3>;

    // TableAddresses gives null for an empty set. DispatchMatrixTrcKernel chooses this family only
    // when the negative set has tables.
    explicit ExtendedInput(const CmmStage& stage)
        : m_Positive(TableAddresses<INPUTS>(stage.matrix_trc.input_tables)),
          m_Negative(TableAddresses<INPUTS>(stage.matrix_trc.negative_input_tables)) {}

    Pixel<INPUTS> operator()(Pixel<INPUTS> samples) const {
        for (size_t channel = 0; channel < INPUTS; ++channel) {
            const int32_t sample = samples[channel];
            // The negative table is indexed by magnitude and its entry negated: a sample of -5
            // gives minus entry 5. Zero takes this branch too, and with an unsigned sample type it
            // is the only value that does.
            samples[channel] = sample > 0 ? m_Positive[channel][sample] : -m_Negative[channel][-sample];
        }
        return samples;
    }

private:
    std::array<const uint16_t*, INPUTS> m_Positive;
    std::array<const uint16_t*, INPUTS> m_Negative;
};

Pixel<3> ToLab(Pixel<3> values, LabEncoding encoding) {
    XyzToLab16(values, encoding);
    return values;
}

// Converts a whole row: input step, matrix, output tables, optional Lab, optional reduction to
// bytes. The Input class decides the sample type, the matrix class and whether Lab output is
// compiled in, so one loop serves both families.
template <typename Input, size_t Outputs, int DestinationBits>
void MatrixRow(CmmStage& stage, const uint8_t* source, uint8_t* destination) {
    const Input linearise(stage);
    const typename Input::Matrix multiply(stage);
    const auto output_tables = TableAddresses<Outputs>(stage.matrix_trc.output_tables);
    const bool lab = stage.HasAll(STAGE_TO_CONNECTION_SPACE | STAGE_LAB_CONNECTION);
    const bool dithered = stage.HasAll(CMM_CONVERT_DITHER);
    auto in = SourceCursor<typename Input::Sample, Input::INPUTS>(stage.pixels, source);
    auto out = DestinationCursor<SampleOfBits<DestinationBits>, Outputs>(stage.pixels, destination);
    RowDither dither(stage);

    // A count of zero or less writes nothing and leaves the dither state as it was.
    for (int32_t left = stage.pixels.pixels_per_row; left > 0; --left) {
        Pixel<Outputs> values = multiply(linearise(in.Read()));
        for (size_t channel = 0; channel < Outputs; ++channel)
            values[channel] = output_tables[channel][values[channel]];
        // This comes after the output tables and before the reduction, because XyzToLab16 works on
        // the 16-bit values.
        if constexpr (Input::WRITES_LAB) {
            if (lab) values = ToLab(values, stage.description.lab_encoding);
        }
        // A 16-bit destination skips this. One draw of noise serves all channels of a pixel.
        // Without dither, 1000 becomes (1000 + 128) >> 8 = 4, or (1000 - 128) >> 8 = 3 with one
        // output; ToByte clamps what falls below zero.
        if constexpr (DestinationBits == 8) {
            // The members with one output take the bias off.
            const int32_t bias = dithered ? dither.Next() : BYTE_ROUNDING;
            for (int32_t& value : values) value = ToByte(value, Outputs == 1 ? -bias : bias);
        }
        out.Write(values);
    }
    // The generator goes on from here in the next row; otherwise each row would repeat the same
    // sequence. The checkerboard's phase comes from row_counter, which is not changed here.
    dither.SaveTo(stage);
}

// The table describes both sample types as 8 bits, so the choice between 32-bit signed and byte
// samples is left until the row runs.
void ExtendedByteRow(CmmStage& stage, const uint8_t* source, uint8_t* destination) {
    const StageKernel row =
        stage.ReadsSignedRgb() ? MatrixRow<ExtendedInput<int32_t>, 3, 8> : MatrixRow<ExtendedInput<uint8_t>, 3, 8>;
    row(stage, source, destination);
}

// The keys and the function come from the same parameters, so an entry cannot advertise a format
// that its kernel does not handle.
template <size_t Inputs, size_t Outputs, int SourceBits, int DestinationBits>
constexpr KernelMember MEMBER = {
    Inputs, Outputs, SourceBits, DestinationBits,
    MatrixRow<PlainInput<Inputs, Outputs, SourceBits, DestinationBits>, Outputs, DestinationBits>};

constexpr KernelMember Matrix3x3_8to8 = MEMBER<3, 3, 8, 8>;
constexpr KernelMember Matrix3x3_8to16 = MEMBER<3, 3, 8, 16>;
constexpr KernelMember Matrix3x3_16to8 = MEMBER<3, 3, 16, 8>;
constexpr KernelMember Matrix3x3_16to16 = MEMBER<3, 3, 16, 16>;
constexpr KernelMember Matrix3x1_8to8 = MEMBER<3, 1, 8, 8>;
constexpr KernelMember Matrix3x1_8to16 = MEMBER<3, 1, 8, 16>;
constexpr KernelMember Matrix3x1_16to8 = MEMBER<3, 1, 16, 8>;
constexpr KernelMember Matrix3x1_16to16 = MEMBER<3, 1, 16, 16>;
constexpr KernelMember Matrix1x3_8to8 = MEMBER<1, 3, 8, 8>;
constexpr KernelMember Matrix1x3_8to16 = MEMBER<1, 3, 8, 16>;
constexpr KernelMember Matrix1x3_16to8 = MEMBER<1, 3, 16, 8>;
constexpr KernelMember Matrix1x3_16to16 = MEMBER<1, 3, 16, 16>;

// RunMember finds only what is listed here. The keys are all different, so the order does not
// affect the choice.
constexpr KernelMember FAMILY[] = {
    Matrix3x3_8to8,  Matrix3x3_8to16,  Matrix3x3_16to8, Matrix3x3_16to16, Matrix3x1_8to8,  Matrix3x1_8to16,
    Matrix3x1_16to8, Matrix3x1_16to16, Matrix1x3_8to8,  Matrix1x3_8to16,  Matrix1x3_16to8, Matrix1x3_16to16,
};

constexpr KernelMember MatrixExt3x3_8to8 = {3, 3, 8, 8, ExtendedByteRow};
constexpr KernelMember MatrixExt3x3_16to16 = {3, 3, 16, 16, MatrixRow<ExtendedInput<uint16_t>, 3, 16>};

// Stages with negative tables have kernels for equal depths only; 8 to 16 or 16 to 8 ends as
// BadMatrix.
constexpr KernelMember EXTENDED_FAMILY[] = {MatrixExt3x3_8to8, MatrixExt3x3_16to16};

}  // namespace

StageError DispatchMatrixTrcKernel(CmmStage& stage, const uint8_t* source, uint8_t* destination) {
    const MatrixTrcBlock& block = stage.matrix_trc;
    // The kernels read through the table addresses without a test, and an empty set would give
    // them null.
    if (block.input_tables.empty() || block.output_tables.empty()) return StageError::BadMatrix;
    // The kernels multiply by a single matrix, so a pair is refused. std::get throws for any other
    // kind of description; RunStageKernel has made sure of the kind before it calls.
    if (std::holds_alternative<MatrixPair>(std::get<MatrixTrcDescription>(stage.description.kind).matrix))
        return StageError::BadMatrix;
    const bool ran = block.negative_input_tables.empty() ? RunMember(FAMILY, stage, source, destination)
                                                         : RunMember(EXTENDED_FAMILY, stage, source, destination);
    return ran ? StageError::None : StageError::BadMatrix;
}

}  // namespace kova::cmm
