#pragma once

#include <memory>
#include <optional>
#include <span>
#include <variant>

#include "cmm/icc/cmm_types.h"
#include "cmm/transform/black/link_grid.h"
#include "cmm/transform/chain/operation_evaluator.h"
#include "cmm/transform/sampling/grid_placement.h"

namespace kova::cmm {

inline constexpr uint32_t PURE_PRIMARY_OPTIONS =
    CMM_OPTION_PURE_CYAN | CMM_OPTION_PURE_MAGENTA | CMM_OPTION_PURE_YELLOW;
inline constexpr uint32_t BLACK_PRESERVATION_OPTIONS = CMM_OPTION_PRESERVE_BLACK | PURE_PRIMARY_OPTIONS;
inline constexpr uint32_t ONE_SIDED_OPTIONS = CMM_OPTION_TO_CONNECTION_SPACE | CMM_OPTION_FROM_CONNECTION_SPACE;

struct GridStage {
    CmmGrid grid;
    GridPlacement placement;  // without positions for a uniform grid
    DarkestNode darkest;      // only for black preservation
};

struct OperationStage {
    enum class Kind { MatrixTrc, GrayCurves, Unsampled };

    Kind kind;
    CmmOperationList operations;
};

// The form in which a converter runs the chain.
using CmmTransformStage = std::variant<GridStage, OperationStage>;

// A chain of profiles, ready to be bound to pixel formats. It does not refer to the profiles and does not change once
// it has been handed out, so several converters can share it.
struct CmmTransform {
    SpaceId source_space = SpaceId::Rgb;
    SpaceId destination_space = SpaceId::Rgb;
    CmmTransformOptions options;
    CmmQuality quality = CmmQuality::Normal;
    LabEncoding lab_encoding = LabEncoding::Version2;  // the last profile's
    CmmTransformStage stage;

    // What options CMM_OPTION_INPUT_CURVES and CMM_OPTION_OUTPUT_CURVES keep outside the stage.
    std::optional<CmmCurveSet> input_curves;
    std::optional<CmmCurveSet> output_curves;

    // Black preservation keeps the second profile alone, sampled and unsampled, and the whole chain unsampled.
    std::unique_ptr<CmmTransform> proof;
    std::unique_ptr<CmmTransform> second_profile;
    std::unique_ptr<CmmTransform> both_profiles;

    // The conversions that the ends of the chain need.
    EvaluationOptions EndConversions() const {
        return {.lab_source = source_space == SpaceId::Lab &&
                              options.HasAny(CMM_OPTION_FROM_CONNECTION_SPACE | CMM_OPTION_GAMUT_CHECK),
                .to_connection_space = options.HasAny(CMM_OPTION_TO_CONNECTION_SPACE),
                .lab_destination = options.HasAny(CMM_OPTION_LAB_CONNECTION)};
    }
};

constexpr bool PreservesBlack(size_t profiles, const CmmTransformOptions& options) {
    return profiles == 2 && options.HasAny(BLACK_PRESERVATION_OPTIONS);
}

// The arguments have passed the interface's checks. The absolute intent of a lone profile is changed in `chain`.
// Failures throw CmmException.
std::unique_ptr<CmmTransform> BuildCmmTransform(std::span<CmmProfileEntry> chain, CmmQuality quality,
                                                const CmmTransformOptions& options);

// Reworks the grid of `transform`, which was built from the two profiles of `chain`. A failure leaves it as it was.
void AttachBlackPreservation(std::span<CmmProfileEntry> chain, CmmTransform& transform);

}  // namespace kova::cmm
