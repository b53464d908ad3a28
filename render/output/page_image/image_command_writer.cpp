#include "render/output/page_image/image_command_writer.h"

#include <limits>
#include <string_view>

#include "base/util/byte_writer.h"
#include "render/output/page_image/band_compressor.h"

namespace kova::render {
namespace {

constexpr uint8_t ESCAPE = 0x1B;
constexpr uint16_t IMAGE_NUMBER = 0;
constexpr uint8_t LAYER_COUNT = 1;
constexpr uint8_t LAYER_INDEX = 0;

enum class DataState : uint16_t { More = 0, End = 1 };

std::vector<uint8_t> Command(char letter, std::string_view name, const ByteWriter& parameters) {
    ByteWriter command(ByteOrder::Big);
    command.U8(ESCAPE).U8(letter).U16(static_cast<int64_t>(parameters.Size())).Text(name).Bytes(parameters.View());
    return command.Release();
}

std::vector<uint8_t> MakeImageCommand(const ImageView& block) {
    ByteWriter parameters(ByteOrder::Big);
    parameters.Text("#:").U16(IMAGE_NUMBER).Text("D:").U16(block.resolution);
    parameters.Text("X:").U32(block.left).Text("Y:").U32(block.top);
    parameters.Text("W:").U32(block.width).Text("H:").U32(block.lines);
    parameters.Text("L:").U8(LAYER_COUNT).Text("I:").U8(LAYER_INDEX).Text("J:").U32(block.top);
    return Command('o', "mkim", parameters);
}

std::vector<uint8_t> ProcessCommand() {
    return Command('p', "proc", ByteWriter(ByteOrder::Big));
}

std::vector<uint8_t> DataCommand(DataState state, size_t size) {
    ByteWriter parameters(ByteOrder::Big);
    parameters.Text("#:").U16(IMAGE_NUMBER).Text("S:").U16(static_cast<uint16_t>(state));
    parameters.Text("+:").U32(static_cast<int64_t>(size));
    return Command('d', "dsnd", parameters);
}

}  // namespace

KovaErrorCode ImageCommandWriter::Chunk::Compress() {
    const uint64_t capacity = BandCompressor::MaxSize(lines);
    if (capacity > std::numeric_limits<int32_t>::max()) return KOVA_ERR_MEMORY;
    if (buffer.size() < capacity) buffer.resize(static_cast<size_t>(capacity));
    return BandCompressor::Compress(lines, buffer, size);
}

KovaErrorCode ImageCommandWriter::Send(const ImageView& block) {
    if (block.lines < 1 || block.lines > IMAGE_BLOCK_LINES) return KOVA_ERR_PARAM;
    size_t chunk_count = 0;
    for (ImageView rest = block; rest.lines > 0;) m_Chunks[chunk_count++].lines = rest.TakeLines(CHUNK_LINES);
    const auto compress = [this](size_t chunk) { return m_Chunks[chunk].Compress(); };
    if (const KovaErrorCode code = m_Workers.Run(chunk_count, m_ThreadCount, compress)) return code;

    if (const KovaErrorCode code = m_Spool.Write(MakeImageCommand(block))) return code;
    if (const KovaErrorCode code = m_Spool.Write(ProcessCommand())) return code;
    for (const Chunk& chunk : std::span(m_Chunks).first(chunk_count)) {
        if (const KovaErrorCode code = m_Spool.Write(DataCommand(DataState::More, chunk.size))) return code;
        if (const KovaErrorCode code = m_Spool.Write({chunk.buffer.data(), chunk.size})) return code;
    }
    return m_Spool.Write(DataCommand(DataState::End, 0));
}

}  // namespace kova::render
