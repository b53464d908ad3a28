// The derived ink is laid down in proportion to all the others, such as a clear or white ink under the colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/util/double_gamma_table.h"

namespace kova::cmm {

inline constexpr int32_t DERIVED_INK_CODE = 22;

// The arrays hold a value for each ink.
struct DerivedInkSettings {
    int32_t derived_scale = 0;  // percent; 0 derives no ink
    int32_t ink_count = 0;
    std::vector<int32_t> ink_codes;
    std::vector<int32_t> ink_weights;  // in 1/1024, of which only whole multiples count
    std::vector<int32_t> gamma_a;      // the double-gamma pair
    std::vector<int32_t> gamma_b;
    double ratio_numerator = 0;
    double ratio_denominator = 0;

    bool IsComplete() const;
};

class DerivedInk {
public:
    // For a colour set with these channels; the settings are complete. None when they do not name each channel's ink
    // and the derived one among their first channel-count codes.
    static std::optional<DerivedInk> Create(const DerivedInkSettings& settings, std::span<const uint8_t> channel_codes);

    // The 8-bit value at a LUT node, which has a value for each channel.
    int32_t ComputeDerivedInk(std::span<const int32_t> node) const;

private:
    struct Contributor {
        size_t channel;
        size_t ink;
        int32_t weight;
    };

    std::vector<DoubleGammaTable> m_InkTables;
    std::vector<Contributor> m_Contributors;
    size_t m_DerivedIndex = 0;
    double m_Scale = 0;
    double m_Ratio = 0;
};

}  // namespace kova::cmm
