/*
 * Cuts a block of image lines into chunks, compresses them through the worker pool, and writes the
 * finished chunks to the spool in page order between a definition and a closing command. The
 * writer's chunk slots keep their buffers and coders from one block to the next, so reserving for
 * a shape first leaves little for the sending itself to do but compress and write. Compression of
 * the whole block ends before writing starts, which is why a compression failure leaves the stream
 * untouched.
 */
#include "render/output/page_image/image_command_writer.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "base/util/byte_order.h"
#include "render/output/page_image/band_compressor.h"

namespace kova::render {
namespace {

constexpr uint8_t ESCAPE = 0x1B;
constexpr uint16_t IMAGE_NUMBER = 0;
constexpr uint8_t LAYER_COUNT = 1;
constexpr uint8_t LAYER_INDEX = 0;

enum class DataState : uint16_t { More = 0, End = 1 };

// One command, made in place: once the first byte of a block has gone, the rest must not wait on memory.
class Command {
public:
    Command(char letter, std::string_view name) { U8(ESCAPE).U8(static_cast<uint8_t>(letter)).U16(0).Text(name); }

    Command& U8(uint8_t value) { return Put(value); }
    Command& U16(uint16_t value) { return Put(value); }
    Command& U32(int32_t value) { return Put(static_cast<uint32_t>(value)); }
    Command& Text(std::string_view text) {
        for (const char letter : text) m_Bytes[m_Size++] = static_cast<uint8_t>(letter);
        return *this;
    }

    // With the length of the parameters in the head.
    std::span<const uint8_t> Bytes() {
        // The constructor left zero here. Only what follows the 8 bytes of the head counts: 52 - 8
        // = 44 for the image definition, 0 for a command without parameters.
        StoreBig(&m_Bytes[LENGTH_POSITION], static_cast<uint16_t>(m_Size - HEAD_SIZE));
        return {m_Bytes.data(), m_Size};
    }

private:
    static constexpr size_t HEAD_SIZE = 8;
    static constexpr size_t LENGTH_POSITION = 2;
    // The head takes 8 bytes, # and D 4 each, X, Y, W, H and J 6 each, L and I 3 each: 52. Put and
    // Text rely on this room, so a field added to that command must raise the number.
    static constexpr size_t LONGEST = 52;  // the image definition

    template <std::integral T>
    Command& Put(T value) {
        StoreBig(&m_Bytes[m_Size], value);
        m_Size += sizeof value;
        return *this;
    }

    std::array<uint8_t, LONGEST> m_Bytes{};
    size_t m_Size = 0;
};

Command ImageCommand(const ImageView& block) {
    Command command('o', "mkim");
    command.Text("#:").U16(IMAGE_NUMBER).Text("D:").U16(static_cast<uint16_t>(block.resolution));
    command.Text("X:").U32(block.left).Text("Y:").U32(block.top);
    command.Text("W:").U32(block.width).Text("H:").U32(block.lines);
    command.Text("L:").U8(LAYER_COUNT).Text("I:").U8(LAYER_INDEX).Text("J:").U32(block.top);
    return command;
}

Command DataCommand(DataState state, size_t size) {
    Command command('d', "dsnd");
    command.Text("#:").U16(IMAGE_NUMBER).Text("S:").U16(static_cast<uint16_t>(state));
    command.Text("+:").U32(static_cast<int32_t>(size));
    return command;
}

}  // namespace

bool ImageCommandWriter::Chunk::Grow(const ImageView& shape) {
    const uint64_t capacity = BandCompressor::MaxSize(shape);
    // The data command carries the chunk's size as a signed 32-bit number.
    if (capacity > std::numeric_limits<int32_t>::max()) return false;
    if (buffer.size() < capacity) buffer.resize(static_cast<size_t>(capacity));
    coder.SetWidth(static_cast<size_t>(shape.width));
    return true;
}

KovaErrorCode ImageCommandWriter::Chunk::Compress() {
    return Grow(lines) ? BandCompressor::Compress(lines, buffer, size, coder) : KOVA_ERR_MEMORY;
}

KovaErrorCode ImageCommandWriter::Reserve(const ImageView& lines) {
    ImageView shape = lines;
    shape.lines = CHUNK_LINES;
    const int32_t block_lines = std::clamp(lines.lines, 0, IMAGE_BLOCK_LINES);
    // Rounds up, so 20 lines take (20 + 7) / 8 = 3 chunks. No lines take none, and then nothing is
    // reserved.
    const auto chunks = static_cast<size_t>((block_lines + CHUNK_LINES - 1) / CHUNK_LINES);
    // A false from Grow is not reported here: Compress calls it again and turns it into
    // KOVA_ERR_MEMORY.
    for (Chunk& chunk : std::span(m_Chunks).first(chunks)) chunk.Grow(shape);
    return chunks > 1 ? m_Workers.Prepare(std::min(chunks, m_ThreadCount)) : KOVA_OK;
}

KovaErrorCode ImageCommandWriter::Send(const ImageView& block) {
    // The upper limit also keeps the loop below within the 64 / 8 = 8 slots of m_Chunks.
    if (block.lines < 1 || block.lines > IMAGE_BLOCK_LINES) return KOVA_ERR_PARAM;
    size_t chunk_count = 0;
    for (ImageView rest = block; rest.lines > 0;) m_Chunks[chunk_count++].lines = rest.TakeLines(CHUNK_LINES);
    // Each call works on its own slot, with its own buffer and coder, so chunks can be compressed
    // in any order.
    const auto compress = [this](size_t chunk) { return m_Chunks[chunk].Compress(); };
    if (const KovaErrorCode code = m_Workers.Run(chunk_count, m_ThreadCount, compress)) return code;
    return Write(block, std::span(m_Chunks).first(chunk_count));
}

KovaErrorCode ImageCommandWriter::Write(const ImageView& block, std::span<const Chunk> chunks) {
    if (const KovaErrorCode code = m_Spool.Write(ImageCommand(block).Bytes())) return code;
    if (const KovaErrorCode code = m_Spool.Write(Command('p', "proc").Bytes())) return code;
    // Slots were filled from the top of the block down, so this order is the page's, whichever
    // chunk was finished first.
    for (const Chunk& chunk : chunks) {
        if (const KovaErrorCode code = m_Spool.Write(DataCommand(DataState::More, chunk.size).Bytes())) return code;
        if (const KovaErrorCode code = m_Spool.Write({chunk.buffer.data(), chunk.size})) return code;
    }
    return m_Spool.Write(DataCommand(DataState::End, 0).Bytes());
}

}  // namespace kova::render
