/*
 * Checks a stage description and its pixel record before they are used, and reports the first
 * failure as a StageError. CheckStage leads: it checks the description by its kind, then the pixel
 * record, then that rows have room for the channels, and last that tables are long enough for the
 * values that index them. The order matters, because later checks shift by bit counts and look up
 * format classes that earlier ones have bounded. Nothing is changed, and the channel counts come
 * from the description itself.
 */
#include "cmm/stages/stage_description.h"

#include <algorithm>
#include <functional>

#include "base/util/arithmetic.h"
#include "base/util/overloaded.h"

namespace kova::cmm {
namespace {

// Bounds the shifts below: 1 << 32 still fits the 64-bit types they use.
constexpr int32_t MAX_BITS = 32;

bool IsChannelCount(int64_t count) {
    return count >= 1 && count <= MAX_STAGE_CHANNELS;
}

bool IsBitCount(int32_t bits) {
    return bits >= 1 && bits <= MAX_BITS;
}

bool IsValid(const StageTables& set) {
    // Table lengths are not looked at here, since the needed length depends on what indexes the
    // table; Covers tests that.
    return IsChannelCount(std::ssize(set.tables)) && IsBitCount(set.input_bits) && IsBitCount(set.output_bits);
}

StageError CheckBothCurveSets(const StageCurveSet& input, const StageCurveSet& output) {
    const StageError error = CheckCurveSet(input);
    return error != StageError::None ? error : CheckCurveSet(output);
}

bool CheckNodePositions(const GridDescription& grid) {
    // The minimum of an empty range is undefined, so CheckGridStage has to test the number of
    // inputs first. Having at least two points also makes the front() and back() calls below
    // valid, once the sizes match.
    if (std::ranges::min(grid.grid_points) < 2) return false;
    if (grid.node_positions.empty()) return true;
    const auto fits = [&](const std::vector<int32_t>& positions, int32_t points) {
        return std::ssize(positions) == points && positions.front() == 0 &&
               positions.back() == (int64_t{1} << grid.node_bits) - 1 &&
               std::ranges::adjacent_find(positions, std::greater_equal{}) == positions.end();
    };
    // Lists of different lengths are not equal, so there must be exactly one position list for
    // each input.
    return std::ranges::equal(grid.node_positions, grid.grid_points, fits);
}

bool HoldsAllNodes(const GridDescription& grid) {
    std::optional<int32_t> needed = grid.outputs;
    // Multiplies the outputs by each input's point count: three inputs of 17 points and three
    // outputs need 3 * 17 * 17 * 17 = 14739 entries. Once the product is empty it stays empty, and
    // the grid is refused.
    for (const int32_t points : grid.grid_points) needed = needed ? CheckedProduct({*needed, points}) : std::nullopt;
    // Counts entries, not bytes, whichever of the three widths the span holds.
    return needed && *needed <= std::visit([](auto entries) { return std::ssize(entries); }, grid.entries);
}

bool IsValid(const RowFormat& row) {
    const SampleFormat& samples = row.samples;
    // The class later indexes a table without a bounds check, so a value outside the enumeration
    // has to stop here. The sample count per pixel is left to HoldsPixels.
    return samples.format_class >= FormatClass::Rgb && samples.format_class <= FormatClass::NineColour &&
           samples.order >= SampleOrder::Bytes && samples.order <= SampleOrder::LittleEndian &&
           IsBitCount(samples.bits) && row.bytes_per_row > 0;
}

template <typename Table>
bool Covers(const std::vector<Table>& tables, int32_t channels, int32_t bits) {
    // An 8-bit index needs 256 entries and a 16-bit one 65536. Tables beyond the needed channels
    // must be long enough too, or the whole set fails.
    const auto covers = [bits](const Table& table) { return table.size() >= uint64_t{1} << bits; };
    return std::ssize(tables) >= channels && std::ranges::all_of(tables, covers);
}

// A set without curves passes: its stage finds no kernel.
bool Covers(const StageCurveSet& curves, int32_t channels, int32_t bits) {
    return std::visit(Overloaded{[](std::monostate) { return true; },
                                 [=](const StageTables& set) { return Covers(set.tables, channels, bits); },
                                 [=](const StageGammas& set) { return std::ssize(set.gammas) >= channels; },
                                 [=](const StageTablePair& pair) {
                                     // Both halves are held to the full sample range, though each
                                     // serves one sign.
                                     return Covers(pair.positive.tables, channels, bits) &&
                                            Covers(pair.negative.tables, channels, bits);
                                 }},
                      curves);
}

// Input tables are indexed by source samples, so they follow the source's bit depth; output tables
// are indexed by results on the TABLE_BITS scale, whatever the destination's depth. A curves stage
// has only the first kind. The description's separate curve tables are tested for a grid alone, as
// the other two kinds return earlier.
bool TablesCoverSamples(const StageDescription& description, int32_t source_bits) {
    const int32_t inputs = InputChannels(description);
    const int32_t outputs = OutputChannels(description);
    if (const auto* curves = std::get_if<StageTables>(&description.kind))
        return Covers(curves->tables, inputs, source_bits);
    if (const auto* matrix = std::get_if<MatrixTrcDescription>(&description.kind))
        return Covers(matrix->input_curves, inputs, source_bits) && Covers(matrix->output_curves, outputs, TABLE_BITS);
    return (description.input_curve_tables.empty() || Covers(description.input_curve_tables, inputs, source_bits)) &&
           (description.output_curve_tables.empty() || Covers(description.output_curve_tables, outputs, TABLE_BITS));
}

}  // namespace

int32_t InputChannels(const StageDescription& description) {
    return std::visit(
        Overloaded{[](const GridDescription& grid) { return static_cast<int32_t>(grid.grid_points.size()); },
                   [](const MatrixTrcDescription& matrix) { return matrix.inputs; },
                   [](const StageTables& curves) { return static_cast<int32_t>(curves.tables.size()); }},
        description.kind);
}

int32_t OutputChannels(const StageDescription& description) {
    // Curves keep channels apart, so a curves stage has as many outputs as inputs. The generic
    // case serves both other kinds through their `outputs` member.
    return std::visit(Overloaded{[](const StageTables& curves) { return static_cast<int32_t>(curves.tables.size()); },
                                 [](const auto& other) { return other.outputs; }},
                      description.kind);
}

StageError CheckCurveSet(const StageCurveSet& curves) {
    const bool valid = std::visit(
        Overloaded{[](const StageTables& set) { return IsValid(set); },
                   [](const StageTablePair& pair) { return IsValid(pair.negative) && IsValid(pair.positive); },
                   [](const auto&) { return true; }},
        curves);
    return valid ? StageError::None : StageError::BadCurveSet;
}

StageError CheckGridStage(const GridDescription& grid) {
    if (grid.method < GridMethod::Nearest || grid.method > GridMethod::Trilinear) return StageError::BadGrid;
    // The counts and node bits are tested before CheckNodePositions, which takes a minimum over
    // the points and shifts by the bits. That check also ensures the point counts are positive
    // before HoldsAllNodes multiplies them.
    if (!IsChannelCount(std::ssize(grid.grid_points)) || !IsChannelCount(grid.outputs)) return StageError::BadGrid;
    if (!IsBitCount(grid.node_bits)) return StageError::BadGrid;
    if (const StageError error = CheckBothCurveSets(grid.input_curves, grid.output_curves); error != StageError::None)
        return error;
    if (!CheckNodePositions(grid)) return StageError::BadNodePositions;
    return HoldsAllNodes(grid) ? StageError::None : StageError::BadGrid;
}

StageError CheckMatrixStage(const MatrixTrcDescription& description) {
    if (!IsChannelCount(description.inputs) || !IsChannelCount(description.outputs)) return StageError::BadMatrix;
    const StageError error = CheckBothCurveSets(description.input_curves, description.output_curves);
    if (error != StageError::None) return error;
    // Setup turns these rationals into doubles, so a zero denominator anywhere in the chosen
    // matrix type refuses the stage, the offsets of a pair included.
    const bool divides_by_zero =
        std::visit(Overloaded{[](const RationalMatrix& matrix) { return HasZeroDenominator(matrix); },
                              [](const ScaledMatrix& scaled) {
                                  return HasZeroDenominator(scaled.matrix) || HasZeroDenominator(scaled.scale);
                              },
                              [](const MatrixPair& pair) {
                                  return HasZeroDenominator(pair.first) || HasZeroDenominator(pair.second) ||
                                         std::ranges::count(pair.offsets, 0, &Rational::denominator) > 0;
                              }},
                   description.matrix);
    return divides_by_zero ? StageError::BadMatrix : StageError::None;
}

StageError CheckPixelLayout(const StagePixelRecord& pixels) {
    const bool valid =
        pixels.pixels_per_row > 0 && pixels.max_rows > 0 && IsValid(pixels.source) && IsValid(pixels.destination);
    return valid ? StageError::None : StageError::BadPixelRecord;
}

StageError CheckStage(const StageDescription& description, const StagePixelRecord& pixels) {
    StageError error = std::visit(
        Overloaded{
            [](const GridDescription& grid) { return CheckGridStage(grid); },
            [](const MatrixTrcDescription& matrix) { return CheckMatrixStage(matrix); },
            [](const StageTables& curves) { return IsValid(curves) ? StageError::None : StageError::BadCurveSet; }},
        description.kind);
    // The pixel record is looked at only if the description is sound, so a description error is
    // the one reported when both are bad.
    if (error == StageError::None) error = CheckPixelLayout(pixels);
    if (error != StageError::None) return error;
    // HoldsPixels looks up the format class, which CheckPixelLayout has just found to be in range.
    // Each side is measured against its own channel count, so a stage from three channels to four
    // needs at least four samples per destination pixel.
    if (!HoldsPixels(pixels.source, pixels.pixels_per_row, InputChannels(description)) ||
        !HoldsPixels(pixels.destination, pixels.pixels_per_row, OutputChannels(description)))
        return StageError::BadPixelLayout;
    return TablesCoverSamples(description, pixels.source.samples.bits) ? StageError::None : StageError::BadCurveSet;
}

}  // namespace kova::cmm
