// A chain of profiles as one flat list of arithmetic operations. The list owns all its tables.
#pragma once

#include <array>
#include <optional>
#include <variant>
#include <vector>

#include "cmm/icc/maths/connection_scaling.h"
#include "cmm/icc/maths/curves.h"
#include "cmm/icc/maths/matrix3.h"
#include "cmm/transform/grid/colour_grid.h"

namespace kova::cmm {

struct MatrixOperation {
    RationalMatrix matrix;
    std::optional<std::array<Rational, 3>> offsets;
    // The rows are colorants, from which the matrix has yet to be built.
    bool from_whites = false;
};

// How the input range is spread over the n entries of a table.
enum class TableScaling {
    LutInput,   // over n - 1 steps, but over n for the L* of version 2 in a table of 256 entries or more
    LutOutput,  // over n - 1 steps
    ToneCurve,  // over n steps
};

// For each channel a table of at least two values on the 16-bit scale.
struct CmmCurveSet {
    std::vector<std::vector<int32_t>> tables;
    TableScaling scaling = TableScaling::ToneCurve;
};

struct ParametricCurveSet {
    std::vector<ParametricCurve> curves;
};

using OperationData =
    std::variant<MatrixOperation, ColourGrid, CmmCurveSet, ParametricCurveSet, WhiteScaling, BlackPointScaling>;

struct CmmOperation {
    SpaceId input_space = SpaceId::Rgb;
    SpaceId output_space = SpaceId::Rgb;
    LabEncoding lab_encoding = LabEncoding::Version4;
    OperationData data;

    template <typename Kind>
    bool Is() const {
        return std::holds_alternative<Kind>(data);
    }
    bool IsCurves() const { return Is<CmmCurveSet>() || Is<ParametricCurveSet>(); }
};

// Never empty.
using CmmOperationList = std::vector<CmmOperation>;

int32_t InputChannels(const CmmOperationList& operations);
int32_t OutputChannels(const CmmOperationList& operations);

// Whether the list is matrices alone, with curves at most at its two ends.
bool FitsMatrixStage(const CmmOperationList& operations);

// The largest first axis among the list's grids, kept between `low` and `high`.
int32_t MaxGridPoints(const CmmOperationList& operations, int32_t low, int32_t high);

CmmCurveSet IdentityCurveSet(int32_t channels);

// One channel of a sampled or parametric curve operation.
int32_t EvaluateCurveChannel(const CmmOperation& operation, size_t channel, int32_t value, BitDepths bits);

}  // namespace kova::cmm
