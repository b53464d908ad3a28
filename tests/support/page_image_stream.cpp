/*
 * Parses a page-image job back into pages of pixels and a set of settings. ReadPageImageStream
 * splits the stream into commands, and ReadImage follows an image from its head to the empty data
 * command that ends it. DecodeChunk then rebuilds whole pixels from rows stored by line and colour
 * plane, using a new RowDecoder for a compressed row. One ByteReader is passed on by reference, so
 * reads have to happen in stream order.
 */
#include "tests/support/page_image_stream.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "base/util/byte_reader.h"

namespace kova::test {
namespace {

constexpr uint8_t ESCAPE = 0x1B;
constexpr int GRAY_MODE = 33;

void Require(bool condition, const char* what) {
    if (!condition) throw std::runtime_error(std::string("page-image stream: ") + what);
}

// Decodes one row of one plane. The mode, the last two values and the run lengths carry over from
// token to token, but not to the next row.
class RowDecoder {
public:
    RowDecoder(std::span<const uint8_t> coded, size_t width) : m_Width(width) {
        for (const uint8_t byte : coded) {
            // Bits are taken from the low end of a byte, so 0x05 becomes "10100000".
            for (int bit = 0; bit < 8; ++bit) m_Bits += byte >> bit & 1 ? '1' : '0';
        }
    }

    std::vector<uint8_t> Run() {
        while (m_Row.size() < m_Width) ReadToken();
        Require(m_Row.size() == m_Width, "a run passes the end of its row");
        // What remains may be padding to a whole byte: fewer than 8 bits, all of them 0.
        Require(m_Bits.size() - m_Position < 8 && m_Bits.find('1', m_Position) == std::string::npos, "spare bits");
        return m_Row;
    }

private:
    bool Take(std::string_view prefix) {
        // Moves on only when the prefix matches, so callers can try one code after another.
        const bool found = std::string_view(m_Bits).substr(m_Position).starts_with(prefix);
        if (found) m_Position += prefix.size();
        return found;
    }

    bool Bit() {
        Require(m_Position < m_Bits.size(), "a row ends early");
        return m_Bits[m_Position++] == '1';
    }

    // Reads a signed number: a prefix for its size class, that many low bits starting with the
    // lowest, then a sign bit. Class 2 covers 4 to 7 and -7 to -4, so "100", "10", "1" is 4 + 1 =
    // 5, and with a final "0" it is 1 + 1 - 8 = -6. 0 and -128 have codes of their own.
    int Value() {
        if (Take("101")) return 0;
        if (Take("1111110")) return -128;
        int size_class = 0;
        for (const char* prefix : {"00", "01", "100", "110", "1110", "11110", "111110"}) {
            if (Take(prefix)) break;
            Require(++size_class < 7, "no value code");
        }
        int low_bits = 0;
        for (int bit = 0; bit < size_class; ++bit) low_bits |= Bit() << bit;
        return Bit() ? (1 << size_class) + low_bits : low_bits + 1 - (2 << size_class);
    }

    void Repeat(size_t count) { m_Row.insert(m_Row.end(), count, m_Last); }

    void ReadRun() {
        size_t length = 0;
        // A symbol of 255 means that more follows: a run of 300 is 255 + 45, coded as the values
        // 127 and 22. A run of exactly 255 needs a closing 0, coded as -128.
        for (int symbol = 255; symbol == 255; length += symbol) {
            const int value = Value();
            symbol = value == -128 ? 0 : value >= 0 ? 2 * value + 1 : -2 * value;
        }
        // A total of 0 stands for the rest of the row.
        if (length == 0) length = m_Width - m_Row.size();
        // A length is remembered when it comes twice in succession, so the comparison has to
        // precede the update of m_LastRun.
        if (length == m_LastRun) m_RememberedRun = length;
        m_LastRun = length;
        Repeat(length);
    }

    void ReadLiteral() {
        // The value is a difference from the pixel to the left, or from 0 at the start of a row,
        // and wraps at 256.
        const auto value = static_cast<uint8_t>((m_Row.empty() ? 0 : m_Row.back()) + Value());
        if (value != m_Last) m_Second = std::exchange(m_Last, value);
        m_Row.push_back(value);
    }

    void ReadToken() {
        // The same bits mean different tokens in different modes: "10" swaps the two values in
        // mode 2 but starts a literal and a run in the others.
        if (Take(m_Mode == 2 ? "110" : "1110")) {
            ReadRun();
        } else if (Take(m_Mode == 2 ? "10" : "11110")) {
            std::swap(m_Last, m_Second);
            m_Mode = 2;
            ReadRun();
        } else if (Take(m_Mode == 2 ? "1110" : "10")) {
            m_Mode = 4;
            ReadLiteral();
            if (m_Row.size() < m_Width) ReadRun();
        } else if (m_Mode == 4 && Take("0")) {
            ReadLiteral();
            Repeat(m_LastRun = m_RememberedRun);
        } else {
            // Literals go on until the end code or the end of the row; a run of the last value
            // follows if there is room.
            Require(Take(m_Mode == 2 ? "11110" : m_Mode == 3 ? "0" : "111110"), "no token");
            m_Mode = 3;
            while (m_Row.size() < m_Width && !Take("1111111")) ReadLiteral();
            if (m_Row.size() < m_Width) ReadRun();
        }
    }

