#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "microweave/tavi/engine_memory.h"

namespace kova::microweave {

// Finds, in a list of passes, those whose position lies near a raster, without walking the whole list. Two passes can
// only share a raster when their positions are at most a head's length apart, and the lists of the lower edge are
// long; walking them for every pass would make a page quadratic in its edge. Positions need not be in order.
class PassIndex {
public:
    PassIndex() = default;

    // `passes`: anything with a `position`, whose order gives the passes' numbers.
    template <typename Passes>
    explicit PassIndex(const Passes& passes) {
        m_Entries.reserve(std::size(passes));
        for (const auto& pass : passes) m_Entries.push_back({pass.position, m_Entries.size()});
        std::ranges::sort(m_Entries);
    }

    // Calls visit(number) for the passes from `reach` rasters above `position` to `reach` below it, by number.
    template <typename Visit>
    void ForEachNear(int64_t position, int64_t reach, Visit&& visit) const {
        const auto first = std::ranges::lower_bound(m_Entries, Entry{position - reach, 0});
        const auto end = std::ranges::upper_bound(m_Entries, Entry{position + reach, SIZE_MAX});
        if (first >= end) return;
        EngineVector<size_t> numbers;
        numbers.reserve(static_cast<size_t>(end - first));
        for (auto entry = first; entry != end; ++entry) numbers.push_back(entry->second);
        std::ranges::sort(numbers);
        for (const size_t number : numbers) visit(number);
    }

private:
    using Entry = std::pair<int64_t, size_t>;  // position, number
    EngineVector<Entry> m_Entries;
};

}  // namespace kova::microweave
