#include "base/codec/table_decoder.h"

#include <algorithm>

#include "base/util/byte_order.h"

namespace kova::codec {
namespace {

// An entry of the decode table is symbol << ENTRY_LENGTH_BITS | code length.
constexpr uint32_t ENTRY_LENGTH_BITS = 4;
constexpr uint32_t ENTRY_LENGTH_MASK = (1 << ENTRY_LENGTH_BITS) - 1;

// Reads most significant bit first. The unread bits stand at the top of the accumulator.
class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> bytes) : m_Next(bytes.data()), m_End(bytes.data() + bytes.size()) {}

    // Makes at least 32 bits available: enough for a code with the extra bits of a distance and a length.
    void Refill() {
        if (m_Count >= REFILL_BITS) return;
        m_Bits |= uint64_t{NextWord()} << (ACCUMULATOR_BITS - REFILL_BITS - m_Count);
        m_Count += REFILL_BITS;
    }

    // Shifting in two steps keeps a count of 0 defined.
    uint32_t Peek(uint32_t count) const { return static_cast<uint32_t>(m_Bits >> 1 >> (ACCUMULATOR_BITS - 1 - count)); }

    void Skip(uint32_t count) {
        m_Bits <<= count;
        m_Count -= count;
    }

private:
    static constexpr uint32_t ACCUMULATOR_BITS = 64;
    static constexpr uint32_t REFILL_BITS = 32;

    uint32_t NextWord() {
        uint32_t word = 0;
        if (static_cast<size_t>(m_End - m_Next) >= sizeof word) [[likely]] {
            word = LoadBig<uint32_t>(m_Next);
            m_Next += sizeof word;
        } else {
            for (size_t i = 0; i < sizeof word; ++i) word = word << 8 | (m_Next != m_End ? *m_Next++ : 0);
        }
        return word;
    }

    const uint8_t* m_Next;
    const uint8_t* m_End;
    uint64_t m_Bits = 0;
    uint32_t m_Count = 0;
};

void FillDecodeTable(DecompressWorkArea& work_area) {
    for (uint32_t symbol = 0; symbol < SYMBOL_COUNT; ++symbol) {
        const HuffmanCode code = work_area.model.Codes()[symbol];
        const uint32_t free_bits = MAX_CODE_LENGTH - code.length;
        std::fill_n(&work_area.decode_table[code.bits << free_bits], 1 << free_bits,
                    static_cast<uint16_t>(symbol << ENTRY_LENGTH_BITS | code.length));
    }
}

uint32_t ReadSymbol(BitReader& in, DecompressWorkArea& work_area) {
    in.Refill();
    const uint32_t entry = work_area.decode_table[in.Peek(MAX_CODE_LENGTH)];
    in.Skip(entry & ENTRY_LENGTH_MASK);
    const uint32_t symbol = entry >> ENTRY_LENGTH_BITS;
    if (work_area.model.Count(symbol)) FillDecodeTable(work_area);
    return symbol;
}

uint32_t ReadCopyValue(BitReader& in, uint32_t value_class, uint32_t previous) {
    if (value_class == REPEAT_CLASS) return previous;
    const uint32_t extra_bits = value_class - 1;
    const uint32_t value = 1u << extra_bits | in.Peek(extra_bits);
    in.Skip(extra_bits);
    return value;
}

// Byte by byte, since a copy may overlap what it writes.
void CopyFromHistory(uint8_t* output, size_t position, size_t distance, size_t count) {
    const size_t end = position + count;
    for (; position < std::min(distance, end); ++position) output[position] = 0;
    for (; position < end; ++position) output[position] = output[position - distance];
}

}  // namespace

DecodeResult DecodeTableBits(std::span<const uint8_t> bits, size_t unpacked_length, std::span<uint8_t> output,
                             DecompressWorkArea& work_area) {
    work_area.model.Start();
    FillDecodeTable(work_area);

    BitReader in(bits);
    const size_t end = std::min(unpacked_length, output.size());
    uint32_t distance = INITIAL_REPEAT;
    uint32_t length_value = INITIAL_REPEAT;
    size_t position = 0;
    while (position < end) {
        const uint32_t symbol = ReadSymbol(in, work_area);
        if (symbol < INVALID_SYMBOL) {
            output[position++] = static_cast<uint8_t>(symbol);
            continue;
        }
        if (symbol == INVALID_SYMBOL) return {DecodeStatus::InvalidSymbol, position};

        const uint32_t classes = symbol - FIRST_COPY_SYMBOL;
        distance = ReadCopyValue(in, classes / LENGTH_CLASSES, distance);
        length_value = ReadCopyValue(in, classes % LENGTH_CLASSES, length_value);
        const size_t count = std::min<size_t>(length_value + COPY_LENGTH_BIAS, end - position);
        CopyFromHistory(output.data(), position, distance, count);
        position += count;
    }
    return {position == unpacked_length ? DecodeStatus::Ok : DecodeStatus::OutputFull, position};
}

size_t DecompressTable(std::span<const uint8_t> stream, std::span<uint8_t> output, DecompressWorkArea& work_area) {
    if (stream.size() < STREAM_HEADER_SIZE) return 0;
    const auto unpacked_length = LoadLittle<uint32_t>(stream.data());
    if (unpacked_length == 0) return stream.size();
    const DecodeResult result = DecodeTableBits(stream.subspan(STREAM_HEADER_SIZE), unpacked_length, output, work_area);
    return result.status == DecodeStatus::Ok ? result.count : 0;
}

}  // namespace kova::codec
