// The adaptive code that the packer and every unpacker keep in step. No code table is ever stored, so each detail of
// the construction, down to the order of ties, is part of the format.
#pragma once

#include <array>
#include <cstdint>

#include "base/codec/table_stream.h"

namespace kova::codec {

struct HuffmanCode {
    uint16_t bits;
    uint16_t length;  // 1 to MAX_CODE_LENGTH
};

using SymbolCounts = std::array<uint16_t, SYMBOL_COUNT>;
using HuffmanCodes = std::array<HuffmanCode, SYMBOL_COUNT>;

// The canonical code of each symbol, the most frequent one first. Every count is at least 1.
void RebuildHuffmanTables(const SymbolCounts& counts, HuffmanCodes& codes);

// Needs no construction: Start() sets all of it.
class HuffmanModel {
public:
    void Start();

    // Notes one coded symbol. Returns true when that gave the symbols new codes.
    bool Count(uint32_t symbol) {
        ++m_Counts[symbol];
        if (--m_SymbolsUntilRebuild != 0) return false;
        Rebuild();
        return true;
    }

    const HuffmanCodes& Codes() const { return m_Codes; }

private:
    void Rebuild();

    SymbolCounts m_Counts;
    HuffmanCodes m_Codes;
    uint32_t m_SymbolsUntilRebuild;
};

}  // namespace kova::codec
