#include "cmm/icc/maths/matrix3.h"

#include <cmath>

#include "base/util/arithmetic.h"
#include "cmm/icc/cmm_error.h"

namespace kova::cmm {
namespace {

// An absolute limit that does not follow the size of the elements: a diagonal of 0.04 has the
// determinant 0.000064 and counts as singular.
constexpr double NEARLY_SINGULAR = 0.0001;
constexpr Matrix3 D50_DIAGONAL = {{{D50[0], 0, 0}, {0, D50[1], 0}, {0, 0, D50[2]}}};
constexpr int COMBINE_ROUNDS = 2;
constexpr int NORMALISE_ROUNDS = 5;
constexpr int EQUALISE_ROUNDS = 2;

double Dot(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double Sum(const Vec3& row) {
    return row[0] + row[1] + row[2];
}

// Taking the other rows and columns cyclically builds the alternating sign in, so no factor of -1
// is needed. For row 0, column 1 this is m[1][2] * m[2][0] - m[1][0] * m[2][2].
double Cofactor(const Matrix3& matrix, size_t row, size_t column) {
    const Vec3& next = matrix[(row + 1) % 3];
    const Vec3& last = matrix[(row + 2) % 3];
    return next[(column + 1) % 3] * last[(column + 2) % 3] - next[(column + 2) % 3] * last[(column + 1) % 3];
}

Matrix3 Transposed(const Matrix3& matrix) {
    Matrix3 result;
    for (size_t row = 0; row < 3; ++row) result[row] = {matrix[0][row], matrix[1][row], matrix[2][row]};
    return result;
}

// `bias` is added in units of the numerator, so 0.5 is half a step. With a denominator of 1 << 28
// only magnitudes below 8 fit the numerator.
RationalMatrix ToRationals(const Matrix3& matrix, int32_t denominator, double bias) {
    return MapMatrix(matrix, [=](double value) {
        return Rational{SaturatingCast(value * denominator + bias), denominator};
    });
}

// Shares the row's distance from `target` among its elements in proportion to their size.
void CorrectRowSum(std::array<Rational, 3>& row, int32_t target) {
    // Summed in 64 bits because three numerators can exceed 32. A row that sums to zero has no
    // proportions to share by and stays as it is.
    const int64_t sum = int64_t{row[0].numerator} + row[1].numerator + row[2].numerator;
    if (sum == 0) return;
    const auto distance = static_cast<double>(std::abs(target - sum));
    for (Rational& element : row) {
        // In effect each element is multiplied by target / sum. For 32000, 16000, 16000 and a
        // target of 65536 the distance is 1536 and the shares are 768, 384 and 384, giving 32768,
        // 16384, 16384.
        const int64_t share = SaturatingCast(distance * element.numerator / static_cast<double>(sum) + 0.5);
        element.numerator = Saturate32(element.numerator + (sum < target ? share : -share));
    }
}

}  // namespace

bool HasZeroDenominator(const RationalMatrix& matrix) {
    for (const auto& row : matrix)
        for (const Rational& element : row)
            if (element.denominator == 0) return true;
    return false;
}

Matrix3 ToDoubles(const RationalMatrix& matrix) {
    Require(!HasZeroDenominator(matrix), CmmError::UnsupportedProfile);
    return MapMatrix(matrix, [](Rational element) { return element.Value(); });
}

double Determinant(const Matrix3& matrix) {
    return Dot(matrix[0], {Cofactor(matrix, 0, 0), Cofactor(matrix, 0, 1), Cofactor(matrix, 0, 2)});
}

Matrix3 CofactorInverse(const Matrix3& matrix) {
    const double determinant = Determinant(matrix);
    Matrix3 inverse;
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column)
            inverse[row][column] = Cofactor(matrix, column, row) / determinant;
    return inverse;
}

Matrix3 InvertColorantMatrix(const Matrix3& matrix) {
    // Only a determinant of exactly zero is replaced; a nearly singular matrix is still inverted
    // and can give very large elements.
    return CofactorInverse(Determinant(matrix) == 0 ? D50_DIAGONAL : matrix);
}

std::optional<Matrix3> InvertMatrix3(const Matrix3& matrix) {
    if (std::abs(Determinant(matrix)) < NEARLY_SINGULAR) return std::nullopt;
    return CofactorInverse(matrix);
}

std::optional<Vec3> SolveMatrix3(const Matrix3& matrix, const Vec3& vector) {
    const std::optional<Matrix3> inverse = InvertMatrix3(matrix);
    if (!inverse) return std::nullopt;
    return MultiplyMatrix3Vec(*inverse, vector);
}

Vec3 MultiplyMatrix3Vec(const Matrix3& matrix, const Vec3& vector) {
    return {Dot(matrix[0], vector), Dot(matrix[1], vector), Dot(matrix[2], vector)};
}

void ApplyMatrix(const Matrix3& matrix, BitDepths bits, Triple values) {
    const double scale = PowerOfTwo(bits.out) / PowerOfTwo(bits.in);
    Vec3 input;
    // The copy is needed because each row reads all three inputs while the results overwrite them.
    std::ranges::copy(values, input.begin());
    for (size_t row = 0; row < 3; ++row) values[row] = SaturatingCast(scale * Dot(matrix[row], input) + 0.5);
}

RationalMatrix ColorantMatrixFromWhites(const RationalMatrix& colorants) {
    return ToRationals(InvertColorantMatrix(ToDoubles(colorants)), FIXED16_ONE, 0);
}

RationalMatrix CombineColorantMatrices(int32_t bits, const RationalMatrix& first, const RationalMatrix& second) {
    // Multiplying the transpose of `first` by a row of `second` gives that row of second x first,
    // so the product can be built in place.
    const Matrix3 columns = Transposed(ToDoubles(first));
    Matrix3 product = ToDoubles(second);
    for (Vec3& row : product) row = MultiplyMatrix3Vec(columns, row);

    // `bits` may be 30 at most, or 1 << bits is no longer a positive int32_t.
    RationalMatrix combined = ToRationals(product, 1 << bits, 0);
    for (auto& row : combined)
        for (int round = 0; round < COMBINE_ROUNDS; ++round) CorrectRowSum(row, 1 << bits);
    return combined;
}

RationalMatrix NormaliseColorantMatrix(const RationalMatrix& matrix) {
    Matrix3 rows = ToDoubles(matrix);
    for (Vec3& row : rows) {
        // Scaling a row by its plain sum while measuring it against the white does not land in one
        // step, hence the rounds. The row (1, 0, 0) maps D50 to 0.9642, after one round to about
        // 0.9987. A sum of zero would be divided by, so it ends the loop.
        for (int round = 0; round < NORMALISE_ROUNDS && Sum(row) != 0; ++round) {
            const double shortfall = 1 - Dot(row, D50);
            const double sum = Sum(row);
            for (double& element : row) element += shortfall * element / sum;
        }
    }
    return ToRationals(rows, CARRY_ONE, 0);
}

RationalMatrix EqualiseColorantMatrix(const RationalMatrix& matrix) {
    Matrix3 rows = ToDoubles(matrix);
    for (size_t i = 0; i < 3; ++i) {
        for (int round = 0; round < EQUALISE_ROUNDS; ++round) {
            // An equal share for each element, not a proportional one, so a row that sums to zero
            // is corrected too.
            const double share = (D50[i] - Sum(rows[i])) / 3;
            for (double& element : rows[i]) element += share;
        }
    }
    return ToRationals(rows, CARRY_ONE, 0.5);
}

}  // namespace kova::cmm
