/*
 * Divides a band's rows among the workers in ranges that join end to end.
 */
#include "render/job/halftone/line_split.h"

#include <algorithm>

#include "base/util/arithmetic.h"

namespace kova::render {

std::vector<RowRange> SplitBandLines(RowRange rows, int32_t workers, int32_t process_line, int32_t held_lines) {
    // For 100 rows, 3 workers, groups of 2 and 1 held line, the chunk is 34 and the ends are 33,
    // 67 and 100.
    const int64_t chunk = RoundUp<int64_t>(CeilDiv(rows.Count(), workers), process_line);
    std::vector<RowRange> chunks;
    for (int32_t begin = rows.begin, worker = 1; begin < rows.end; ++worker) {
        const int64_t end = worker == workers ? rows.end : rows.begin + worker * chunk - held_lines;
        chunks.push_back({begin, static_cast<int32_t>(std::clamp<int64_t>(end, begin, rows.end))});
        begin = chunks.back().end;
    }
    return chunks;
}

}  // namespace kova::render
