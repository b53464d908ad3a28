// A duty block (16 words, or 32 in the NQM_CPR build) holds either one duty per ink or, behind a header text, one
// factor for the whole colour table. This is the second form.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kova::halftone {

inline constexpr std::string_view DUTY_FACTOR_HEADER = "DUTY_FACTOR_MODE";
inline constexpr int32_t DUTY_FACTOR_ONE = 1024;

enum class DutyFactorCheck {
    Valid = 0,
    NotAFactorBlock = 1,  // the header is missing, or a word behind the factor is not -1
    FactorOutOfRange = 2,
};

DutyFactorCheck CheckDutyFactorBlock(std::span<const int32_t> block);

// The block's factor; DUTY_FACTOR_ONE for a block of the other form; none when it is out of range.
std::optional<int32_t> GetDutyFactor(std::span<const int32_t> block);

// `value` times `factor`, rounded.
constexpr uint32_t ApplyDutyFactor(uint32_t value, int32_t factor) {
    return (value * static_cast<uint32_t>(factor) + DUTY_FACTOR_ONE / 2) / DUTY_FACTOR_ONE;
}

}  // namespace kova::halftone
