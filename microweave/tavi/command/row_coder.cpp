#include "microweave/tavi/command/row_coder.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "base/util/arithmetic.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kova::microweave {
namespace {

constexpr size_t MAX_REPEAT = 128;
constexpr size_t MAX_LITERAL = 127;
constexpr size_t BLOCK = RowCoder::SLACK;

#if defined(__SSE2__)
// Bit i tells whether bytes[i] equals bytes[i + distance], for one block.
uint32_t EqualBits(const uint8_t* bytes, size_t distance) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i there = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + distance));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, there)));
}
#endif

// How many bytes equal the first, at most MAX_REPEAT. `left` is at least 1.
inline size_t RunLength(const uint8_t* bytes, size_t left) {
    if (left < 2 || bytes[1] != bytes[0]) return 1;
    size_t run = 1;
#if defined(__SSE2__)
    for (; run < MAX_REPEAT && run + BLOCK <= left; run += BLOCK) {
        const auto equal = static_cast<size_t>(std::countr_one(EqualBits(bytes + run - 1, 1)));
        if (equal < BLOCK) return std::min(run + equal, MAX_REPEAT);
    }
#endif
    const size_t limit = std::min(left, MAX_REPEAT);
    while (run < limit && bytes[run] == bytes[0]) ++run;
    return std::min(run, MAX_REPEAT);
}

// Where the first run of `threshold` bytes begins, looking from `start`; no further than a literal can reach.
inline size_t LiteralLength(const uint8_t* bytes, size_t left, size_t start, size_t threshold) {
    const size_t limit = std::min(left, MAX_LITERAL);
    size_t length = start;
#if defined(__SSE2__)
    for (; length < limit && length + threshold + BLOCK <= left; length += BLOCK) {
        uint32_t run_starts = EqualBits(bytes + length, threshold - 1);
        for (size_t distance = 1; distance + 1 < threshold && run_starts; ++distance)
            run_starts &= EqualBits(bytes + length, distance);
        if (run_starts) return std::min(length + static_cast<size_t>(std::countr_zero(run_starts)), limit);
    }
#endif
    while (length < limit) {
        const size_t run = RunLength(bytes + length, left - length);
        if (run >= threshold) break;
        length += run;
    }
    return std::min(length, limit);
}

#if defined(__SSE2__)
// Where runs begin among 64 positions of a row, found once for all the packets that start there. It reads 129 bytes.
class RunWindow {
public:
    static constexpr size_t POSITIONS = 64;
    static constexpr size_t READS = 2 * POSITIONS + 1;
    // The largest threshold whose runs a window can tell.
    static constexpr size_t LONGEST_THRESHOLD = 16;

    RunWindow(const uint8_t* bytes, size_t threshold)
        : m_Low(EqualToNext(bytes)), m_High(EqualToNext(bytes + POSITIONS)) {
        m_Starts = m_Low;
        for (size_t distance = 1; distance + 1 < threshold; ++distance) m_Starts &= From(distance);
    }

    // Whether a run of the threshold starts at `at`, below POSITIONS.
    bool StartsRun(size_t at) const { return m_Starts >> at & 1; }

    // The run length at `at`, or 0 when it reaches past what the window knows.
    size_t RunLength(size_t at) const {
        const auto equal = static_cast<size_t>(std::countr_one(From(at)));
        return equal < POSITIONS ? equal + 1 : 0;
    }

    // Where the first run from `at` on begins, or 0 when the window holds none.
    size_t NextRun(size_t at) const {
        const uint64_t starts = at < POSITIONS ? m_Starts >> at : 0;
        return starts ? at + static_cast<size_t>(std::countr_zero(starts)) : 0;
    }

private:
    static uint64_t EqualToNext(const uint8_t* bytes) {
        uint64_t equal = 0;
        for (size_t block = 0; block < POSITIONS / BLOCK; ++block)
            equal |= uint64_t{EqualBits(bytes + block * BLOCK, 1)} << (block * BLOCK);
        return equal;
    }

