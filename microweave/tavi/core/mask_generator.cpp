/*
 * Builds the mask bytes for a mode record in one of four ways: rotated 64-bit patterns, one word
 * rotated through a long sequence, thresholds compared with a level, or rows copied from a plane
 * record. GenerateMasks() picks the way from the mode's flags and gives each its own error code
 * for lack of memory. The first three fill the plain masks and let WithInverse() derive the
 * others, while table masks bring their own second half. Allocate() sizes both buffers and hands
 * them over zeroed.
 */
#include "microweave/tavi/core/mask_generator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

#include "base/util/arithmetic.h"
#include "base/util/byte_order.h"

namespace kova::microweave {
namespace {

// A pattern or period mask is eight turns of one 64-bit word.
constexpr size_t WORDS_PER_MASK = 8;
constexpr size_t WORD_MASK_LENGTH = WORDS_PER_MASK * sizeof(uint64_t);
// Word i of period mask m is the state of the rotating word at step m + 180 * i.
constexpr size_t STEPS_BETWEEN_WORDS = 180;

// The values of x = (13 x + 7) mod Modulus, from Modulus - 1 on; with one value fewer, 0 is left out.
template <size_t Size, unsigned Modulus>
constexpr std::array<uint8_t, Size> Permutation() {
    // For these power-of-two moduli the recurrence passes through each value once before it
    // repeats, so the list has no duplicates and the loop ends. With modulus 64 it begins 58, 57,
    // 44.
    std::array<uint8_t, Size> list{};
    unsigned x = Modulus - 1;
    for (size_t i = 0; i < Size;) {
        x = (13 * x + 7) % Modulus;
        if (x != 0 || Size == Modulus) list[i++] = static_cast<uint8_t>(x);
    }
    return list;
}

// Rotations leave out 0, since it would keep the word unchanged from one step to the next. PHASES
// keeps it, because 0 is an ordinary offset.
constexpr auto ROTATIONS_1BIT = Permutation<63, 64>();
constexpr auto ROTATIONS_2BIT = Permutation<31, 32>();
constexpr auto PHASES = Permutation<32, 32>();

std::span<const uint8_t> Either(std::span<const uint8_t> stored, std::span<const uint8_t> built_in) {
    return stored.empty() ? built_in : stored;
}

// Room for the masks of all sets.
GeneratedMasks Allocate(int64_t sets, int64_t period, int64_t length) {
    RequireSoundResource(sets >= 1 && length >= 1);
    const auto size = CheckedProduct({sets, period, length});
    // A size that overflows is reported in the same way as memory that has run out.
    if (!size) throw std::bad_alloc();
    const EngineVector<uint8_t> zeros(static_cast<size_t>(*size));
    return {static_cast<size_t>(length), static_cast<size_t>(period), zeros, zeros};
}

// The complement puts each dot in exactly one of the two masks, so together they print the whole
// raster once.
GeneratedMasks WithInverse(GeneratedMasks masks) {
    std::ranges::transform(masks.masks, masks.inverted.begin(),
                           [](uint8_t byte) { return static_cast<uint8_t>(~byte); });
    return masks;
}

// Spreads the range first to last evenly over the masks. For 1 to 4 over 8 masks the values are 1,
// 2, 2, 3, 3, 4, 4, 4; the last mask reaches step 4, one past the range, and is held at `last`.
int64_t SpreadValue(ModeRecord::Spread spread, int64_t mask, int64_t count) {
    const int64_t values = spread.last - spread.first + 1;
    const int64_t step = FloorDiv(values * (mask + 1), count);
    return step == values ? spread.last : spread.first + step;
}

int64_t ListedValue(const ModeRecord& mode, int32_t mask) {
    RequireSoundResource(mask < std::ssize(mode.values));
    return mode.values[static_cast<size_t>(mask)];
}

// Each pattern is stored as two halves, the high one first: index 3 joins entries 6 and 7.
uint64_t Pattern(std::span<const uint32_t> halves, int64_t index) {
    RequireSoundResource(index >= 0 && index < std::ssize(halves) / 2);
    const auto high = static_cast<size_t>(2 * index);
    return uint64_t{halves[high]} << 32 | halves[high + 1];
}

GeneratedMasks PatternMasks(const ModeRecord& mode, int32_t count, const MaskSources& sources) {
    const int32_t bits = mode.flags & MODE_PATTERN_1BIT ? 1 : 2;
    const auto rotations = RotationList(sources, bits);
    GeneratedMasks masks = Allocate(std::ssize(sources.row_rotations), count, WORD_MASK_LENGTH);
    uint8_t* output = masks.masks.data();
    for (const uint8_t row_rotation : sources.row_rotations) {
        size_t turn = 0;
        // `turn` advances once per word and once more per mask, so mask 0 uses rotations 0 to 7
        // and mask 1 uses 9 to 16.
        for (int32_t mask = 0; mask < count; ++mask, ++turn) {
            // Spread values count patterns from 1 and are lowered to an index, while listed values
            // are indices already.
            const int64_t number = mode.spread ? std::max<int64_t>(SpreadValue(*mode.spread, mask, count) - 1, 0)
                                               : ListedValue(mode, mask);
            uint64_t word = Pattern(sources.patterns, number);
            for (size_t i = 0; i < WORDS_PER_MASK; ++i, ++turn, output += sizeof word) {
                // Rotations add up from word to word. Multiplying by `bits` moves whole dots, so a
                // two-bit dot is never split.
                word = std::rotr(word, (rotations[turn % rotations.size()] + row_rotation) * bits);
                StoreBig(output, word);
            }
        }
    }
    return WithInverse(std::move(masks));
}

GeneratedMasks PeriodMasks(const ModeRecord& mode, int32_t count, const MaskSources& sources) {
    const int32_t bits = mode.flags & MODE_PERIOD_1BIT ? 1 : 2;
    const auto rotations = RotationList(sources, bits);
    // After this many rounds of the list the word is back where it began.
    const int32_t dots = 64 / bits;
    // The built-in one-bit list adds up to 2016, whose greatest common divisor with 64 is 32, so
    // it takes 2 rounds and gives at most 126 different masks. Mask() wraps larger numbers round.
    const int32_t rounds = dots / std::gcd(dots, std::accumulate(rotations.begin(), rotations.end(), 0));
    GeneratedMasks masks = Allocate(1, std::min<int64_t>(count, std::ssize(rotations) * rounds), WORD_MASK_LENGTH);

    uint64_t word = Pattern(bits == 1 ? sources.period_pattern_1bit : sources.period_pattern_2bit, 0);
    for (size_t step = 0; step < masks.period + (WORDS_PER_MASK - 1) * STEPS_BETWEEN_WORDS; ++step) {
        word = std::rotr(word, rotations[step % rotations.size()] * bits);
        // One step can serve several masks: step 200 is word 0 of mask 200 and word 1 of mask 20.
        // The test against `step` keeps the unsigned subtraction below from wrapping.
        for (size_t i = 0; i < WORDS_PER_MASK && i * STEPS_BETWEEN_WORDS <= step; ++i) {
            const size_t mask = step - i * STEPS_BETWEEN_WORDS;
            if (mask < masks.period) StoreBig(&masks.masks[mask * WORD_MASK_LENGTH + i * sizeof word], word);
        }
    }
    return WithInverse(std::move(masks));
}

GeneratedMasks ThresholdMasks(const ModeRecord& mode, int32_t count, const MaskSources& sources, int32_t bits) {
    RequireSoundResource(mode.threshold.grid < sources.grids.size());
    const ThresholdGrid& grid = sources.grids[mode.threshold.grid];
    RequireSoundResource(!grid.thresholds.empty());
    GeneratedMasks masks = Allocate(1, count, mode.threshold.length);

    const int32_t dots_per_byte = 8 / bits;
    for (int32_t mask = 0; mask < count; ++mask) {
        const auto level = static_cast<uint8_t>(
            mode.spread ? std::max<int64_t>(SpreadValue(*mode.spread, mask, count), 1) : ListedValue(mode, mask));
        // The second half takes the first half's rows again, from the other end of the thresholds.
        const bool mirrored = mask > count / 2;
        uint8_t* const output = &masks.masks[static_cast<size_t>(mask) * masks.length];
        for (int32_t dot = 0; dot < dots_per_byte * mode.threshold.length; ++dot) {
            // Each repeat of the grid along the line moves down by row_step rows. With 8 masks,
            // mask 4 still takes its own row, and mask 6 takes row 8 - 6 = 2.
            const int32_t row = (mirrored ? count - mask : mask) + mode.threshold.row_step * (dot / grid.width);
            const uint8_t threshold =
                grid.thresholds[static_cast<size_t>(row % grid.height) * static_cast<size_t>(grid.width) +
                                static_cast<size_t>(dot % grid.width)];
            // At level 64 the first half prints thresholds below 64 and the mirrored half those
            // from 191 up. Bits are only ever set here, which relies on the zeroed buffer; dot 1
            // of a two-bit byte sets 0x30.
            if (mirrored ? threshold >= UINT8_MAX - level : threshold < level)
                output[dot / dots_per_byte] |=
                    static_cast<uint8_t>(((1 << bits) - 1) << (8 - (dot % dots_per_byte + 1) * bits));
        }
    }
    return WithInverse(std::move(masks));
}

// Each of the four bits twice.
uint8_t Widened(unsigned nibble) {
    // Turns 1010 into 11001100. Higher bits of the argument are ignored, so a whole byte may be
    // passed for its low nibble.
    return static_cast<uint8_t>((nibble & 8) * 0x18 | (nibble & 4) * 0x0C | (nibble & 2) * 0x06 | (nibble & 1) * 0x03);
}

GeneratedMasks TableMasks(const ModeRecord& mode, int32_t count, const MaskSources& sources, int32_t bits) {
    RequireSoundResource(mode.table.plane_record >= 0 && mode.table.plane_record < std::ssize(sources.plane_records));
    const PlaneRecord& record = sources.plane_records[static_cast<size_t>(mode.table.plane_record)];
    // The record's first half holds the plain masks and its second half the inverted ones: with 16
    // rows, mask 3 is row 3 and its counterpart is row 11.
    Require(count <= record.row_count / 2, ERR_TABLE_MASK_TOO_LONG);
    RequireSoundResource(record.row_bytes >= 1);
    GeneratedMasks masks = Allocate(1, count, mode.table.length);
    masks.phases = record.phases;

    const auto byte_of = [&](size_t row, size_t index) {
        // For two-bit dots one stored byte makes two mask bytes, the high nibble first. A mask
        // longer than the stored row repeats it.
        const uint8_t byte = record.rows[row * record.row_bytes + index / static_cast<size_t>(bits) % record.row_bytes];
        return bits == 1 ? byte : Widened(index % 2 == 0 ? byte >> 4 : byte);
    };
    const auto second_half = static_cast<size_t>(record.row_count / 2);
    for (size_t i = 0; i < masks.masks.size(); ++i) {
        masks.masks[i] = byte_of(i / masks.length, i % masks.length);
        masks.inverted[i] = byte_of(second_half + i / masks.length, i % masks.length);
    }
    return masks;
}

}  // namespace

std::span<const uint8_t> RotationList(const MaskSources& sources, int32_t bits_per_dot) {
    return bits_per_dot == 1 ? Either(sources.rotations_1bit, ROTATIONS_1BIT)
                             : Either(sources.rotations_2bit, ROTATIONS_2BIT);
}

std::span<const uint8_t> PhaseList(const MaskSources& sources) {
    return Either(sources.phases, PHASES);
}

// Pattern and period masks take their dot size from the mode's flags, the other two from
// `bits_per_dot`. A mode with none of the first three flags is treated as a table mode.
GeneratedMasks GenerateMasks(const ModeRecord& mode, int32_t count, const MaskSources& sources, int32_t bits_per_dot) {
    if (mode.flags & MODE_PATTERN)
        return Allocating(ERR_NO_MEMORY_PATTERN_MASKS, [&] { return PatternMasks(mode, count, sources); });
    if (mode.flags & MODE_PERIOD)
        return Allocating(ERR_NO_MEMORY_PERIOD_MASKS, [&] { return PeriodMasks(mode, count, sources); });
    if (mode.flags & MODE_THRESHOLD)
        return Allocating(ERR_NO_MEMORY_THRESHOLD_MASKS,
                          [&] { return ThresholdMasks(mode, count, sources, bits_per_dot); });
    return Allocating(ERR_NO_MEMORY_TABLE_MASKS, [&] { return TableMasks(mode, count, sources, bits_per_dot); });
}

}  // namespace kova::microweave
