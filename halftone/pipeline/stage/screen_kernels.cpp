/*
 * Turns a run of ink samples into packed dot codes by testing each pixel's level amounts against
 * the threshold cell under it. ScreenRow works on whole bytes, so the ink must be readable out to
 * the byte boundaries on both sides of the run, and MergeRowEdges then repairs the edges. One
 * TileWalker serves the vector loop and after it the byte loop; it has to advance by one group for
 * every four pixels, blank or not, or the thresholds slip against the page.
 */
#include "halftone/pipeline/stage/screen_kernels.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/util/arithmetic.h"

namespace kova::halftone {
namespace {

// An 8-bit sample is itself the index into the table; a 16-bit one first loses its low
// sample_shift bits.
template <typename Sample>
const LevelAmounts& AmountsOf(Sample sample, LevelTable table) {
    if constexpr (sizeof(Sample) == 1) return table.levels[sample];
    return table.levels[sample >> table.sample_shift];
}

// The codes of one group, the first pixel's highest.
template <typename Sample, int Bits, bool SkipBlank>
uint32_t ScreenGroup(const Sample* samples, const uint16_t* cells, LevelTable table) {
    if (SkipBlank && (samples[0] | samples[1] | samples[2] | samples[3]) == 0) return 0;
    uint32_t codes = 0;
    for (int i = 0; i < SCREEN_GROUP_PIXELS; ++i) {
        const LevelAmounts& amounts = AmountsOf(samples[i], table);
        uint32_t code = 0;
        // The code is the number of dot sizes that the cell calls for. With a cell of 8192 + 100,
        // an amount of 101 leaves 8191, where bit 12 is set, and an amount of 100 leaves 8192,
        // where it is clear.
        for (int size = 0; size < DOT_SIZES<Bits>; ++size) code += ScreenCallsFor(cells[i], amounts[size]);
        codes = codes << Bits | code;
    }
    return codes;
}

template <typename Sample, int Bits, bool SkipBlank>
uint8_t ScreenByte(const Sample* samples, TileWalker& walker, LevelTable table) {
    uint32_t codes = 0;
    for (int x = 0; x < PIXELS_PER_BYTE<Bits>; x += SCREEN_GROUP_PIXELS) {
        // NextGroup runs even when ScreenGroup returns early for blank samples, which keeps the
        // walker in step.
        const uint32_t group = ScreenGroup<Sample, Bits, SkipBlank>(samples + x, walker.NextGroup(), table);
        codes = codes << (SCREEN_GROUP_PIXELS * Bits) | group;
    }
    return static_cast<uint8_t>(codes);
}

#if defined(__SSE2__)

constexpr int VECTOR_PIXELS = 16;

__m128i Load64(const void* source) {
    return _mm_loadl_epi64(static_cast<const __m128i*>(source));
}

__m128i Load128(const void* source) {
    return _mm_loadu_si128(static_cast<const __m128i*>(source));
}

// All ones in each of four 32-bit lanes whose group of samples is blank.
template <typename Sample>
__m128i BlankGroups(const Sample* samples) {
    // Signed saturation keeps every sample that is not zero so.
    const __m128i bytes =
        sizeof(Sample) == 1 ? Load128(samples) : _mm_packs_epi16(Load128(samples), Load128(samples + 8));
    return _mm_cmpeq_epi32(bytes, _mm_setzero_si128());
}

// The codes of two groups, one to a 16-bit lane.
template <typename Sample, int Bits>
__m128i ScreenTwoGroups(const Sample* samples, TileWalker& walker, LevelTable table) {
    // The two groups are fetched in separate statements because the order in which a call's
    // arguments are evaluated is not fixed.
    const __m128i left = Load64(walker.NextGroup());
    const __m128i cells = _mm_unpacklo_epi64(left, Load64(walker.NextGroup()));
    // Leaves 4096 in each lane that gets a dot and 0 in the others.
    const auto calls_for = [cells](__m128i amounts) {
        return _mm_and_si128(_mm_sub_epi16(cells, amounts), _mm_set1_epi16(1 << SCREEN_TEST_BIT));
    };

    // Transposes the eight pixels' amounts into one vector for each size.
    const auto pair = [samples, table](int x) {
        // Each load takes eight bytes, that is four 16-bit amounts, of which the last goes unused.
        return _mm_unpacklo_epi16(Load64(&AmountsOf(samples[x], table)), Load64(&AmountsOf(samples[x + 1], table)));
    };
    const __m128i pairs[] = {pair(0), pair(2), pair(4), pair(6)};
    const __m128i left_half = _mm_unpacklo_epi32(pairs[0], pairs[1]);
    const __m128i right_half = _mm_unpacklo_epi32(pairs[2], pairs[3]);
    __m128i calls = calls_for(_mm_unpacklo_epi64(left_half, right_half));
    if constexpr (Bits == 2) {
        const __m128i medium = _mm_unpackhi_epi64(left_half, right_half);
        const __m128i large =
            _mm_unpacklo_epi64(_mm_unpackhi_epi32(pairs[0], pairs[1]), _mm_unpackhi_epi32(pairs[2], pairs[3]));
        // Three calls add up to 3 * 4096 = 12288, which fits a signed lane and becomes code 3
        // after the shift.
        calls = _mm_add_epi16(calls, _mm_add_epi16(calls_for(medium), calls_for(large)));
    }
    return _mm_srli_epi16(calls, SCREEN_TEST_BIT);
}

// Joins each two neighbouring 16-bit lanes of `width` bits into a 32-bit lane, the first above the second.
__m128i JoinNeighbours(__m128i lanes, int width) {
    // The multiply-add weights the first lane with 1 << width and the second with 1: at width 2,
    // codes 3 and 1 give 3 * 4 + 1 = 13.
    return _mm_madd_epi16(lanes, _mm_set1_epi32(1 << 16 | 1 << width));
}

template <typename Sample, int Bits, bool SkipBlank>
void ScreenVector(const Sample* samples, TileWalker& walker, LevelTable table, uint8_t* dots) {
    const __m128i left = JoinNeighbours(ScreenTwoGroups<Sample, Bits>(samples, walker, table), Bits);
    const __m128i right = JoinNeighbours(ScreenTwoGroups<Sample, Bits>(samples + 8, walker, table), Bits);
    __m128i bytes = JoinNeighbours(_mm_packs_epi32(left, right), 2 * Bits);
    // This has to happen while a 32-bit lane holds exactly one group; the next step for 1-bit dots
    // puts two groups into a lane.
    if constexpr (SkipBlank) bytes = _mm_andnot_si128(BlankGroups(samples), bytes);
    if constexpr (Bits == 1) bytes = JoinNeighbours(_mm_packs_epi32(bytes, bytes), SCREEN_GROUP_PIXELS);
    bytes = _mm_packs_epi32(bytes, bytes);
    const int32_t packed = _mm_cvtsi128_si32(_mm_packus_epi16(bytes, bytes));
    // The low bytes of `packed` come first in memory, in pixel order: two bytes count for 1-bit
    // dots, four for 2-bit dots.
    std::memcpy(dots, &packed, VECTOR_PIXELS / PIXELS_PER_BYTE<Bits>);
}

#endif

// Gives the pixels before the run their old codes back and clears those behind it.
template <int Bits>
void MergeRowEdges(const HalftoneRow& row, uint8_t old_first_byte) {
    constexpr int PER_BYTE = PIXELS_PER_BYTE<Bits>;
    // Masks the codes to the left of x in its byte. With 1-bit dots and x = 3, 0xFF00 >> 3 ends in
    // 0xE0, the top three bits; at a byte boundary the mask is 0.
    const auto before = [](int32_t x) { return static_cast<uint8_t>(0xFF00 >> (x % PER_BYTE * Bits)); };
    const int32_t end = row.first + row.count;
    uint8_t& first_byte = row.dots[row.first / PER_BYTE];
    first_byte = (old_first_byte & before(row.first)) | (first_byte & ~before(row.first));
    // A run that ends on a byte boundary has nothing to clear, and the byte at that index lies
    // behind the run.
    if (end % PER_BYTE != 0) row.dots[end / PER_BYTE] &= before(end);
}

template <typename Sample, int Bits, bool SkipBlank, KernelForm Form>
[[gnu::flatten]] void ScreenRow(const HalftoneRow& row) {
    constexpr int PER_BYTE = PIXELS_PER_BYTE<Bits>;
    const int32_t first_byte = row.first / PER_BYTE;
    uint8_t* dots = row.dots + first_byte;
    uint8_t* const dots_end = row.dots + CeilDiv(row.first + row.count, PER_BYTE);
    if (dots == dots_end) return;

    // Must be read before the loops, which overwrite the whole byte.
    const uint8_t old_first_byte = *dots;
    const LevelTable table = row.table;
    // Starting on a byte boundary also aligns the groups of four, so which samples count as a
    // blank group does not depend on where the run starts.
    const Sample* samples = static_cast<const Sample*>(row.ink) + first_byte * PER_BYTE;
    TileWalker walker(*row.matrix, row.offset, first_byte * PER_BYTE, row.pass_line);
#if defined(__SSE2__)
    if constexpr (Form == KernelForm::Vector) {
        constexpr int VECTOR_BYTES = VECTOR_PIXELS / PER_BYTE;
        // Takes 16 pixels at a time while that many still have bytes to fill. With 1-bit dots, a
        // run of 20 pixels from pixel 3 covers three bytes: one vector step writes two and the
        // byte loop writes the third.
        for (; dots_end - dots >= VECTOR_BYTES; dots += VECTOR_BYTES, samples += VECTOR_PIXELS)
            ScreenVector<Sample, Bits, SkipBlank>(samples, walker, table, dots);
    }
#endif
    for (; dots != dots_end; ++dots, samples += PER_BYTE)
        *dots = ScreenByte<Sample, Bits, SkipBlank>(samples, walker, table);
    MergeRowEdges<Bits>(row, old_first_byte);
}

template <KernelForm Form>
struct ScreenKernelTable {
    static constexpr ScreenKernel ScreenKernel8To1 = ScreenRow<uint8_t, 1, true, Form>;
    static constexpr ScreenKernel ScreenKernel8To2 = ScreenRow<uint8_t, 2, true, Form>;
    static constexpr ScreenKernel ScreenKernel8To1Full = ScreenRow<uint8_t, 1, false, Form>;
    static constexpr ScreenKernel ScreenKernel8To2Full = ScreenRow<uint8_t, 2, false, Form>;
    static constexpr ScreenKernel ScreenKernel16To1 = ScreenRow<uint16_t, 1, true, Form>;
    static constexpr ScreenKernel ScreenKernel16To2 = ScreenRow<uint16_t, 2, true, Form>;

    static ScreenKernel Select(int sample_bytes, int bits, bool full_range) {
        // 16-bit samples have no full-range kernel, so full_range has no effect on them.
        if (sample_bytes == 2) return bits == 1 ? ScreenKernel16To1 : ScreenKernel16To2;
        if (full_range) return bits == 1 ? ScreenKernel8To1Full : ScreenKernel8To2Full;
        return bits == 1 ? ScreenKernel8To1 : ScreenKernel8To2;
    }
};

}  // namespace

ScreenKernel SelectScreenKernel(int sample_bytes, int bits, bool full_range, KernelForm form) {
    if ((sample_bytes != 1 && sample_bytes != 2) || (bits != 1 && bits != 2)) return nullptr;
    return form == KernelForm::Vector ? ScreenKernelTable<KernelForm::Vector>::Select(sample_bytes, bits, full_range)
                                      : ScreenKernelTable<KernelForm::Plain>::Select(sample_bytes, bits, full_range);
}

}  // namespace kova::halftone
