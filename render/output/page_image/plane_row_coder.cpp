#include "render/output/page_image/plane_row_coder.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "base/util/byte_order.h"

namespace kova::render {
namespace {

constexpr uint8_t PLAIN_ROW_MARKER = 0x7F;
constexpr size_t LONGEST_RUN = 255;
constexpr int SECOND_VALUE_DISTANCE = 8;  // a nearer value is cheaper as a literal

// The first bit of the stream is the lowest.
struct Code {
    uint16_t bits = 0;
    uint16_t length = 0;

    constexpr Code Then(unsigned more_bits, unsigned more_length) const {
        return {static_cast<uint16_t>(bits | more_bits << length), static_cast<uint16_t>(length + more_length)};
    }
};

constexpr Code Bits(std::string_view digits) {
    Code code;
    for (const char digit : digits) code = code.Then(digit == '1', 1);
    return code;
}

constexpr Code ValueCode(int value) {
    constexpr std::string_view CLASS_PREFIXES[] = {"00", "01", "100", "110", "1110", "11110", "111110"};
    if (value == 0) return Bits("101");
    if (value == INT8_MIN) return Bits("1111110");
    const auto magnitude = static_cast<unsigned>(value < 0 ? -value : value);
    const unsigned size_class = std::bit_width(magnitude) - 1;
    const unsigned low_bits = (value < 0 ? ~magnitude : magnitude) & ((1U << size_class) - 1);
    return Bits(CLASS_PREFIXES[size_class]).Then(low_bits, size_class).Then(value > 0, 1);
}

template <typename ValueOf>
constexpr std::array<Code, 256> CodeTable(ValueOf value_of) {
    std::array<Code, 256> table{};
    for (int index = 0; index < 256; ++index) table[index] = ValueCode(value_of(index));
    return table;
}

constexpr auto DIFFERENCE_CODES = CodeTable([](int byte) { return static_cast<int8_t>(byte); });
constexpr auto RUN_CODES = CodeTable([](int run) { return run == 0 ? INT8_MIN : run % 2 ? run / 2 : -run / 2; });
constexpr Code STRING_ESCAPE = Bits("1111111");
constexpr Code LITERAL_WITH_REMEMBERED_RUN = Bits("0");

// The token prefixes after each kind of token, which make its likeliest successor the shortest.
struct Mode {
    Code last_run;
    Code second_run;
    Code literal;
    Code string;
};

constexpr Mode AFTER_RUN = {Bits("110"), Bits("10"), Bits("1110"), Bits("11110")};
constexpr Mode AFTER_STRING = {Bits("1110"), Bits("11110"), Bits("10"), Bits("0")};
constexpr Mode AFTER_LITERAL = {Bits("1110"), Bits("11110"), Bits("10"), Bits("111110")};

// Stores a whole word at every step, so the buffer needs that much room behind the stream.
class BitWriter {
public:
    explicit BitWriter(uint8_t* out) : m_Out(out) {}

    void Put(Code code) {
        m_Pending |= uint32_t{code.bits} << m_PendingBits;
        m_PendingBits += code.length;
        StoreLittle(m_Out, m_Pending);
        m_Out += m_PendingBits / 8;
        m_Pending >>= m_PendingBits & ~7U;
        m_PendingBits &= 7;
    }

    const uint8_t* End() const { return m_Out + (m_PendingBits > 0); }

private:
    uint8_t* m_Out;
    uint32_t m_Pending = 0;
    uint32_t m_PendingBits = 0;
};

// Needs a zero before the row and, behind it, two bytes that differ from its last.
class RowEncoder {
public:
    RowEncoder(std::span<const uint8_t> row, uint8_t* out)
        : m_Next(row.data()), m_End(m_Next + row.size()), m_Out(out) {}

