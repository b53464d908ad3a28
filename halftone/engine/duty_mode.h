// A job's duty is applied either to each ink's tone curve, or as one factor to its colour table.
#pragma once

#include <algorithm>
#include <optional>
#include <ranges>
#include <span>

#include "halftone/common/engine_build.h"
#include "halftone/pipeline/colour/lut/duty_factor.h"
#include "halftone/pipeline/stage/halftone_curves.h"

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

// Either all `blocks` are lists of duties, or none is and `factor_block` holds the factor.
template <std::ranges::sized_range Blocks>
std::optional<DutyMode> UniformDutyMode(const Blocks& blocks, std::span<const int32_t> factor_block,
                                        const InkSetList& ink_set, const DutyModeCodes& codes, EngineBuild build) {
    const auto lists = std::ranges::count_if(blocks, [&](const auto& duty) { return CheckDutyValues(duty, ink_set); });
    if (lists == std::ssize(blocks)) return DutyMode::PerInk;
    if (lists > 0) return build.Fail(codes.mixed);
    return RequireDutyFactor(factor_block, codes, build);
}

}  // namespace kova::halftone
