// A job's duty is applied either to each ink's tone curve, or as one factor to its colour table.
#pragma once

#include <optional>
#include <span>

#include "halftone/common/engine_build.h"
#include "halftone/pipeline/colour/lut/duty_factor.h"

namespace kova::halftone {

enum class DutyMode { PerInk, Factor };

// Each builder of tables has its own numbers for the ways in which duty blocks can be wrong.
struct DutyModeCodes {
    DetailCode not_a_factor_block;
    DetailCode factor_out_of_range;
    DetailCode mixed;  // some blocks are lists and some are not
};

// For a job whose blocks are not all lists of duties.
inline std::optional<DutyMode> RequireDutyFactor(std::span<const int32_t> block, const DutyModeCodes& codes,
                                                 EngineBuild build) {
    switch (CheckDutyFactorBlock(block)) {
        case DutyFactorCheck::Valid: return DutyMode::Factor;
        case DutyFactorCheck::FactorOutOfRange: return build.Fail(codes.factor_out_of_range);
        default: return build.Fail(codes.not_a_factor_block);
    }
}

}  // namespace kova::halftone
