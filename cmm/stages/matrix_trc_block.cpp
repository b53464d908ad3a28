/*
 * Turns a matrix between two curve sets into lookup tables and fixed-point coefficients.
 * SetupMatrixTrcStage fills one MatrixTrcBlock: the input curves become tables, gammas being sized
 * by the source's bit depth, then the matrix's type picks a BuildFixedMatrix overload, and the
 * output curves become tables for TABLE_BITS. Each overload writes the shift together with the
 * coefficients it scaled, so the two have to be changed together.
 */
#include "cmm/stages/matrix_trc_block.h"

#include <algorithm>
#include <cmath>

#include "base/util/arithmetic.h"

namespace kova::cmm {
namespace {

constexpr int32_t MAX_FRACTION_BITS = 14;
constexpr int32_t COEFFICIENT_ONE = 1 << MAX_FRACTION_BITS;

// How many fraction bits have to go for the largest coefficient to fit.
int32_t DroppedBits(const Matrix3& matrix) {
    double largest = 0;
    for (const Vec3& row : matrix)
        for (const double value : row) largest = std::max(largest, std::abs(value));
    // A largest magnitude of 1.9 keeps 14 fraction bits, 2.5 keeps 13, and anything from 4 up
    // keeps 12.
    return largest < 2 ? 0 : largest < 4 ? 1 : 2;
}

void BuildFixedMatrix(const RationalMatrix& rationals, MatrixTrcBlock& block) {
    const Matrix3 matrix = ToDoubles(rationals);
    const int32_t dropped = DroppedBits(matrix);
    // With 2.5 as the largest value one bit goes: 2.5 * 16384 is 40960, halved to 20480, and the
    // shift is 13.
    block.shift = MAX_FRACTION_BITS - dropped;
    block.matrix = MapMatrix(matrix, [dropped](double value) {
        // Only the shift by two is rounded.
        return SaturatingCast(value * COEFFICIENT_ONE + (value < 0 ? -0.5 : 0.5) + (dropped == 2 ? 2 : 0)) >> dropped;
    });
}

void BuildFixedMatrix(const ScaledMatrix& scaled, MatrixTrcBlock& block) {
    const Matrix3 inverse = CofactorInverse(ToDoubles(scaled.scale));
    Matrix3 matrix = ToDoubles(scaled.matrix);
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column) matrix[row][column] *= inverse[row][column];
    // The shift has to come from the product, since two factors of 1.5 already give 2.25 and cost
    // a bit.
    block.shift = MAX_FRACTION_BITS - DroppedBits(matrix);
    block.matrix =
        MapMatrix(matrix, [&](double value) { return ShiftLeftSaturated(SaturatingCast(value), block.shift); });
}

void BuildFixedMatrix(const MatrixPair& pair, MatrixTrcBlock& block) {
    const Matrix3 first = ToDoubles(pair.first);
    const Matrix3 second = ToDoubles(pair.second);
    // Both matrices share one shift, so the larger need decides: maxima of 1.2 and 3 give 13 for
    // both. The offsets are rounded to whole numbers and do not carry the shift.
    block.shift = MAX_FRACTION_BITS - std::max(DroppedBits(first), DroppedBits(second));
    const auto to_fixed = [&](double value) { return SaturatingCast(value * PowerOfTwo(block.shift) + 0.5); };
    block.matrix = MapMatrix(first, to_fixed);
    block.second_matrix = MapMatrix(second, to_fixed);
    for (size_t i = 0; i < 3; ++i) block.offsets[i] = SaturatingCast(pair.offsets[i].Value() + 0.5);
}

CurveTableSet NarrowTables(const StageTables& set) {
    CurveTableSet tables;
    for (const std::vector<int32_t>& table : set.tables) tables.emplace_back(table.begin(), table.end());
    return tables;
}

std::vector<uint16_t> GammaTable(int32_t bits, double exponent) {
    std::vector<uint16_t> table(size_t{1} << std::min(bits, TABLE_BITS));
    const auto last = static_cast<double>(table.size() - 1);
    // Up to 8 bits the entries run to TABLE_MAX; a deeper source keeps its own range, so a 10-bit
    // table ends at 1023. `bits` must be at least 1, or `last` is 0 and the first entry divides 0
    // by 0.
    const double scale = bits <= 8 ? TABLE_MAX : last;
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = SaturatingCast<uint16_t>(std::pow(static_cast<double>(i) / last, exponent) * scale);
    return table;
}

CurveTableSet BuildTrcTables(const StageCurveSet& curves, int32_t bits, bool invert_gamma) {
    if (const auto* set = std::get_if<StageTables>(&curves)) return NarrowTables(*set);
    // Only the positive half comes back here; SetupMatrixTrcStage fetches the input's negative
    // half itself. A set without curves gives an empty result.
    if (const auto* pair = std::get_if<StageTablePair>(&curves)) return NarrowTables(pair->positive);
    CurveTableSet tables;
    if (const auto* set = std::get_if<StageGammas>(&curves)) {
        for (const Rational gamma : set->gammas)
            tables.push_back(GammaTable(bits, invert_gamma ? 1 / gamma.Value() : gamma.Value()));
    }
    return tables;
}

}  // namespace

MatrixTrcBlock SetupMatrixTrcStage(const MatrixTrcDescription& description, int32_t source_bits) {
    MatrixTrcBlock block;
    block.input_tables = BuildTrcTables(description.input_curves, source_bits, true);
    if (const auto* pair = std::get_if<StageTablePair>(&description.input_curves))
        block.negative_input_tables = NarrowTables(pair->negative);
    std::visit([&](const auto& matrix) { BuildFixedMatrix(matrix, block); }, description.matrix);
    block.output_tables = BuildTrcTables(description.output_curves, TABLE_BITS, false);
    return block;
}

}  // namespace kova::cmm