    const uint8_t* Run() {
        while (m_Next < m_End) {
            const uint8_t value = *m_Next;
            if (value == m_Last) {
                m_Out.Put(m_Mode->last_run);
                PutRun(RunLength(m_Next));
            } else if (value == m_Second && std::abs(value - m_Last) >= SECOND_VALUE_DISTANCE) {
                std::swap(m_Last, m_Second);
                m_Out.Put(std::exchange(m_Mode, &AFTER_RUN)->second_run);
                PutRun(RunLength(m_Next));
            } else if (m_Next + 1 == m_End || m_Next[1] == value) {
                PutLiteral();
            } else {
                PutString();
            }
        }
        return m_Out.End();
    }

private:
    static size_t RunLength(const uint8_t* start) {
        size_t length = 1;
        while (start[length] == *start) ++length;
        return length;
    }

    static Code Difference(const uint8_t* at) { return DIFFERENCE_CODES[static_cast<uint8_t>(at[0] - at[-1])]; }

    void PutRun(size_t length) {
        (length == m_LastRun ? m_RememberedRun : m_LastRun) = length;
        m_Next += length;
        size_t count = m_Next == m_End ? 0 : length;
        for (; count >= LONGEST_RUN; count -= LONGEST_RUN) m_Out.Put(RUN_CODES[LONGEST_RUN]);
        m_Out.Put(RUN_CODES[count]);
    }

    void PutLiteral() {
        m_Second = std::exchange(m_Last, *m_Next);
        const size_t repeats = RunLength(m_Next) - 1;
        const bool remembered = m_Mode == &AFTER_LITERAL && repeats == m_RememberedRun;
        m_Out.Put(remembered ? LITERAL_WITH_REMEMBERED_RUN : m_Mode->literal);
        m_Out.Put(Difference(m_Next++));
        m_Mode = &AFTER_LITERAL;
        if (remembered) {
            m_LastRun = repeats;
            m_Next += repeats;
        } else if (repeats > 0) {
            PutRun(repeats);
        }
    }

    void PutString() {
        // Copies, because the writer's stores could alias the members and would keep them out of registers.
        BitWriter out = m_Out;
        const uint8_t* next = m_Next;
        const uint8_t* const end = m_End;
        out.Put(std::exchange(m_Mode, &AFTER_STRING)->string);
        do {
            out.Put(Difference(next++));
        } while (next < end && ((next[-1] ^ next[0]) | (next[0] ^ next[1])) != 0);
        m_Out = out;
        m_Next = next;

        // A string starts with two different bytes and holds no three equal ones.
        m_Last = next[-1];
        m_Second = next[-2] != m_Last ? next[-2] : next[-3];
        if (next == end) return;
        m_Out.Put(STRING_ESCAPE);
        PutRun(RunLength(next));
    }

    const uint8_t* m_Next;
    const uint8_t* m_End;
    BitWriter m_Out;
    const Mode* m_Mode = &AFTER_RUN;
    uint8_t m_Last = 255;
    uint8_t m_Second = 0;
    size_t m_LastRun = 1;
    size_t m_RememberedRun = 1;
};

// No byte costs more than 13 bits, prefixes and escapes aside; with them, none more than 16.
size_t CodedCapacity(size_t width) {
    return 2 * (width + 1) + sizeof(uint32_t);
}

}  // namespace

void PlaneRowCoder::SetWidth(size_t width) {
    // A vector keeps its room when it shrinks, so rows no wider than before ask for no memory.
    m_Row.resize(width + 3);
    m_Coded.resize(CodedCapacity(width));
    m_Width = width;
}

std::span<const uint8_t> PlaneRowCoder::Encode(const uint8_t* pixels) {
    const size_t width = m_Width;
    uint8_t* const row = &m_Row[1];
    for (size_t x = 0; x < width; ++x) row[x] = pixels[x * PIXEL_BYTES];
    row[-1] = 0;
    row[width] = row[width + 1] = static_cast<uint8_t>(~row[width - 1]);

    const uint8_t* const coded = m_Coded.data();
    const uint8_t* const coded_end = RowEncoder({row, width}, m_Coded.data()).Run();
    if (static_cast<size_t>(coded_end - coded) <= width) return {coded, coded_end};
    row[-1] = PLAIN_ROW_MARKER;
    return {row - 1, width + 1};
}

}  // namespace kova::render
