/*
 * Splits a byte stream into printer commands, front to back, and stops with an exception at the
 * first malformed one. Next() notes where a command starts and dispatches on its first bytes; all
 * reading goes through Bytes(), which checks the length and moves the position. Rasters come out
 * decoded, so callers see plain rows whether or not the data was coded.
 */
#include "samples/printer_commands.h"

namespace kova::samples {
namespace {

using Kind = PrinterCommand::Kind;

constexpr uint8_t ESCAPE = 0x1B;
constexpr uint8_t CODED_BIT = 1;
constexpr uint8_t LONG_FORM_BIT = 4;
constexpr uint8_t LAST_LITERAL_COUNTER = 127;
constexpr uint8_t UNUSED_COUNTER = 128;

class CommandParser {
public:
    explicit CommandParser(std::span<const uint8_t> stream) : m_Stream(stream) {}

    bool AtEnd() const { return m_Position == m_Stream.size(); }

    // Takes at least one byte or throws, so the loop in ParsePrinterCommands() ends.
    PrinterCommand Next() {
        m_Start = m_Position;
        switch (Byte()) {
            case '\r': return {Kind::CarriageReturn, m_Start};
            case '\f': return {Kind::FormFeed, m_Start};
            case ESCAPE: return Escape();
            default: throw MalformedStream(m_Start, "no command starts with this byte");
        }
    }

private:
    // Reports the first byte of the command, not the byte at which the check failed.
    void Check(bool condition, const char* otherwise) const {
        if (!condition) throw MalformedStream(m_Start, otherwise);
    }

    std::span<const uint8_t> Bytes(size_t count) {
        // Comparing with the remainder cannot overflow, as the position never passes the end.
        Check(count <= m_Stream.size() - m_Position, "the command is cut short");
        m_Position += count;
        return m_Stream.subspan(m_Position - count, count);
    }

    uint8_t Byte() { return Bytes(1)[0]; }

    // Reads little-endian, at most four bytes: 34 12 gives 0x1234.
    uint32_t Number(size_t size) {
        uint32_t value = 0;
        for (size_t i = 0; i < size; ++i) value |= uint32_t{Byte()} << (8 * i);
        return value;
    }

    PrinterCommand Escape() {
        switch (const auto letter = static_cast<char>(Byte())) {
            case '@': return Setting(letter, 0);
            case 'U': return Setting(letter, 1);
            case '(': return Extended();
            case 'i': return {.kind = Kind::Raster, .offset = m_Start, .raster = Raster()};
            default: throw MalformedStream(m_Start, "unknown escape sequence");
        }
    }

    PrinterCommand Setting(char letter, size_t length) {
        const auto parameters = Bytes(length);
        return {.kind = Kind::Setting,
                .offset = m_Start,
                .letter = letter,
                .parameters = {parameters.begin(), parameters.end()}};
    }

    // Moves get their own kinds; any other letter is kept as a setting with its raw parameters,
    // known or not.
    PrinterCommand Extended() {
        const auto letter = static_cast<char>(Byte());
        const size_t length = Number(2);
        if (letter != 'v' && letter != '$') return Setting(letter, length);

        Check(length == 4, "a move needs four parameter bytes");
        const auto amount = static_cast<int32_t>(Number(4));
        // The four bytes are read unsigned, so 0x80000000 and above turn negative in the
        // conversion and are refused here.
        Check(amount >= 0, "a move must not be negative");
        return {letter == 'v' ? Kind::Feed : Kind::Position, m_Start, amount};
    }

    // The fields must be read in exactly this order. The layer and the byte count follow the
    // common header in the long form only.
    RasterRows Raster() {
        RasterRows raster;
        raster.ink = Byte();
        const uint8_t mode = Byte();
        raster.coded = mode & CODED_BIT;
        raster.long_form = mode & LONG_FORM_BIT;
        raster.bits_per_dot = Byte();
        raster.row_bytes = Number(2);
        raster.rows = Number(2);
        Check((mode & ~(CODED_BIT | LONG_FORM_BIT)) == 0, "unknown compression mode");
        Check(raster.bits_per_dot == 1 || raster.bits_per_dot == 2, "a dot has one or two bits");
        // Rows of zero bytes would also break ForEachDot(), which divides by row_bytes.
        Check(raster.row_bytes > 0 && raster.rows > 0, "the raster is empty");
        raster.layer = raster.long_form ? Byte() : 0;
        const size_t stated_size = raster.long_form ? Number(4) : 0;

        const size_t data_start = m_Position;
        for (size_t row = 0; row < raster.rows; ++row) {
            if (raster.coded)
                DecodeRow(raster.row_bytes, raster.bytes);
            else
                Copy(raster.row_bytes, raster.bytes);
        }
        // The stated size counts the bytes as they stand in the stream, before decoding.
        Check(!raster.long_form || stated_size == m_Position - data_start, "the byte count disagrees with the rows");
        return raster;
    }

    void Copy(size_t count, std::vector<uint8_t>& output) {
        const auto bytes = Bytes(count);
        output.insert(output.end(), bytes.begin(), bytes.end());
    }

    // A counter of 0 to 127 is followed by that many literal bytes plus one; 129 to 255 repeats
    // the next byte 257 - counter times. For a row of five bytes, FE AA 01 10 20 gives AA AA AA 10
    // 20.
    void DecodeRow(size_t row_bytes, std::vector<uint8_t>& output) {
        // The output already holds the earlier rows, so the end is relative to its present size.
        const size_t end = output.size() + row_bytes;
        while (output.size() < end) {
            const uint8_t counter = Byte();
            Check(counter != UNUSED_COUNTER, "no packet starts with 0x80");
            if (counter <= LAST_LITERAL_COUNTER)
                Copy(counter + 1u, output);
            else
                output.insert(output.end(), 257u - counter, Byte());
        }
        // The last packet may overshoot, which ends the loop but fails here: packets must not run
        // on into the next row.
        Check(output.size() == end, "a packet crosses the end of its row");
    }

    std::span<const uint8_t> m_Stream;
    size_t m_Position = 0;
    size_t m_Start = 0;
};

}  // namespace

std::vector<PrinterCommand> ParsePrinterCommands(std::span<const uint8_t> stream) {
    std::vector<PrinterCommand> commands;
    for (CommandParser parser(stream); !parser.AtEnd();) commands.push_back(parser.Next());
    return commands;
}

}  // namespace kova::samples
