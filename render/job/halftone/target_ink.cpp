/*
 * Replaces one ink's converted bytes with a value worked out from the other inks of the same
 * pixel. Page start turns the parameters into one lookup table per plane, from 8-bit value to
 * weighted amount. Derivation then adds up the table entries, takes the rate's percentage and
 * sends the result back through the target ink's own gamma, so page start has to finish before any
 * line is derived.
 */
#include "render/job/halftone/target_ink.h"

#include <algorithm>

#include "base/util/arithmetic.h"
#include "base/util/log_core.h"
#include "base/util/memory.h"

namespace kova::render {
namespace {

constexpr int32_t TARGET_INK_CODE = 224;
constexpr int32_t FULL_AMOUNT = 1024;
constexpr int64_t PERCENT = 100;

// For each of `count` output positions, the ink's last place in the source ink set; 0 when it has none.
std::vector<size_t> SourcePlanes(std::span<const int32_t> source_inks, std::span<const int32_t> output_inks,
                                 size_t count) {
    // Sized for every position the search can return, even one past `count`; the surplus is cut
    // off afterwards.
    std::vector<size_t> planes(std::max(count, output_inks.size()));
    for (size_t plane = 0; plane < source_inks.size(); ++plane) {
        const int position = FindIdIndex(output_inks, source_inks[plane]);
        if (position >= 0) planes[position] = plane;
    }
    planes.resize(count);
    return planes;
}

}  // namespace

void TargetInk::StartPage(const CPRTInfoSet& params, std::span<const int32_t> output_inks,
                          std::span<const int32_t> gamma_0, std::span<const int32_t> gamma_255) {
    // A missing rate turns the derivation off, whereas a rate of 0 keeps it on and derives an
    // amount of 0.
    m_Rate = params.Int(PARAM_TARGET_INK_RATE).value_or(-1);
    m_LayerLimit = params.Int(PARAM_TARGET_INK_LAYERS).value_or(0);
    if (m_Rate >= 0) BuildTables(params, output_inks, gamma_0, gamma_255);
}

void TargetInk::BuildTables(const CPRTInfoSet& params, std::span<const int32_t> output_inks,
                            std::span<const int32_t> gamma_0, std::span<const int32_t> gamma_255) {
    const size_t count = gamma_0.size();
    const auto scales = params.Ints(PARAM_INK_AMOUNTS);
    const auto weights = params.Ints(PARAM_DOT_COUNT_WEIGHTS);
    const int32_t divisor = params.Int(PARAM_DOT_COUNT_DIVISOR).value_or(0);
    if (weights.empty() || divisor == 0) return;

    // Chosen before the tables, so that a page without them keeps no target of the page before. The first ink is
    // never the target.
    const int position = FindIdIndex(output_inks, TARGET_INK_CODE);
    m_Position = position > 0 && static_cast<size_t>(position) < count ? std::optional<size_t>(position) : std::nullopt;

    const auto planes = SourcePlanes(params.Ints(PARAM_SRC_INKSET_ALL), output_inks, count);
    // The loop below indexes weights, scales and tables without further checks. Without tables
    // Derive does nothing.
    if (weights.size() < count || (!scales.empty() && scales.size() < count) ||
        std::ranges::any_of(planes, [&](size_t plane) { return plane >= count; })) {
        m_Amounts.clear();
        return;
    }

    if (!m_Gamma) m_Gamma = std::make_unique<DoubleGammaTable>();
    m_Amounts.resize(count);
    for (size_t ink = 0; ink < count; ++ink) {
        m_Gamma->Build(gamma_0[ink], gamma_255[ink]);
        const int32_t scale = scales.empty() ? FULL_AMOUNT : scales[ink];
        AmountTable& table = m_Amounts[planes[ink]];
        for (int32_t value = 0; value < std::ssize(table); ++value) {
            // With a scaled value of 100, scale 512, weight 3 and divisor 2, the amount is 100 *
            // 512 / 1024 * 3 / 2 = 75.
            const double amount = m_Gamma->MapScaled(value) * scale / FULL_AMOUNT * weights[ink] / divisor;
            table[value] = SaturatingCast<uint16_t>(amount + 0.5);
        }
    }

    // The loop leaves the last ink's gamma in the shared object, but DeriveLine needs the
    // target's.
    if (m_Position) m_Gamma->Build(gamma_0[*m_Position], gamma_255[*m_Position]);
}

void TargetInk::Derive(const HtDoOutput& converted, FileObject* log) const {
    if (!IsOn() || m_Amounts.empty() || std::ssize(m_Amounts) != converted.inkNum) return;
    const size_t inks = m_Amounts.size();
    for (int32_t line = 0; line < converted.outputLineNum; ++line) {
        const auto planes = std::span(converted.outputLine).subspan(line * inks, inks);
        // The line size covers all inks together: 4000 bytes for 4 inks make 1000 pixels. A line
        // lacking any plane stays as converted.
        if (std::ranges::count(planes, nullptr) == 0) DeriveLine(planes, converted.outputLineSize / inks, log);
    }
}

void TargetInk::DeriveLine(std::span<uint8_t* const> inks, size_t width, FileObject* log) const {
    const size_t target = *m_Position;
    for (size_t x = 0; x < width; ++x) {
        int32_t sum = 0;
        for (size_t ink = 0; ink < inks.size(); ++ink) sum += ink == target ? 0 : m_Amounts[ink][inks[ink][x]];
        // Adding 50 before dividing rounds to nearest: rate 50 and sum 75 give 3800 / 100 = 38.
        // The product needs 64 bits, and the cap keeps the amount within the gamma's range.
        const auto amount = static_cast<uint32_t>(
            std::min<int64_t>((int64_t{m_Rate} * sum + PERCENT / 2) / PERCENT, DoubleGammaTable::MAX_SCALED));
        inks[target][x] = m_Gamma->Map16(amount);

        if (!log) continue;
        // The target's byte is already overwritten here, so its column shows the derived value.
        for (const uint8_t* ink : inks) LogCore::WriteFormat(*log, 0, "%d\t ", ink[x]);
        LogCore::WriteFormat(*log, 0, "%d\t %d\n", sum, static_cast<int>(amount));
    }
}

}  // namespace kova::render
