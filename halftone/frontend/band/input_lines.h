#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "halftone/frontend/band/ccc_mask.h"
#include "halftone/frontend/band/line_layout.h"

namespace kova::halftone {

// The memory in which a page's lines are gathered, whoever owns it. The attribute bytes lie among the other channels.
struct PageBuffers {
    std::span<uint8_t> input;
    std::span<int32_t> ccc;
};

// The two lines that the engine reads next, each as wide as the image. It only points into the page buffers.
class InputLines {
public:
    InputLines(const LineLayout& layout, const CccMask& mask) : m_Layout(layout), m_Mask(mask) {}

    // False, and no lines, when a buffer is too small.
    bool SetupLinePointers(PageBuffers buffers);
    // Takes the lines that another handle converted, as the record lists them.
    bool AdoptLines(const HtDoParam& param, PageBuffers buffers);
    void Forget();
    bool HasLines() const { return m_HasLines; }

    void PublishTables(HtDoParam& param) const;

    // Whether the record has all the CCC images that CopyRow needs.
    bool HasCccImages(const HtDoParam& param) const;
    // Fills a line from the page's source row `row`; columns outside the clip become blank.
    void CopyRow(const HtDoParam& param, int32_t line, int64_t row);
    // For a line above the clip.
    void FillBlank(const HtDoParam& param, int32_t line);

    const LineTable& Channels() const { return m_Channels; }
    const std::array<uint8_t*, HT_PROCESS_LINES>& Intents() const { return m_Intents; }
    const CccLineTable& Ccc() const { return m_Ccc; }

private:
    bool SetupCccPointers(std::span<int32_t> buffer);
    uint8_t** TableEntry(size_t channel, int32_t line);
    size_t ChannelCount(const HtDoParam& param) const;
    bool IsInterleavedAlike(const HtDoParam& param) const;
    void CopyCccRows(const HtDoParam& param, int32_t line, int64_t row);

    const LineLayout& m_Layout;
    const CccMask& m_Mask;
    bool m_HasLines = false;
    uint8_t* m_Buffer = nullptr;
    LineTable m_Channels{};
    std::array<uint8_t*, HT_PROCESS_LINES> m_Intents{};
    CccLineTable m_Ccc{};
};

}  // namespace kova::halftone