    size_t m_Width;
    std::string m_Bits;
    size_t m_Position = 0;
    std::vector<uint8_t> m_Row;
    int m_Mode = 2;
    uint8_t m_Last = 255;
    uint8_t m_Second = 0;
    size_t m_LastRun = 1;
    size_t m_RememberedRun = 1;
};

std::vector<uint8_t> DecodeRow(std::span<const uint8_t> row, size_t width, bool gray) {
    // A colour row longer than the width can only be a plain one, which has a marker byte in
    // front; gray rows are plain without a marker.
    if (!gray && row.size() <= width) return RowDecoder(row, width).Run();
    Require(gray ? row.size() == width : row.size() == width + 1 && row[0] == 0x7F, "a plain row's size or marker");
    return {row.end() - static_cast<ptrdiff_t>(width), row.end()};
}

template <typename T>
T Field(ByteReader& in, std::string_view name) {
    Require(in.Text(2) == name, "a field's name");
    return in.Read<T>();
}

// The length leaves out the four-letter name: dsnd has 4 + 4 + 6 = 14 bytes of fields. The &&
// operators also keep the reads in order.
void ReadHead(ByteReader& in, char letter, uint16_t length, std::string_view name) {
    Require(in.U8() == ESCAPE && in.U8() == letter && in.U16() == length && in.Text(4) == name, "a command's head");
}

// None for the command that ends an image.
std::optional<std::span<const uint8_t>> ReadData(ByteReader& in) {
    ReadHead(in, 'd', 14, "dsnd");
    Require(Field<uint16_t>(in, "#:") == 0, "the data's image number");
    const auto state = Field<uint16_t>(in, "S:");
    const auto data = in.Take(Field<int32_t>(in, "+:"));
    Require(in.Ok() && state == (data.empty() ? 1 : 0), "a data command");
    return data.empty() ? std::nullopt : std::optional(data);
}

ReceivedImage ReadImage(ByteReader& in) {
    ReadHead(in, 'o', 44, "mkim");
    Require(Field<uint16_t>(in, "#:") == 0, "the image number");
    // Braces evaluate their elements from left to right, which the order of the fields relies on.
    ReceivedImage image{Field<uint16_t>(in, "D:"), Field<int32_t>(in, "X:"), Field<int32_t>(in, "Y:"),
                        Field<int32_t>(in, "W:"), Field<int32_t>(in, "H:")};
    Require(Field<uint8_t>(in, "L:") == 1 && Field<uint8_t>(in, "I:") == 0 && Field<int32_t>(in, "J:") == image.top,
            "the image's layer or line position");
    ReadHead(in, 'p', 0, "proc");

    int lines = 0;
    while (const auto data = ReadData(in)) {
        const DecodedChunk chunk = DecodeChunk(*data, image.width);
        image.image_mode = chunk.image_mode;
        image.chunk_lines.push_back(chunk.lines);
        image.pixels.insert(image.pixels.end(), chunk.pixels.begin(), chunk.pixels.end());
        lines += chunk.lines;
    }
    Require(lines == image.lines, "the chunks' lines are not the image's");
    return image;
}

}  // namespace

DecodedChunk DecodeChunk(std::span<const uint8_t> bytes, int width) {
    ByteReader sizes(bytes, ByteOrder::Big);
    Require(sizes.U8() == 0xFF, "a chunk's marker");
    DecodedChunk chunk{sizes.U8(), sizes.U8(), sizes.U8(), sizes.S32()};
    // From here two readers advance together: sizes walks the table of row lengths while rows
    // walks the data behind it. 10 lines of 3 planes put 120 bytes of table between them.
    ByteReader rows = sizes;
    rows.Skip(chunk.lines, sizeof(uint32_t) * chunk.bytes_per_pixel);
    Require(rows.Ok(), "a chunk's size table");

    chunk.pixels.resize(static_cast<size_t>(chunk.lines) * width * chunk.bytes_per_pixel);
    for (int line = 0; line < chunk.lines; ++line) {
        for (int plane = 0; plane < chunk.bytes_per_pixel; ++plane) {
            const auto row = DecodeRow(rows.Take(sizes.U32()), width, chunk.image_mode == GRAY_MODE);
            for (int x = 0; x < width; ++x) chunk.pixels[(line * width + x) * chunk.bytes_per_pixel + plane] = row[x];
        }
    }
    Require(rows.Ok() && rows.Remaining() == 0, "a chunk's length");
    return chunk;
}

PageImageJob ReadPageImageStream(std::span<const uint8_t> stream) {
    PageImageJob job;
    std::vector<ReceivedImage> page;
    for (ByteReader in(stream, ByteOrder::Big); in.Remaining() > 0; Require(in.Ok(), "a cut command")) {
        // Peeks through a copy, so in stays at the start of the command.
        const std::string_view start = ByteReader(in).Text(std::min<size_t>(2, in.Remaining()));
        if (start[0] == '\f') {
            in.Skip(1);
            job.pages.push_back(std::exchange(page, {}));
        } else if (start == "\x1B@") {
            in.Skip(2);
        } else if (start == "\x1B(") {
            in.Skip(2);
            const auto letter = static_cast<char>(in.U8());
            // This count is little-endian, unlike the numbers in the image commands, and the
            // reader is big-endian.
            const auto values = in.Take(SwapBytes(in.U16()));
            job.settings[letter].assign(values.begin(), values.end());
        } else {
            page.push_back(ReadImage(in));
        }
    }
    // Keeps the images of a last page that has no form feed.
    if (!page.empty()) job.pages.push_back(page);
    return job;
}

}  // namespace kova::test
