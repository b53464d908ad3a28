// For each ink, its dot sizes and how much of each a level prints. Points into the bytes it was parsed from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "halftone/common/double_gamma_pair.h"
#include "halftone/common/engine_build.h"

namespace kova::halftone {

inline constexpr int32_t MAX_DOT_SIZES = 6;

struct DotChannel {
    int32_t ink_code = -1;
    int32_t width = 0;      // levels in the table
    int32_t parameter = 0;  // the amount that covers every pixel
    int32_t dot_count = 0;
    std::array<int32_t, MAX_DOT_SIZES> dot_sizes{};  // the stored tenths divided by ten; 0 beyond the count
    DoubleGammaPair double_gamma{-1, -1};
    int32_t element_size = 0;
    std::span<const uint8_t> table;

    // The amount of a dot size at a level; -1 when either is out of range.
    int32_t DotDescriptionTableValue(int32_t size, int32_t level) const;
};

struct DotDescription {
    int32_t channel_count = 0;
    std::array<DotChannel, CPR_INK_SLOTS> channels{};
    // NQM_CPR: the flag of the list that named the description, 0 or 1; -1 when it came alone.
    int32_t list_flag = -1;

    // The first channel of the ink, or null.
    const DotChannel* FindChannel(int32_t ink_code) const;
};

std::optional<DotDescription> ParseDotDescription(std::span<const uint8_t> bytes, EngineBuild build);

}  // namespace kova::halftone
