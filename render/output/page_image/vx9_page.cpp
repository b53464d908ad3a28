/*
 * Gathers bands into blocks of 64 lines: full blocks go straight from the host's memory, and what
 * is left over is copied to a buffer until later bands complete it or a flush sends it short.
 * Adding a band notes the position, reserves what it needs, sends, and on failure uses the count
 * of sent blocks to decide between going back and losing the job.
 */
#include "render/output/page_image/vx9_page.h"

#include <cstring>

#include "base/util/arithmetic.h"
#include "base/util/kova_exception.h"

namespace kova::render {

// An exception must not leave a destructor, so the flush runs inside CatchErrors; there is no
// caller to give its code to.
VX9Page::~VX9Page() {
    // A lost job sends nothing more.
    if (!m_Spool.JobLost()) CatchErrors([this] { return Flush(); });
}

KovaErrorCode VX9Page::AddBand(ImageView band) {
    // Reserve multiplies the same three numbers for its buffer size without a check of its own.
    if (!CheckedProduct({band.width, BytesPerPixel(band.type), IMAGE_BLOCK_LINES})) return KOVA_ERR_MEMORY;
    const Mark mark = Position();
    const KovaErrorCode code = CatchErrors([&] {
        const KovaErrorCode reserved = Reserve(band);
        return reserved ? reserved : SendBand(band);
    });
    TakeBack(mark, code);
    return code;
}

void VX9Page::TakeBack(const Mark& mark, KovaErrorCode failure) {
    if (failure == KOVA_OK || failure == KOVA_ERR_OUTPUT) return;
    if (m_BlocksSent == mark.blocks_sent) {
        // The held lines stay at the start of the buffer, which may have moved since.
        m_Held = mark.held;
        m_Held.data = m_Buffer.data();
        return;
    }
    m_Spool.LoseJob();
    m_Held = {};
}

KovaErrorCode VX9Page::Flush() {
    if (m_Held.lines == 0) return KOVA_OK;
    const KovaErrorCode code = Send(m_Held);
    // Lines that the host refused are lost by its own word; others were never written and can go again.
    if (code == KOVA_OK || code == KOVA_ERR_OUTPUT) m_Held = {};
    return code;
}

KovaErrorCode VX9Page::Reserve(const ImageView& band) {
    const bool continues = Continues(band);
    // A band that does not continue the held lines makes SendBand flush them first, as a block of
    // their own shape.
    if (const KovaErrorCode code = !continues && m_Held.lines > 0 ? m_Writer.Reserve(m_Held) : KOVA_OK) return code;

    const int32_t lines = (continues ? m_Held.lines : 0) + band.lines;
    ImageView blocks = band;
    // With 40 lines held, a band of 100 makes 140: two full blocks, and 12 lines to hold. Below 64
    // no block fills up, and a count of 0 has the writer reserve nothing.
    blocks.lines = lines >= IMAGE_BLOCK_LINES ? IMAGE_BLOCK_LINES : 0;
    if (const KovaErrorCode code = m_Writer.Reserve(blocks)) return code;

    const size_t buffer_size = band.LineBytes() * IMAGE_BLOCK_LINES;
    // A multiple of 64 needs no new room: either the blocks go out uncopied, or lines are already
    // held and the buffer fits their shape.
    if (lines % IMAGE_BLOCK_LINES != 0 && m_Buffer.size() < buffer_size) {
        m_Buffer.resize(buffer_size);
        m_Held.data = m_Buffer.data();
    }
    return KOVA_OK;
}

KovaErrorCode VX9Page::SendBand(ImageView band) {
    if (const KovaErrorCode code = Continues(band) ? KOVA_OK : Flush()) return code;

    while (band.lines > 0) {
        const ImageView lines = band.TakeLines(IMAGE_BLOCK_LINES - m_Held.lines);
        // Only possible with nothing held, so sending directly cannot overtake earlier lines.
        if (lines.lines == IMAGE_BLOCK_LINES) {
            if (const KovaErrorCode code = Send(lines)) return code;
            continue;
        }
        Hold(lines);
        if (const KovaErrorCode code = m_Held.lines == IMAGE_BLOCK_LINES ? Flush() : KOVA_OK) return code;
    }
    return KOVA_OK;
}

KovaErrorCode VX9Page::Send(const ImageView& block) {
    const KovaErrorCode code = m_Writer.Send(block);
    // A block that the host refused counts too, since some of its bytes may have gone; after other
    // failures none have.
    if (code == KOVA_OK || code == KOVA_ERR_OUTPUT) ++m_BlocksSent;
    return code;
}

// With nothing held the answer does not matter: Flush returns at once and Reserve adds 0 lines.
bool VX9Page::Continues(const ImageView& band) const {
    return band.top == m_Held.top + m_Held.lines && band.left == m_Held.left && band.width == m_Held.width &&
           band.type == m_Held.type;
}

// The buffer has room for a block of the lines' shape.
void VX9Page::Hold(const ImageView& lines) {
    const size_t line_bytes = lines.LineBytes();
    if (m_Held.lines == 0) {
        m_Held = lines;
        m_Held.data = m_Buffer.data();
        // Lines are packed without the padding that the host's stride may include.
        m_Held.stride = line_bytes;
        m_Held.lines = 0;
    }
    for (int32_t line = 0; line < lines.lines; ++line) {
        std::memcpy(&m_Buffer[m_Held.lines++ * line_bytes], lines.Line(line), line_bytes);
    }
}

}  // namespace kova::render
