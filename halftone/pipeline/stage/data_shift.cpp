/*
 * Answers which passes print a line of a plane, with what share and which screen line. Without
 * records, a default record describes one full pass.
 */
#include "halftone/pipeline/stage/data_shift.h"

#include "halftone/common/engine_build.h"

namespace kova::halftone {
namespace {

constexpr int32_t LINE_OUT_OF_RANGE = 10105;

}  // namespace

DataShiftState::DataShiftState(std::span<const DataShiftRecord> records, int32_t records_per_line,
                               const std::array<int32_t, MAX_INKS>& slots)
    : m_Records(records),
      m_RecordsPerLine(records_per_line),
      m_LastLine(static_cast<int32_t>(std::ssize(records) / records_per_line) - 1),
      m_Slots(slots) {}

bool DataShiftState::CheckDataShiftLine(int64_t line) const {
    if (line >= 0 && line <= m_LastLine) return true;
    NqmSetLastError(LINE_OUT_OF_RANGE);
    return false;
}

DataShiftRecord DataShiftState::GetDataShiftRecord(int32_t line, int32_t plane) const {
    return IsDataShiftActive() ? m_Records[m_RecordsPerLine * line + m_Slots[plane]] : DataShiftRecord{};
}

int DataShiftState::GetLinePassCount(int32_t line, int32_t plane) const {
    // Counting stops at the first absent pass, so a pass behind a gap is not counted.
    int count = 0;
    while (count < PASS_COUNT && GetPassLine(line, plane, count) >= 0) ++count;
    return count;
}

uint8_t DataShiftState::GetPassLevelScale(int32_t line, int32_t plane, int pass) const {
    return GetPassLine(line, plane, pass) >= 0 ? GetDataShiftRecord(line, plane).level_scales[pass] : 0;
}

int32_t DataShiftState::GetPassLine(int32_t line, int32_t plane, int pass) const {
    const uint16_t stored = GetDataShiftRecord(line, plane).pass_lines[pass];
    if (stored == DataShiftRecord::NO_PASS) return -1;
    return IsDataShiftActive() ? stored : line;
}

}  // namespace kova::halftone
