#include "microweave/tavi/logic/page_ink_layout.h"

#include <algorithm>
#include <set>

#include "microweave/tavi/tavi.h"

namespace kova::microweave {
namespace {

constexpr int64_t MICROMETRES_PER_INCH = 25400;
// The start position counts from the head's first row, not from the page's inks.
constexpr int8_t START_AT_HEAD = 7;

class InkLayouter {
public:
    InkLayouter(const MicroweaveResource& resource, int32_t correction)
        : m_Layout(resource.layout),
          m_Offsets(resource.ink_offsets),
          m_Correction(m_Layout.Has(UNIT_SKEW_CORRECTION) ? correction : 0),
          m_Pitch(m_Layout.patterns.empty() ? 0 : m_Layout.patterns.front().pitch) {}

    PageInkLayout LayOut(std::span<const uint8_t> codes) {
        Require(codes.size() <= MAX_INKS, ERR_PAGE_SETUP);
        for (const uint8_t code : codes) AddInk(code);

        const int64_t largest_offset = std::ranges::max(m_Page.inks, {}, &PageInk::offset).offset;
        const EngineSet<int64_t> positions(m_RowPositions.begin(), m_RowPositions.end());
        for (size_t i = 0; i < m_Page.inks.size(); ++i) {
            m_Page.inks[i].offset -= largest_offset;
            m_Page.inks[i].order =
                static_cast<int32_t>(std::distance(positions.begin(), positions.find(m_RowPositions[i])));
            if (Start(m_Page.inks[i]) < Start(m_Page.inks[m_Page.topmost_ink])) m_Page.topmost_ink = i;
            m_Page.smallest_offset = std::min(m_Page.smallest_offset, m_Page.inks[i].offset);
        }
        m_Page.start_position = m_Layout.start_position + (m_Layout.start_mode == START_AT_HEAD ? LowerOffset() : 0);
        return std::move(m_Page);
    }

private:
    int64_t Start(const PageInk& ink) const { return ink.shift * m_Pitch + ink.offset; }

    int64_t RowPosition(size_t row) const {
        return m_Offsets.LookupAdjustment(m_Layout.row_codes[row]) + m_Layout.row_offsets[row];
    }

    void AddInk(uint8_t code) {
        PageInk ink{.code = code};
        if (const auto own_row = FindCode(m_Layout.row_codes, code))
            ink.grid_row = m_Layout.row_codes.size() - 1 - *own_row;

        uint8_t row_code = code;
        if (const auto& grouping = m_Layout.grouping) {
            const auto entry = FindCode(grouping->ink_codes, code);
            Require(entry.has_value(), ERR_PAGE_SETUP);
            row_code = grouping->row_codes[*entry];
            ink.shift = grouping->shifts[*entry];
        }
        const auto row = FindCode(m_Layout.row_codes, row_code);
        Require(row.has_value(), ERR_PAGE_SETUP);
        ink.offset = Skew(*row) - RowPosition(*row);
        m_RowPositions.push_back(RowPosition(*row));
        m_Page.inks.push_back(ink);
    }

    // The row that lies farthest out stays; the others move in proportion. Worked in tenths of a raster.
    int64_t Skew(size_t row) const {
        if (m_Correction == 0) return 0;
        const int64_t farthest = std::ranges::max(std::span(m_Layout.row_distances).first(m_Layout.row_codes.size()));
        if (farthest == 0) return 0;
        const int64_t tenths = (farthest - m_Layout.row_distances[row]) * m_Correction * 10 / farthest *
                               m_Layout.vertical_resolution / MICROMETRES_PER_INCH;
        return (tenths + (m_Correction > 0 ? 5 : -5)) / 10;
    }

    int64_t LowerOffset() const {
        if (!m_Layout.grouping) return -std::ranges::max(m_RowPositions) - m_Page.smallest_offset;

        const InkGrouping& grouping = *m_Layout.grouping;
        int64_t lowest_start = INT64_MIN;
        for (size_t entry = 0; entry < grouping.shifts.size(); ++entry)
            if (const auto row = FindCode(m_Layout.row_codes, grouping.row_codes[entry]))
                lowest_start = std::max(lowest_start, grouping.shifts[entry] * m_Pitch - RowPosition(*row));
        return lowest_start - Start(std::ranges::max(m_Page.inks, {}, [&](const PageInk& ink) { return Start(ink); }));
    }

    const HeadLayout& m_Layout;
    const InkOffsetTable& m_Offsets;
    int64_t m_Correction;
    int64_t m_Pitch;
    PageInkLayout m_Page;
    EngineVector<int64_t> m_RowPositions;  // of each page ink's row
};

}  // namespace

PageInkLayout LayOutPageInks(const MicroweaveResource& resource, int32_t correction, std::span<const uint8_t> codes) {
    return InkLayouter(resource, correction).LayOut(codes);
}

}  // namespace kova::microweave
