/*
 * Gathers rows of the host's bands into the line buffers that the engine reads, blanking what lies
 * outside the clip. SetupLinePointers or AdoptLines first fills the pointer tables; CopyRow and
 * FillBlank then write through them, one line per call, and PublishTables copies the tables into a
 * record. Image channels, attribute bytes and CCC images have a table each, and the layout decides
 * which table a channel belongs to.
 */
#include "halftone/frontend/band/input_lines.h"

#include <algorithm>
#include <cstddef>

namespace kova::halftone {
namespace {

// The pixels of a line that come from the band: [left, right) of `width`.
struct Columns {
    size_t left;
    size_t right;
    size_t width;
};

// The right edge is clamped to no less than the left, so the count of columns cannot go negative.
// With width 100, a clip of -5 to 120 gives 0 to 100, and one of 130 to 140 gives the empty range
// at 100.
Columns ClipColumns(const KOVA_RECT& clip, int32_t width) {
    const int32_t left = std::clamp(clip.left, 0, width);
    return {static_cast<size_t>(left), static_cast<size_t>(std::clamp(clip.right, left, width)),
            static_cast<size_t>(width)};
}

// The offset of the first clipped pixel from a band's first sample.
ptrdiff_t SourceOffset(int64_t row, int32_t row_bytes, int64_t column, int32_t step) {
    return static_cast<ptrdiff_t>(row * row_bytes + column * step);
}

// For elements that lie side by side. Only `source_size` of those between the columns need exist in the source.
template <typename T>
void CopyRun(T* line, const uint8_t* source, size_t source_size, Columns columns, T blank) {
    // Elements between the end of the source and the right column keep their old content. With T
    // as int32_t, each source byte widens to one element.
    std::fill_n(line, columns.left, blank);
    std::copy_n(source, source_size, line + columns.left);
    std::fill(line + columns.right, line + columns.width, blank);
}

void FillSamples(uint8_t* line, size_t first, size_t end, size_t step, uint8_t value) {
    for (size_t x = first; x < end; ++x) line[x * step] = value;
}

void CopySamples(uint8_t* line, const uint8_t* source, Columns columns, size_t step, uint8_t blank) {
    // Samples that lie side by side can go in one run; otherwise each is written a step apart,
    // leaving the bytes of the other channels alone.
    if (step == 1) return CopyRun(line, source, columns.right - columns.left, columns, blank);
    FillSamples(line, 0, columns.left, step, blank);
    for (size_t x = columns.left; x < columns.right; ++x) line[x * step] = source[(x - columns.left) * step];
    FillSamples(line, columns.right, columns.width, step, blank);
}

// All channels at once. The source may end with the last pixel's last channel.
void CopyPixels(uint8_t* line, const uint8_t* source, Columns columns, size_t step, size_t channels, uint8_t blank) {
    // The last pixel counts without its padding: 10 pixels with step 4 and 3 channels are 39
    // bytes, not 40. No pixels need a case of their own, since 0 - 1 would wrap around in size_t.
    const size_t pixels = columns.right - columns.left;
    CopyRun(line, source, pixels == 0 ? 0 : (pixels - 1) * step + channels,
            {columns.left * step, columns.right * step, columns.width * step}, blank);
}

}  // namespace

bool InputLines::SetupLinePointers(PageBuffers buffers) {
    // Clearing first means that a failure below leaves HasLines false, not the state of an earlier
    // page.
    Forget();
    if (std::ssize(buffers.input) < HT_PROCESS_LINES * m_Layout.InputLineBytes() || !SetupCccPointers(buffers.ccc))
        return false;

    m_Buffer = buffers.input.data();
    const auto line_bytes = static_cast<size_t>(m_Layout.ChannelLineBytes());
    for (int32_t line = 0; line < HT_PROCESS_LINES; ++line) {
        for (size_t channel = 0; channel < m_Layout.channel_inks.size(); ++channel) {
            if (uint8_t** entry = TableEntry(channel, line)) {
                *entry = m_Buffer + (m_Layout.interleaved ? line * line_bytes + channel
                                                          : (channel * HT_PROCESS_LINES + line) * line_bytes);
            }
        }
    }
    return m_HasLines = true;
}

// Only pointers are taken over; the pixels stay where the other handle put them. The CCC pointers
// are worked out anew from the buffer, so they meet that handle's lines only if its record count,
// width and buffer size are the same.
bool InputLines::AdoptLines(const HtDoParam& param, PageBuffers buffers) {
    Forget();
    std::ranges::copy(param.inputLine, m_Channels.begin());
    std::ranges::copy(param.intentLine, m_Intents.begin());
    return m_HasLines = SetupCccPointers(buffers.ccc);
}

bool InputLines::SetupCccPointers(std::span<int32_t> buffer) {
    const auto records = static_cast<size_t>(m_Mask.RecordCount());
    const auto width = static_cast<size_t>(m_Mask.Width());
    for (size_t record = 0; record < records; ++record) {
        // Each record gets an equal share: 1000 elements for 2 records are 500 each, enough for a
        // width of up to 250. Without records the loop body never runs, so nothing is divided by
        // zero.
        const auto share = buffer.subspan(record * (buffer.size() / records), buffer.size() / records);
        if (share.size() / HT_PROCESS_LINES < width) return false;
        // The second line starts right after the first, not at half the share, because CccMask
        // reads on from one into the other.
        for (size_t line = 0; line < HT_PROCESS_LINES; ++line)
            m_Ccc[record * HT_PROCESS_LINES + line] = &share[line * width];
    }
    return true;
}

void InputLines::Forget() {
    m_HasLines = false;
    m_Channels = {};
    m_Intents = {};
    m_Ccc = {};
}

void InputLines::PublishTables(HtDoParam& param) const {
    std::ranges::copy(m_Channels, param.inputLine);
    std::ranges::copy(m_Intents, param.intentLine);
    std::ranges::copy(m_Ccc, param.cccLine);
}

// Null for a channel that the engine does not read.
uint8_t** InputLines::TableEntry(size_t channel, int32_t line) {
    const int32_t ink = m_Layout.channel_inks[channel];
    if (ink == LineLayout::UNUSED) return nullptr;
    return ink == LineLayout::INTENT ? &m_Intents[line] : &m_Channels[line * m_Layout.source_ink_count + ink];
}

size_t InputLines::ChannelCount(const HtDoParam& param) const {
    // A negative count from the host becomes 0, and a larger one than the layout knows is cut, so
    // channel_inks is never indexed past its end.
    return std::min(static_cast<size_t>(std::max(param.inputChNum, 0)), m_Layout.channel_inks.size());
}

// Whether the band's pixels are laid out exactly like those of the lines.
bool InputLines::IsInterleavedAlike(const HtDoParam& param) const {
    if (!m_Layout.interleaved || ChannelCount(param) != m_Layout.channel_inks.size() || !param.inputData[0])
        return false;
    for (size_t channel = 1; channel < ChannelCount(param); ++channel) {
        // Channel pointers one byte apart in channel order are what allows a single run to copy
        // all channels.
        if (param.inputData[channel] != param.inputData[0] + channel) return false;
    }
    return true;
}

// CopyCccRows uses these pointers unchecked, so ask here before CopyRow. With no records there is
// nothing to read, and the answer is true.
bool InputLines::HasCccImages(const HtDoParam& param) const {
    if (m_Mask.RecordCount() == 0) return true;
    const auto has_rows = [](const bandbmp_info2& image) { return image.pp_bits && image.pp_bits[0]; };
    return param.ccc_data && std::all_of(param.ccc_data, param.ccc_data + m_Mask.RecordCount(), has_rows);
}

void InputLines::CopyRow(const HtDoParam& param, int32_t line, int64_t row) {
    const Columns columns = ClipColumns(param.clipRect, m_Layout.width);
    const auto step = static_cast<size_t>(m_Layout.pixel_step);
    // Clip and row count from the page's origin, the band's data from its own. With yOffset 128
    // and xOffset 32, page row 130 and column 40 are row 2 and pixel 8 of the band.
    const ptrdiff_t offset = SourceOffset(row - param.yOffset, param.bpl,
                                          static_cast<int64_t>(columns.left) - param.xOffset, m_Layout.pixel_step);
    if (IsInterleavedAlike(param)) {
        CopyPixels(m_Buffer + line * columns.width * step, param.inputData[0] + offset, columns, step,
                   ChannelCount(param), m_Layout.blank);
    } else {
        for (size_t channel = 0; channel < ChannelCount(param); ++channel) {
            uint8_t** entry = TableEntry(channel, line);
            // A channel without host data is left as it is in the line.
            if (entry && param.inputData[channel])
                CopySamples(*entry, param.inputData[channel] + offset, columns, step, m_Layout.blank);
        }
    }
    CopyCccRows(param, line, row);
}

void InputLines::CopyCccRows(const HtDoParam& param, int32_t line, int64_t row) {
    Columns columns = ClipColumns(param.clipRect, std::min(m_Layout.width, m_Mask.Width()));
    columns.width = static_cast<size_t>(m_Mask.Width());
    for (int32_t record = 0; record < m_Mask.RecordCount(); ++record) {
        const bandbmp_info2& image = param.ccc_data[record];
        // CCC rows have their own vertical offset and row length but share the band's xOffset,
        // with one byte per pixel.
        const ptrdiff_t offset = SourceOffset(row - param.ccc_yOffset, image.bytes_for_next_line,
                                              static_cast<int64_t>(columns.left) - param.xOffset, 1);
        CopyRun(m_Ccc[record * HT_PROCESS_LINES + line], image.pp_bits[0] + offset, columns.right - columns.left,
                columns, CCC_OUTSIDE);
    }
}

void InputLines::FillBlank(const HtDoParam& param, int32_t line) {
    for (size_t channel = 0; channel < ChannelCount(param); ++channel) {
        uint8_t** entry = TableEntry(channel, line);
        // Attribute bytes are cleared to 0, since the blank sample can be 255 and has a meaning
        // only for colours.
        const uint8_t value = m_Layout.channel_inks[channel] == LineLayout::INTENT ? 0 : m_Layout.blank;
        if (entry && param.inputData[channel]) FillSamples(*entry, 0, m_Layout.width, m_Layout.pixel_step, value);
    }
    // The values compared against come from single bytes, so 512 matches none of them and the mask
    // clears these pixels.
    for (int32_t record = 0; record < m_Mask.RecordCount(); ++record)
        std::fill_n(m_Ccc[record * HT_PROCESS_LINES + line], m_Mask.Width(), CCC_OUTSIDE);
}

}  // namespace kova::halftone
