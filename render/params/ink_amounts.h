// The amount of each ink is kept in five parameters, which must agree: PARAM_INK_AMOUNTS in 1/1024 and
// PARAM_INK_PERCENT in percent, both in the printer's ink order, and three summaries of them. Writing any one updates
// the others.
#pragma once

#include <cstdint>
#include <span>

#include "include/kova/parameters.h"

namespace kova::render {

class CPRTInfoSet;

inline constexpr int32_t FULL_INK_AMOUNT = 1024;
inline constexpr int32_t FULL_INK_PERCENT = 100;

// The inks that have a percentage of their own.
inline constexpr int32_t INK_CODE_218 = 218;
inline constexpr int32_t INK_CODE_219 = 219;

int32_t PercentToInkAmount(int32_t percent);

bool IsInkAmountParameter(ParamID id);

// Stores one of the five, whose checks the values have passed, and brings the rest in line. A summary has a value.
KovaErrorCode SetInkAmountParameter(CPRTInfoSet& params, ParamID id, std::span<const int32_t> values);

}  // namespace kova::render
