/*
 * Turns a record of 8-bit ink values into a table of packed nodes. The record is parsed and its
 * ink count compared with the job's before the pool is used. Each entry then passes through a
 * channel mask, which may blank inks, and is packed into whole words.
 */
#include "halftone/pipeline/colour/lut/direct_ink_table.h"

#include <optional>

#include "base/util/byte_reader.h"
#include "halftone/common/memory_pool.h"
#include "halftone/pipeline/colour/clear_option.h"
#include "halftone/pipeline/colour/lut/node_format.h"

namespace kova::halftone {
namespace {

constexpr DetailCode BAD_RECORD{5451, 0};
constexpr DetailCode OTHER_INKS{6551, 0};

// Does not own the entries, so it is valid only as long as the bytes behind them.
struct DirectInkRecord {
    int ink_count;
    int entry_count;
    std::span<const uint8_t> entries;

    // Entries lie back to back: with 6 inks, entry 3 starts at byte 18. The caller keeps `entry`
    // below entry_count.
    std::span<const uint8_t> GetDirectInkEntry(int entry) const {
        return entries.subspan(entry * ink_count, ink_count);
    }
};

// Only a bad entry count, or entries that the record does not hold, has a code.
std::optional<DirectInkRecord> ParseDirectInkRecord(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, ByteOrder::Little);
    const int ink_count = in.U8();
    if (ink_count < 1 || ink_count > MAX_INKS) return std::nullopt;
    in.Skip(1);
    const int entry_count = in.S16();
    const auto entries = in.Take(entry_count, ink_count);
    // The upper limit keeps the loop over the entries inside the 256 nodes of the table.
    if (!in.Ok() || entry_count < 1 || entry_count > DirectInkTable::ENTRIES) return NQM_BUILD.Fail(BAD_RECORD);
    return DirectInkRecord{ink_count, entry_count, entries};
}

}  // namespace

const DirectInkTable* BuildDirectInkTable(std::span<const uint8_t> record, int32_t clear_option,
                                          const InkSetList& ink_set, MemoryPool& pool) {
    const auto parsed = ParseDirectInkRecord(record);
    if (!parsed) return nullptr;
    const int ink_count = ink_set.GetLutOrderCount();
    if (parsed->ink_count != ink_count) {
        NQM_BUILD.Fail(OTHER_INKS);
        return nullptr;
    }

    const ChannelMask mask = DirectInkChannelMask(ClearOption{clear_option}, ink_set.FindLutOrderIndex(INK_CLEAR));
    const int node_words = PackedWordCount(ink_count);
    // Sized for all 256 values whatever the record's entry count, so a look-up by an 8-bit value
    // stays inside.
    const std::span<uint32_t> nodes = pool.NewArray<uint32_t>(DirectInkTable::ENTRIES * node_words);
    for (int entry = 0; entry < parsed->entry_count; ++entry) {
        std::array<uint8_t, MAX_INKS> inks{};
        for (int ink = 0; ink < ink_count; ++ink)
            inks[ink] = mask.Keeps(ink) ? parsed->GetDirectInkEntry(entry)[ink] : 0;
        // Only the job's inks are passed, since a longer span could spill into the next node.
        PackInks4(&nodes[entry * node_words], std::span(inks).first(ink_count));
    }
    return pool.New<DirectInkTable>(nodes);
}

}  // namespace kova::halftone
