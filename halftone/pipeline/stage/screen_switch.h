// The lines of a page from which the next row of screens applies.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "halftone/common/memory_pool.h"
#include "include/kova/halftone.h"

namespace kova::halftone {

// A refused list changes nothing.
class ScreenSwitchState {
public:
    // Copies the list of a new page. Null keeps that of the page before.
    bool Create(const HtSwitch* positions, int32_t screen_rows, MemoryPool& pool);

    // Moves the positions of the current list. Null is accepted only while there is none.
    bool Update(const HtSwitch* positions);

    int32_t ScreenRowOfLine(int32_t line) const;

private:
    std::optional<std::span<int32_t>> m_Lines;  // in the pool; they do not decrease
};

}  // namespace kova::halftone
