/*
 * Codes the tokens of a MatchFinder as a bit stream with a Huffman model that counts each symbol
 * written. CompressTable() takes tokens until none are left and hands each to one StreamWriter, as
 * a literal or as a copy. The writer carries the bit buffer, the model and the last copy from
 * token to token, so Finish() has to come last.
 */
#include "cmm/codec/table_encoder.h"

#include <bit>
#include <memory>
#include <utility>

#include "base/codec/huffman_model.h"
#include "cmm/codec/match_finder.h"

namespace kova::cmm {
namespace {

// Writes tokens as symbols and extra bits, most significant bit first.
class StreamWriter {
public:
    StreamWriter(std::span<uint8_t> output, size_t unpacked_length) : m_Output(output) {
        m_Model.Start();
        // The length goes out low byte first: 0x1234 gives 34 12 00 00.
        for (size_t i = 0; i < codec::STREAM_HEADER_SIZE; ++i)
            WriteBits(static_cast<uint32_t>(unpacked_length >> 8 * i), 8);
    }

    void WriteSymbol(uint32_t symbol) {
        // The code is fetched before the symbol is counted, so a symbol never affects the code
        // that it is written with itself.
        const codec::HuffmanCode code = m_Model.Codes()[symbol];
        WriteBits(code.bits, code.length);
        m_Model.Count(symbol);
    }

    void WriteCopy(uint32_t distance, uint32_t length) {
        const uint32_t length_value = length - codec::COPY_LENGTH_BIAS;
        const uint32_t distance_class = ClassOf(distance, std::exchange(m_PreviousDistance, distance));
        const uint32_t length_class = ClassOf(length_value, std::exchange(m_PreviousLength, length_value));
        WriteSymbol(codec::FIRST_COPY_SYMBOL + distance_class * codec::LENGTH_CLASSES + length_class);
        // The class gives the bit width, so the top bit, which is 1, is left out: a new distance
        // of 5 has width 3 and sends only its two low bits, 01.
        if (distance_class != codec::REPEAT_CLASS) WriteBits(distance, distance_class - 1);
        if (length_class != codec::REPEAT_CLASS) WriteBits(length_value, length_class - 1);
    }

    size_t Finish() {
        if (m_PendingCount > 0) WriteBits(0, 8 - m_PendingCount);
        return m_Size;
    }

private:
    static uint32_t ClassOf(uint32_t value, uint32_t previous) {
        return value == previous ? codec::REPEAT_CLASS : static_cast<uint32_t>(std::bit_width(value));
    }

    // The low `count` bits of the value.
    void WriteBits(uint32_t value, uint32_t count) {
        // Fewer than 8 bits wait between calls, so up to 25 more fit the 32-bit word. Bits already
        // sent shift out at the top.
        m_Pending = m_Pending << count | (value & ((1u << count) - 1));
        for (m_PendingCount += count; m_PendingCount >= 8;) {
            m_PendingCount -= 8;
            if (m_Size < m_Output.size()) m_Output[m_Size++] = static_cast<uint8_t>(m_Pending >> m_PendingCount);
        }
    }

    std::span<uint8_t> m_Output;
    size_t m_Size = 0;
    uint32_t m_Pending = 0;
    uint32_t m_PendingCount = 0;
    uint32_t m_PreviousDistance = codec::INITIAL_REPEAT;
    uint32_t m_PreviousLength = codec::INITIAL_REPEAT;
    codec::HuffmanModel m_Model;
};

}  // namespace

size_t CompressTable(std::span<const uint8_t> input, std::span<uint8_t> output) {
    const auto finder = std::make_unique<MatchFinder>(input);
    StreamWriter writer(output, input.size());
    while (const auto token = finder->Next()) {
        if (token->length == 1) {
            writer.WriteSymbol(token->literal);
        } else {
            writer.WriteCopy(token->distance, token->length);
        }
    }
    return writer.Finish();
}

}  // namespace kova::cmm
