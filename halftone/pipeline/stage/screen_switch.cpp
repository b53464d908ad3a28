/*
 * Keeps the sorted page lines at which the screens change and turns a line number into a row of
 * screens. Create installs a list, Update overwrites its positions in place, and both check
 * everything before they touch the stored lines.
 */
#include "halftone/pipeline/stage/screen_switch.h"

#include <algorithm>

namespace kova::halftone {
namespace {

constexpr int32_t TOO_MANY_POSITIONS = 8301;
constexpr int32_t POSITIONS_OUT_OF_ORDER = 8302;
constexpr int32_t POSITION_COUNT_CHANGED = 8303;

bool Refuse(int32_t detail) {
    NqmSetLastError(detail);
    return false;
}

bool InOrder(std::span<const int32_t> lines) {
    return lines.empty() || (lines.front() >= 0 && std::ranges::is_sorted(lines));
}

}  // namespace

bool ScreenSwitchState::Create(const HtSwitch* positions, int32_t screen_rows, MemoryPool& pool) {
    if (!positions) return true;
    // A list of n positions divides the page into n + 1 rows of screens, so n has to stay below
    // screen_rows.
    if (positions->count < 0) return false;
    // A single row serves every row number.
    if (screen_rows != 1 && positions->count >= screen_rows) return Refuse(TOO_MANY_POSITIONS);
    if (!InOrder(positions->Lines())) return Refuse(POSITIONS_OUT_OF_ORDER);

    const std::span<int32_t> lines = pool.Copy(positions->Lines());
    if (m_Lines) pool.PoolFree(m_Lines->data());
    m_Lines = lines;
    return true;
}

bool ScreenSwitchState::Update(const HtSwitch* positions) {
    // Without a list, null is the only input that succeeds; with one, null fails.
    if (!m_Lines || !positions) return !m_Lines && !positions;
    if (positions->count < 0) return false;
    if (positions->count != std::ssize(*m_Lines)) return Refuse(POSITION_COUNT_CHANGED);
    if (!InOrder(positions->Lines())) return Refuse(POSITIONS_OUT_OF_ORDER);
    std::ranges::copy(positions->Lines(), m_Lines->begin());
    return true;
}

int32_t ScreenSwitchState::ScreenRowOfLine(int32_t line) const {
    return m_Lines ? static_cast<int32_t>(std::ranges::upper_bound(*m_Lines, line) - m_Lines->begin()) : 0;
}

}  // namespace kova::halftone
