#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/util/double_gamma_table.h"
#include "base/util/file_object.h"
#include "include/kova/halftone.h"
#include "render/params/prt_info_set.h"

namespace kova::render {

// An ink that is not separated from the image but derived from the other inks: PARAM_TARGET_INK_RATE percent of their
// weighted amounts. Set up at page start, and then only read, by any number of threads.
class TargetInk {
public:
    // The two lists hold the double-gamma values of each of the printer's inks. With unusable parameters the page
    // still prints, without the derivation.
    void StartPage(const CPRTInfoSet& params, std::span<const int32_t> output_inks, std::span<const int32_t> gamma_0,
                   std::span<const int32_t> gamma_255);

    bool IsOn() const { return m_Rate >= 0 && m_Position; }

    // Overwrites the target ink's converted lines. `log`, if not null, gets a line of text for each pixel.
    void Derive(const HtDoOutput& converted, FileObject* log) const;

    // The target ink's position, if that layer is to leave it out.
    std::optional<size_t> BlankedIn(int32_t layer) const {
        return m_LayerLimit > 0 && layer >= m_LayerLimit ? m_Position : std::nullopt;
    }

private:
    using AmountTable = std::array<uint16_t, 256>;

    void BuildTables(const CPRTInfoSet& params, std::span<const int32_t> output_inks, std::span<const int32_t> gamma_0,
                     std::span<const int32_t> gamma_255);
    void DeriveLine(std::span<uint8_t* const> inks, size_t width, FileObject* log) const;

    int32_t m_Rate = -1;  // negative for no derivation
    int32_t m_LayerLimit = 0;
    std::optional<size_t> m_Position;
    std::vector<AmountTable> m_Amounts;  // by converted plane
    std::unique_ptr<DoubleGammaTable> m_Gamma;
};

}  // namespace kova::render
