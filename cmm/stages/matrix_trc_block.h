#pragma once

#include <array>
#include <cstdint>

#include "cmm/stages/stage_description.h"

namespace kova::cmm {

using FixedMatrix = Matrix3Of<int32_t>;

// A matrix/TRC stage as its kernels read it.
struct MatrixTrcBlock {
    CurveTableSet input_tables;           // indexed by the sample
    CurveTableSet negative_input_tables;  // only for a table pair
    FixedMatrix matrix{};
    int32_t shift = 0;            // fraction bits of the coefficients: 14, 13 or 12
    CurveTableSet output_tables;  // indexed by the clamped result of the matrix

    // Only for a MatrixPair.
    FixedMatrix second_matrix{};
    std::array<int32_t, 3> offsets{};
};

// The description has passed CheckMatrixStage.
MatrixTrcBlock SetupMatrixTrcStage(const MatrixTrcDescription& description, int32_t source_bits);

}  // namespace kova::cmm
