#include "microweave/tavi/command/command_writer.h"

#include <array>
#include <utility>

#include "base/util/byte_order.h"

namespace kova::microweave {
namespace {

constexpr uint8_t ESC = 0x1B;
constexpr uint8_t CARRIAGE_RETURN = 0x0D;

// The letters after ESC (.
constexpr char VERTICAL_MOVE = 'v';
constexpr char HORIZONTAL_POSITION = '$';
constexpr char RESOLUTION = 'D';
constexpr char PRINT_METHOD = 'm';
constexpr char EXTRA_BYTES = 'f';
constexpr char DOT_SIZE = 'e';
constexpr char FIRST_DATA = 'd';
constexpr char HEAD_SWITCH = 'K';
constexpr size_t EXTENDED_PREFIX_SIZE = 5;

constexpr uint8_t MODE_CODED = 1;
constexpr uint8_t MODE_LONG_FORM = 4;
constexpr size_t SHORT_HEADER_SIZE = 9;
constexpr size_t LONG_HEADER_SIZE = 14;
constexpr uint8_t REMAPPED_BIT_LENGTH = 3;

bool Fits(const RasterBlock& block, int32_t limit) {
    return block.width <= limit && block.rows <= limit;
}

}  // namespace

int64_t CommandWriter::TakeMove(int64_t position) {
    const int64_t move = m_PendingMove != 0 ? m_PendingMove : position - m_Position;
    m_PendingMove = 0;
    m_Position = position;
    return move;
}

void CommandWriter::MoveTo(int64_t position) {
    if (m_PendingMove != 0)
        SendMove(m_PendingMove, ERR_REFUSED_MOVE);
    else if (position != m_Position)
        SendMove(position - m_Position, ERR_REFUSED_MOVE);
    TakeMove(position);
}

void CommandWriter::MoveToFirstData(int64_t position) {
    MoveTo(position);
    SendExtended(FIRST_DATA, 0, 1, ERR_REFUSED_FIRST_DATA, true);
}

void CommandWriter::SendZeroMove() {
    SendMove(0, ERR_REFUSED_ZERO_MOVE);
}

void CommandWriter::SendMove(int64_t rasters, TaviErrorCode refused) {
    if (m_Option.flags & OPTION_NO_VERTICAL_MOVE) return;
    SendExtended(VERTICAL_MOVE, static_cast<uint32_t>(rasters), 4, refused);
}

void CommandWriter::SendPageSetup() {
    const uint32_t base = static_cast<uint16_t>(m_Params.resolution_base);
    const uint32_t vertical = static_cast<uint8_t>(m_Params.resolution_base / m_Params.nozzle_resolution);
    const uint32_t horizontal = static_cast<uint8_t>(m_Params.resolution_base / m_Params.horizontal_resolution);
    SendExtended(RESOLUTION, base | vertical << 16 | horizontal << 24, 4, ERR_REFUSED_RESOLUTION);

    if (!(m_Option.flags & OPTION_NO_PRINT_METHOD)) {
        const size_t size = m_Params.options & COMMAND_SHORT_PRINT_METHOD ? 1 : 4;
        SendExtended(PRINT_METHOD, m_Params.print_method, size, ERR_REFUSED_PRINT_METHOD);
    }
    SendExtraBytes();
    if (!(m_Option.flags & OPTION_NO_DOT_SIZE))
        SendExtended(DOT_SIZE, uint32_t{m_Params.dot_size} << 8, 2, ERR_REFUSED_DOT_SIZE);
}

void CommandWriter::SendExtraBytes() {
    std::array<uint8_t, EXTENDED_PREFIX_SIZE + 1> header{ESC, '(', EXTRA_BYTES, 0, 0, 1};
    StoreLittle(&header[3], static_cast<uint16_t>(m_Params.extra_bytes.size() + 1));
    Send(header, ERR_REFUSED_EXTRA_HEADER);
    if (!m_Params.extra_bytes.empty()) Send(m_Params.extra_bytes, ERR_REFUSED_EXTRA_BYTES);
}

void CommandWriter::SendHeadSwitch(uint8_t value) {
    SendExtended(HEAD_SWITCH, uint32_t{value} << 8, 2, ERR_REFUSED_HEAD_SWITCH);
}

void CommandWriter::SendHorizontalPosition(int64_t dots) {
    Require(dots >= 0 && dots <= INT32_MAX, ERR_NEGATIVE_POSITION);
    if (dots != 0) SendExtended(HORIZONTAL_POSITION, static_cast<uint32_t>(dots), 4, ERR_REFUSED_POSITION);
}

void CommandWriter::SendCarriageReturn() {
    Send({&CARRIAGE_RETURN, 1}, ERR_REFUSED_RETURN, true);
}

void CommandWriter::SendBandHeader(const RasterBlock& block, HeaderForm form, uint8_t bit_length) {
    Require(Fits(block, INT16_MAX), ERR_HEADER_RANGE);
    SendHeader(block, form, bit_length, ERR_REFUSED_HEADER);
}

void CommandWriter::SendPassHeader(const RasterBlock& block, HeaderForm form) {
    const bool is_long = form == HeaderForm::Long;
    Require(Fits(block, is_long ? UINT16_MAX : INT16_MAX), is_long ? ERR_HEADER_RANGE : ERR_SHORT_HEADER_RANGE);

    RasterBlock sent = block;
    uint8_t bit_length = m_Params.bit_length;
    for (size_t i = 0; i < m_Params.remap_inputs.size(); ++i) {
        if (m_Params.remap_inputs[i] != block.ink) continue;
        sent.ink = m_Params.remap_outputs[i];
        bit_length = REMAPPED_BIT_LENGTH;
    }
    SendHeader(sent, form, bit_length, is_long ? ERR_REFUSED_HEADER : ERR_REFUSED_SHORT_HEADER);
}

void CommandWriter::SendHeader(const RasterBlock& block, HeaderForm form, uint8_t bit_length, TaviErrorCode refused) {
    const bool is_long = form == HeaderForm::Long;
    const auto mode = static_cast<uint8_t>((block.coded ? MODE_CODED : 0) + (is_long ? MODE_LONG_FORM : 0));
    const uint32_t raw_size = static_cast<uint32_t>(block.width) * static_cast<uint32_t>(block.rows);

    std::array<uint8_t, LONG_HEADER_SIZE> header{ESC, 'i', block.ink, mode, bit_length};
    StoreLittle(&header[5], static_cast<uint16_t>(block.width));
    StoreLittle(&header[7], static_cast<uint16_t>(block.rows));
    header[9] = block.head;
    StoreLittle(&header[10], block.coded ? static_cast<uint32_t>(m_CodedTotal) : raw_size);
    Send({header.data(), is_long ? LONG_HEADER_SIZE : SHORT_HEADER_SIZE}, refused);
}

void CommandWriter::ReserveCodedRows(int32_t width, int32_t rows, TaviErrorCode no_memory) {
    if (!Compresses()) return;
    const int64_t row_capacity = int64_t{width} * int64_t{RowCoder::WORST_GROWTH} + int64_t{RowCoder::SLACK};
    m_Coded = {};
    m_Coded = {m_Environment, {row_capacity, rows}, no_memory};
}

std::span<const uint8_t> CommandWriter::TakeCodedRows() {
    return m_Coded.View().first(std::exchange(m_CodedTotal, 0));
}

void CommandWriter::SendRow(std::span<const uint8_t> row, bool coded) {
    if (coded) CodeRow(row);
    Send(coded ? TakeCodedRows() : row, ERR_REFUSED_ROW);
}

void CommandWriter::SendExtended(char letter, uint32_t value, size_t size, TaviErrorCode refused, bool ends_line) {
    std::array<uint8_t, EXTENDED_PREFIX_SIZE + sizeof value> command{ESC, '(', static_cast<uint8_t>(letter),
                                                                     static_cast<uint8_t>(size)};
    StoreLittle(&command[EXTENDED_PREFIX_SIZE], value);
    Send({command.data(), EXTENDED_PREFIX_SIZE + size}, refused, ends_line);
}

void CommandWriter::Send(std::span<const uint8_t> bytes, TaviErrorCode refused, bool ends_line) {
    const int32_t result = m_Environment.raster_out(m_Environment.raster_out_record, bytes.data(),
                                                    static_cast<int32_t>(bytes.size()), ends_line);
    Require(static_cast<uint8_t>(result) != 0, refused);
}

}  // namespace kova::microweave
