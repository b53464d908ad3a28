#include "render/output/dot_counter.h"

#include <algorithm>
#include <utility>

#include "base/util/byte_order.h"

namespace kova::render {
namespace {

// A table entry holds the byte's dots of each size in fields this wide, so that entries can simply be summed.
constexpr int FIELD_BITS = 21;
constexpr uint64_t FIELD_MASK = (uint64_t{1} << FIELD_BITS) - 1;
constexpr size_t BYTES_PER_SUM = FIELD_MASK / 8;

template <int Bits>
constexpr std::array<uint64_t, 256> BuildTable() {
    std::array<uint64_t, 256> table{};
    for (size_t byte = 0; byte < table.size(); ++byte) {
        for (int shift = 0; shift < 8; shift += Bits) {
            const size_t dot_size = byte >> shift & DotSizeCount(Bits);
            if (dot_size > 0) table[byte] += uint64_t{1} << (dot_size - 1) * FIELD_BITS;
        }
    }
    return table;
}

void AddTo(uint8_t* counter, uint64_t dots) {
    StoreLittle(counter, LoadLittle<uint64_t>(counter) + dots);
}

template <int Bits>
void CountBand(std::span<const uint8_t> bytes, uint8_t* record) {
    static constexpr std::array<uint64_t, 256> TABLE = BuildTable<Bits>();
    while (!bytes.empty()) {
        const auto block = bytes.first(std::min(bytes.size(), BYTES_PER_SUM));
        uint64_t fields = 0;
        for (const uint8_t byte : block) fields += TABLE[byte];
        for (size_t size = 0; size < DotSizeCount(Bits); ++size) {
            AddTo(record + size * DOT_COUNTER_BYTES, fields >> size * FIELD_BITS & FIELD_MASK);
        }
        bytes = bytes.subspan(block.size());
    }
}

// Split so that no product can overflow unless the result does.
uint64_t Weighted(uint64_t dots, uint64_t weight, uint64_t divisor) {
    return dots / divisor * weight + (2 * (dots % divisor) * weight + divisor) / (2 * divisor);
}

}  // namespace

KovaErrorCode DotCountHolder::Setup(DotCountSettings settings) {
    const size_t records = std::ranges::max(settings.record_of_code) + size_t{1};
    const size_t needed = records * DotSizeCount(settings.bits_per_pixel) * DOT_COUNTER_BYTES;
    if (needed == 0 || settings.page_totals.size() < needed) return KOVA_ERR_PARAM;
    if (settings.raw_counts.size() != settings.page_totals.size()) settings.raw_counts = {};
    m_Settings = std::move(settings);
    return KOVA_OK;
}

KovaErrorCode DotCountHolder::Count(uint8_t ink_code, std::span<const uint8_t> rows) {
    const auto counters = m_Settings.raw_counts.empty() ? m_Settings.page_totals : m_Settings.raw_counts;
    if (counters.empty()) return KOVA_ERR_INTERNAL;
    const auto count = m_Settings.bits_per_pixel == 1 ? CountBand<1> : CountBand<2>;
    count(rows, &counters[m_Settings.record_of_code[ink_code] * RecordBytes()]);
    return KOVA_OK;
}

void DotCountHolder::Merge() {
    const auto& weights = m_Settings.weights;
    for (size_t offset = 0; offset + DOT_COUNTER_BYTES <= m_Settings.raw_counts.size(); offset += DOT_COUNTER_BYTES) {
        const size_t record = offset / RecordBytes();
        const int32_t weight = record < weights.size() ? weights[record] : 1;
        const auto dots = LoadLittle<uint64_t>(&m_Settings.raw_counts[offset]);
        AddTo(&m_Settings.page_totals[offset], Weighted(dots, std::max(weight, 1), std::max(m_Settings.divisor, 1)));
    }
}

}  // namespace kova::render
