// What a converter stage is made from: a colour grid, a matrix between curves, or curves alone.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "cmm/icc/cmm_types.h"
#include "cmm/icc/maths/matrix3.h"
#include "cmm/stages/pixel_format.h"
#include "cmm/stages/stage_error.h"

namespace kova::cmm {

inline constexpr int32_t MAX_STAGE_CHANNELS = 9;

// A stage's conversion flags are the CMM_CONVERT_ bits and these.
inline constexpr uint32_t STAGE_LIMIT_INK = 0x8;
inline constexpr uint32_t STAGE_PRESERVES_BLACK = 0x80;
inline constexpr uint32_t STAGE_CHECKS_GAMUT = 0x100;
inline constexpr uint32_t STAGE_TO_CONNECTION_SPACE = 0x1000000;
inline constexpr uint32_t STAGE_FROM_CONNECTION_SPACE = 0x2000000;
// The connection-space side of a matrix stage is Lab in place of XYZ.
inline constexpr uint32_t STAGE_LAB_CONNECTION = 0x4000000;

// One table for each channel, indexed by the sample.
struct StageTables {
    int32_t input_bits = TABLE_BITS;
    int32_t output_bits = TABLE_BITS;
    std::vector<std::vector<int32_t>> tables;
};

// One exponent for each channel.
struct StageGammas {
    std::vector<Rational> gammas;
};

// For samples that may be negative: `negative` is indexed by the magnitude of those not above zero.
struct StageTablePair {
    StageTables positive;
    StageTables negative;
};

using StageCurveSet = std::variant<std::monostate, StageTables, StageGammas, StageTablePair>;

enum class GridMethod : int32_t { Nearest, Tetrahedral, Trilinear };

// Borrowed. 32-bit entries are on the 16-bit scale and may lie outside it.
using GridEntries = std::variant<std::span<const uint8_t>, std::span<const uint16_t>, std::span<const int32_t>>;

struct GridDescription {
    GridMethod method = GridMethod::Trilinear;
    std::vector<int32_t> grid_points;  // one count for each input
    int32_t outputs = 0;
    int32_t node_bits = TABLE_BITS;
    // For each input, rising from 0 to 2^node_bits - 1. Empty when the nodes are evenly spaced.
    std::vector<std::vector<int32_t>> node_positions;
    GridEntries entries;

    // These travel with the grid; no kernel applies them.
    StageCurveSet input_curves;
    StageCurveSet output_curves;
    std::span<const int32_t> black_ramp;
    std::span<const int32_t> proof_entries;
};

// Each coefficient is multiplied by its counterpart in the inverse of `scale`.
struct ScaledMatrix {
    RationalMatrix matrix;
    RationalMatrix scale;
};

// Can be set up, but has no kernel.
struct MatrixPair {
    RationalMatrix first;
    RationalMatrix second;
    std::array<Rational, 3> offsets;
};

// The matrix is always 3 x 3; the two counts choose the kernel.
struct MatrixTrcDescription {
    int32_t inputs = 3;
    int32_t outputs = 3;
    StageCurveSet input_curves;
    std::variant<RationalMatrix, ScaledMatrix, MatrixPair> matrix;
    StageCurveSet output_curves;
};

// Curves around a grid. An input table has an entry for each source level, in the source's range; an output table has
// 65536 entries. Empty when there are none.
using CurveTableSet = std::vector<std::vector<uint16_t>>;

struct StageDescription {
    std::variant<GridDescription, MatrixTrcDescription, StageTables> kind;
    // Whether a YCC source or destination is turned to or from RGB around the kernel.
    bool converts_ycc = false;
    InkLimits ink_limits;
    int32_t gamut_check_value = 0;
    CurveTableSet input_curve_tables;
    CurveTableSet output_curve_tables;
    LabEncoding lab_encoding = LabEncoding::Version4;
};

int32_t InputChannels(const StageDescription& description);
int32_t OutputChannels(const StageDescription& description);

StageError CheckCurveSet(const StageCurveSet& curves);
StageError CheckGridStage(const GridDescription& grid);
StageError CheckMatrixStage(const MatrixTrcDescription& description);
StageError CheckPixelLayout(const StagePixelRecord& pixels);

// Everything that the kernels rely on: the checks above, and that each table covers the values that index it.
StageError CheckStage(const StageDescription& description, const StagePixelRecord& pixels);

}  // namespace kova::cmm
