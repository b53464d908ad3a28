// 3 x 3 matrices, indexed by row and then column.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "cmm/icc/maths/lab.h"

namespace kova::cmm {

struct Rational {
    int32_t numerator = 0;
    int32_t denominator = 1;

    constexpr double Value() const { return static_cast<double>(numerator) / denominator; }
};

template <typename T>
using Matrix3Of = std::array<std::array<T, 3>, 3>;
using Matrix3 = Matrix3Of<double>;
using RationalMatrix = Matrix3Of<Rational>;

template <typename T, typename Function>
auto MapMatrix(const Matrix3Of<T>& matrix, Function function) {
    Matrix3Of<decltype(function(matrix[0][0]))> result;
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column) result[row][column] = function(matrix[row][column]);
    return result;
}

bool HasZeroDenominator(const RationalMatrix& matrix);

// This and every function below that takes rationals throw UnsupportedProfile for a zero denominator.
Matrix3 ToDoubles(const RationalMatrix& matrix);

double Determinant(const Matrix3& matrix);
// Not finite for a singular matrix.
Matrix3 CofactorInverse(const Matrix3& matrix);
// A singular matrix counts as the diagonal of the D50 white.
Matrix3 InvertColorantMatrix(const Matrix3& matrix);
// Both give none for a matrix that is nearly singular.
std::optional<Matrix3> InvertMatrix3(const Matrix3& matrix);
std::optional<Vec3> SolveMatrix3(const Matrix3& matrix, const Vec3& vector);

Vec3 MultiplyMatrix3Vec(const Matrix3& matrix, const Vec3& vector);
void ApplyMatrix(const Matrix3& matrix, BitDepths bits, Triple values);

// The inverse of the matrix whose rows are the three colorants, in 16.16.
RationalMatrix ColorantMatrixFromWhites(const RationalMatrix& colorants);
// second x first with `bits` fraction bits, each row corrected to a sum of 1 so that white stays white.
RationalMatrix CombineColorantMatrices(int32_t bits, const RationalMatrix& first, const RationalMatrix& second);
// Corrected to map the D50 white to (1, 1, 1).
RationalMatrix NormaliseColorantMatrix(const RationalMatrix& matrix);
// Corrected to map (1, 1, 1) to the D50 white.
RationalMatrix EqualiseColorantMatrix(const RationalMatrix& matrix);

}  // namespace kova::cmm
