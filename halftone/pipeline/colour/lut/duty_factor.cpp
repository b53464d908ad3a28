/*
 * Recognises a duty block that carries one factor for the whole table, and reads that factor,
 * which counts in steps of 1/1024.
 */
#include "halftone/pipeline/colour/lut/duty_factor.h"

#include <algorithm>
#include <cstring>

namespace kova::halftone {
namespace {

// The header text fills 16 bytes, so the factor is word 4 and the unused words begin at 5.
constexpr size_t FACTOR_WORD = DUTY_FACTOR_HEADER.size() / sizeof(int32_t);
// The factor may run from 128, an eighth, to 8192, eightfold, both included.
constexpr int32_t MIN_FACTOR = DUTY_FACTOR_ONE / 8;
constexpr int32_t MAX_FACTOR = DUTY_FACTOR_ONE * 8;
constexpr int32_t UNUSED_WORD = -1;

}  // namespace

DutyFactorCheck CheckDutyFactorBlock(std::span<const int32_t> block) {
    // The size is tested first, which keeps the comparison and the subspan inside the block.
    const bool is_factor_block =
        block.size() > FACTOR_WORD &&
        std::memcmp(block.data(), DUTY_FACTOR_HEADER.data(), DUTY_FACTOR_HEADER.size()) == 0 &&
        std::ranges::all_of(block.subspan(FACTOR_WORD + 1), [](int32_t word) { return word == UNUSED_WORD; });
    if (!is_factor_block) return DutyFactorCheck::NotAFactorBlock;
    const int32_t factor = block[FACTOR_WORD];
    return factor >= MIN_FACTOR && factor <= MAX_FACTOR ? DutyFactorCheck::Valid : DutyFactorCheck::FactorOutOfRange;
}

std::optional<int32_t> GetDutyFactor(std::span<const int32_t> block) {
    switch (CheckDutyFactorBlock(block)) {
        case DutyFactorCheck::Valid: return block[FACTOR_WORD];
        case DutyFactorCheck::NotAFactorBlock: return DUTY_FACTOR_ONE;
        case DutyFactorCheck::FactorOutOfRange: break;
    }
    return std::nullopt;
}

}  // namespace kova::halftone
