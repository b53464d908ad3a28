// Data shifting would print a line of a plane in up to two passes, each with a share of its ink and the screen of
// another line. The engine installs no function that supplies such records, so one default record serves every line.
#pragma once

#include <array>
#include <cstdint>

#include "halftone/common/nqm_records.h"

namespace kova::halftone {

// The level scale that leaves the dot amounts as they are.
inline constexpr uint8_t FULL_LEVEL_SCALE = 255;

class DataShiftState {
public:
    static constexpr bool CheckDataShiftLine(int64_t line) { return line >= 0 && line <= INT32_MAX; }

    int GetLinePassCount() const { return m_Passes[1].exists ? 2 : 1; }
    uint8_t GetPassLevelScale(int pass) const { return m_Passes[pass].level_scale; }
    int32_t GetPassLine(int32_t line, int pass) const { return m_Passes[pass].exists ? line : -1; }

private:
    struct Pass {
        bool exists;
        uint8_t level_scale;
    };

    std::array<Pass, PASS_COUNT> m_Passes{{{true, FULL_LEVEL_SCALE}, {false, 0}}};
};

}  // namespace kova::halftone
