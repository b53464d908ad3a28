#include "render/output/page_image/vx9_page.h"

#include <cstring>
#include <utility>

#include "base/util/arithmetic.h"
#include "base/util/kova_exception.h"

namespace kova::render {

VX9Page::~VX9Page() {
    CatchErrors([this] { return Flush(); });
}

KovaErrorCode VX9Page::AddBand(ImageView band) {
    if (!CheckedProduct({band.width, BytesPerPixel(band.type), IMAGE_BLOCK_LINES})) return KOVA_ERR_MEMORY;
    if (const KovaErrorCode code = Continues(band) ? KOVA_OK : Flush()) return code;

    while (band.lines > 0) {
        const ImageView lines = band.TakeLines(IMAGE_BLOCK_LINES - m_Held.lines);
        if (lines.lines == IMAGE_BLOCK_LINES) {
            if (const KovaErrorCode code = m_Writer.Send(lines)) return code;
            continue;
        }
        Hold(lines);
        if (const KovaErrorCode code = m_Held.lines == IMAGE_BLOCK_LINES ? Flush() : KOVA_OK) return code;
    }
    return KOVA_OK;
}

KovaErrorCode VX9Page::Flush() {
    return m_Held.lines > 0 ? m_Writer.Send(std::exchange(m_Held, {})) : KOVA_OK;
}

bool VX9Page::Continues(const ImageView& band) const {
    return band.top == m_Held.top + m_Held.lines && band.left == m_Held.left && band.width == m_Held.width &&
           band.type == m_Held.type;
}

void VX9Page::Hold(const ImageView& lines) {
    const size_t line_bytes = lines.LineBytes();
    if (m_Held.lines == 0) {
        m_Buffer.resize(line_bytes * IMAGE_BLOCK_LINES);
        m_Held = lines;
        m_Held.data = m_Buffer.data();
        m_Held.stride = line_bytes;
        m_Held.lines = 0;
    }
    for (int32_t line = 0; line < lines.lines; ++line) {
        std::memcpy(&m_Buffer[m_Held.lines++ * line_bytes], lines.Line(line), line_bytes);
    }
}

}  // namespace kova::render
