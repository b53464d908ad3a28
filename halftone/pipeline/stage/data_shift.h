// Data shifting prints a line of a plane in up to two passes, each with a share of its ink and the screen of another
// line. The engine installs no function that supplies such records, so in a job one default record serves every line.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "halftone/common/ink_set_list.h"
#include "halftone/common/nqm_records.h"

namespace kova::halftone {

// The level scale that leaves the dot amounts as they are.
inline constexpr uint8_t FULL_LEVEL_SCALE = 255;

struct DataShiftRecord {
    static constexpr uint16_t NO_PASS = 0xFFFF;

    std::array<uint16_t, PASS_COUNT> pass_lines = {0, NO_PASS};
    std::array<uint8_t, PASS_COUNT> level_scales = {FULL_LEVEL_SCALE, 0};
};

// A plane is a position in the ink list.
class DataShiftState {
public:
    DataShiftState() = default;

    // Borrows `records_per_line` records for each line from line 0 on. `slots` says which of them a plane takes.
    DataShiftState(std::span<const DataShiftRecord> records, int32_t records_per_line,
                   const std::array<int32_t, MAX_INKS>& slots);

    void ResetDataShiftState() { *this = {}; }
    bool IsDataShiftActive() const { return m_RecordsPerLine != 0; }

    // A line without records is refused with a detail code. The queries below are for lines that have passed.
    bool CheckDataShiftLine(int64_t line) const;

    // 0, 1 or 2.
    int GetLinePassCount(int32_t line, int32_t plane) const;
    // 0 for a pass that does not exist.
    uint8_t GetPassLevelScale(int32_t line, int32_t plane, int pass) const;
    // The line whose thresholds apply; -1 for a pass that does not exist.
    int32_t GetPassLine(int32_t line, int32_t plane, int pass) const;

private:
    DataShiftRecord GetDataShiftRecord(int32_t line, int32_t plane) const;

    std::span<const DataShiftRecord> m_Records;
    int32_t m_RecordsPerLine = 0;
    int32_t m_LastLine = INT32_MAX;
    std::array<int32_t, MAX_INKS> m_Slots{};
};

}  // namespace kova::halftone