    // Bit i tells whether the bytes at `at` + i and the next one are equal.
    uint64_t From(size_t at) const { return at == 0 ? m_Low : m_Low >> at | m_High << (POSITIONS - at); }

    uint64_t m_Low;
    uint64_t m_High;
    uint64_t m_Starts;
};
#endif

struct PacketCounter {
    size_t size = 0;

    void Repeat(uint8_t, size_t) { size += 2; }
    void Literal(const uint8_t*, size_t count, size_t) { size += 1 + count; }
};

struct PacketWriter {
    uint8_t* packets;
    size_t size = 0;

    void Repeat(uint8_t value, size_t count) {
        packets[size++] = static_cast<uint8_t>(1 - count);
        packets[size++] = value;
    }

    // Whole blocks are quicker to copy than an exact count, and stay within the slack.
    void Literal(const uint8_t* bytes, size_t count, size_t readable) {
        packets[size++] = static_cast<uint8_t>(count - 1);
        if (readable >= RoundUp(count, BLOCK)) {
            for (size_t copied = 0; copied < count; copied += BLOCK)
                std::memcpy(packets + size + copied, bytes + copied, BLOCK);
        } else {
            std::memcpy(packets + size, bytes, count);
        }
        size += count;
    }
};

}  // namespace

RowCoder::RowCoder(int8_t compression)
    : m_Threshold(static_cast<size_t>(std::abs(compression))), m_ShortestLiteral(compression > 0 ? m_Threshold : 1) {}

template <typename Sink>
size_t RowCoder::Walk(std::span<const uint8_t> row, Sink sink) const {
    const size_t threshold = m_Threshold;
    const size_t shortest_literal = m_ShortestLiteral;
    const uint8_t* bytes = row.data();
    size_t left = row.size();
#if defined(__SSE2__)
    // Far from the row's end, packets are found in windows that each serve many of them.
    if (threshold >= 2 && threshold <= RunWindow::LONGEST_THRESHOLD) {
        while (left >= RunWindow::READS) {
            const RunWindow window(bytes, threshold);
            size_t at = 0;
            while (at < RunWindow::POSITIONS) {
                size_t count;
                if (window.StartsRun(at)) {
                    count = window.RunLength(at);
                    if (count == 0) count = RunLength(bytes + at, left - at);
                    sink.Repeat(bytes[at], count);
                } else {
                    count = window.NextRun(at + shortest_literal);
                    count = count != 0 ? std::min(count - at, MAX_LITERAL)
                                       : LiteralLength(bytes + at, left - at, shortest_literal, threshold);
                    sink.Literal(bytes + at, count, left - at);
                }
                at += count;
            }
            bytes += at;
            left -= at;
        }
    }
#endif
    while (left >= threshold) {
        size_t count = RunLength(bytes, left);
        if (count >= threshold) {
            sink.Repeat(*bytes, count);
        } else {
            count = LiteralLength(bytes, left, shortest_literal, threshold);
            sink.Literal(bytes, count, left);
        }
        bytes += count;
        left -= count;
    }
    if (left > 0) sink.Literal(bytes, left, left);
    return sink.size;
}

size_t RowCoder::Code(std::span<const uint8_t> row, uint8_t* packets) const {
    return Walk(row, PacketWriter{packets});
}

size_t RowCoder::CodedSize(std::span<const uint8_t> row) const {
    return Walk(row, PacketCounter{});
}

size_t RowCoder::CodeZeros(size_t count, uint8_t* packets) const {
    static constexpr uint8_t ZEROS[MAX_LITERAL] = {};
    PacketWriter writer{packets};
    for (; count >= MAX_REPEAT; count -= MAX_REPEAT) writer.Repeat(0, MAX_REPEAT);
    if (count >= m_Threshold)
        writer.Repeat(0, count);
    else if (count > 0)
        writer.Literal(ZEROS, count, count);
    return writer.size;
}

}  // namespace kova::microweave
