/*
 * Packs bytes into a four-byte size and a run of prefix-coded literals and copies, for tests to
 * compare an encoder's stream with. Packer moves through the input over a ring window, finds
 * earlier places by a hash of three bytes and picks a literal or a copy, which SymbolWriter turns
 * into bits. Codes follow from the symbols already written, so the stream carries no code table.
 * The tie rules in sorting, merging and matching shape the bytes and have to stay as they are.
 */
#include "tests/cmm/codec/reference_packer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

namespace kova::test {
namespace {

// Literals take 0 to 255 and copies 257 + 9 * distance class + length class, with classes up to 14
// and 8, so the last symbol is 391.
constexpr int SYMBOLS = 392;
constexpr int WINDOW = 16384;

class SymbolWriter {
public:
    SymbolWriter() {
        m_Counts.fill(1);
        Rebuild();
        // Replaces the 392 that Rebuild has just set, so the first code lasts 1096 symbols and
        // later ones 4096 - 392 = 3704.
        m_Counter = 3000;
    }

    // Writes the low bits of the value, highest first. A count of -1, which class 0 of a copy
    // gives, writes nothing.
    void Bits(int value, int count) {
        while (count-- > 0) {
            if (m_BitCount % 8 == 0) m_Bytes.push_back(0);
            m_Bytes.back() |= (value >> count & 1) << (7 - m_BitCount++ % 8);
        }
    }

    void Symbol(int symbol) {
        Bits(m_Codes[symbol], m_Lengths[symbol]);
        ++m_Counts[symbol];
        if (++m_Counter == 4096) Rebuild();
    }

    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    // Merges sets of leaves; each merge puts all their members one level deeper.
    std::array<int, 18> LeavesPerLength() const {
        // Leaves come from the back of the sorted counts and merged nodes from the front, both in
        // rising weight, and a leaf goes first on a tie. 32767 stands for a supply that has run
        // out; the counts total at most 4096.
        std::vector<std::pair<int, std::vector<int>>> nodes;
        std::array<int, SYMBOLS> depths{};
        size_t node = 0;
        for (int leaf = SYMBOLS - 1; nodes.size() < SYMBOLS - 1;) {
            std::pair<int, std::vector<int>> merged;
            for (int child = 0; child < 2; ++child) {
                if ((node < nodes.size() ? nodes[node].first : 32767) < (leaf >= 0 ? m_Counts[leaf] : 32767)) {
                    merged.first += nodes[node].first;
                    for (const int member : nodes[node++].second) merged.second.push_back(member);
                } else {
                    merged.first += m_Counts[leaf];
                    merged.second.push_back(leaf--);
                }
            }
            for (const int member : merged.second) ++depths[member];
            nodes.push_back(merged);
        }
        std::array<int, 18> leaves{};
        for (const int depth : depths) ++leaves.at(depth);
        return leaves;
    }

    void Rebuild() {
        std::array<int, SYMBOLS> order;
        std::iota(order.begin(), order.end(), 0);
        // This sort is not stable, and its gaps decide the order of equal counts and so their
        // codes. From here to the refill below, m_Counts goes by rank and not by symbol.
        for (int gap = SYMBOLS / 2; gap > 0; gap /= 2) {
            for (int i = gap; i < SYMBOLS; ++i) {
                for (int j = i - gap; j >= 0 && m_Counts[j] < m_Counts[j + gap]; j -= gap) {
                    std::swap(m_Counts[j], m_Counts[j + gap]);
                    std::swap(order[j], order[j + gap]);
                }
            }
        }
        auto leaves = LeavesPerLength();
        for (int longest = 16; longest > 12;) {
            if (leaves[longest] == 0) {
                --longest;
                continue;
            }
            // Of two longest codes, one takes their parent's place and the other pairs with a leaf
            // of length j. With 13 and j = 10, two 13s and a 10 become a 12 and two 11s, which
            // fill the code space just as fully.
            int j = longest - 2;
            while (leaves[j] == 0) --j;
            leaves[longest] -= 2, ++leaves[longest - 1], --leaves[j], leaves[j + 1] += 2;
        }
        int code = 0;
        int length = 0;
        // Each further bit doubles the next code. With equal counts 120 symbols get 8 bits and the
        // others 9, so symbol 97 has code 97 and symbol 120 has 240.
        for (const int symbol : order) {
            for (; leaves[length] == 0; ++length) code *= 2;
            --leaves[length];
            m_Lengths[symbol] = length;
            m_Codes[symbol] = code++;
        }
        m_Counts.fill(1);
        m_Counter = SYMBOLS;
    }

    std::array<int, SYMBOLS> m_Counts, m_Codes, m_Lengths;
    int m_Counter;
    std::vector<uint8_t> m_Bytes;
    int m_BitCount = 0;
};

class Packer {
public:
    explicit Packer(const std::vector<uint8_t>& input) : m_Input(input), m_Size(static_cast<int>(input.size())) {
        std::copy_n(input.begin(), std::min(m_Size, 256), m_Window.begin());
    }

    std::vector<uint8_t> Run() {
        for (int shift = 0; shift < 32; shift += 8) m_Out.Bits(m_Size >> shift, 8);
        while (m_Position < m_Size) CodeOneToken();
        return m_Out.Bytes();
    }

private:
    int At(int offset) const { return m_Window[(m_Position + offset + WINDOW) % WINDOW]; }
    int Ahead() const { return std::min(256, m_Size - m_Position); }
    int Hash() const { return (3 * At(0) ^ 2 * At(1) ^ At(2)) & 1023; }

    std::vector<int> Distances() const {
        std::vector<int> distances;
        for (const int stored : m_Buckets[Hash()]) {
            const int distance = (m_Position - stored + WINDOW) % WINDOW;
            // The ring of 16384 has room for 16127 bytes behind together with the 256 ahead.
            if (distance >= 1 && distance <= 16127) distances.push_back(distance);
        }
        return distances;
    }

    void Step() {
        m_Buckets[Hash()][m_Inserted[Hash()]++ % 30] = m_Position % WINDOW;
        if (m_Position + 256 < m_Size) m_Window[(m_Position + 256) % WINDOW] = m_Input[m_Position + 256];
        ++m_Position;
    }

    // The comparison may pass the end of the input by up to the distance, into whatever the window
    // holds there. With 228 of 1000 zeros left, distance 30 gives 256 here, which beats the copy
    // of 228 and makes CodeOneToken write a literal.
    int LookAhead() const {
        int longest = 1;
        for (const int distance : Distances()) {
            int count = 0;
            while (count < 256 && count - distance < Ahead() && At(count) == At(count - distance)) ++count;
            if (count > 2) longest = std::max(longest, count);
        }
        return longest;
    }

    void CodeOneToken() {
        const int first = At(0);
        // Looked up before Step, which may push the oldest of the 30 places out of this bucket.
        std::vector<int> candidates = Ahead() > 2 ? Distances() : std::vector<int>();
        std::erase_if(candidates, [&](int d) { return At(-d) != At(0) || At(1 - d) != At(1) || At(2 - d) != At(2); });
        Step();
        if (candidates.empty()) return m_Out.Symbol(first);

        int matched = 0;
        // Distances drop out until the next byte would leave none, so the survivors share the
        // longest match. Step has passed the first byte, so the copy covers matched + 1 bytes, at
        // most 257.
        for (; matched < Ahead(); ++matched) {
            const auto differs = [&](int d) { return At(matched - d) != At(matched); };
            if (std::ranges::all_of(candidates, differs)) break;
            std::erase_if(candidates, differs);
        }
        const int distance = std::ranges::min(candidates);
        const int look_ahead = LookAhead();
        if (look_ahead > matched + 1 || (distance >= 256 && look_ahead == matched + 1)) return m_Out.Symbol(first);

        const int length = matched - 1;
        // A class is the bit width, so the leading 1 is not written: distance 3 is class 2 with
        // one more bit. Class 0 repeats the previous value.
        const int distance_class = distance == m_Distance ? 0 : std::bit_width(unsigned(distance));
        const int length_class = length == m_Length ? 0 : std::bit_width(unsigned(length));
        m_Out.Symbol(257 + 9 * distance_class + length_class);
        m_Out.Bits(m_Distance = distance, distance_class - 1);
        m_Out.Bits(m_Length = length, length_class - 1);
        while (matched-- > 0) Step();
    }

    const std::vector<uint8_t>& m_Input;
    int m_Size;
    int m_Position = 0;
    int m_Distance = 1;
    int m_Length = 1;
    std::vector<uint8_t> m_Window = std::vector<uint8_t>(WINDOW);
    std::vector<std::array<int, 30>> m_Buckets = std::vector<std::array<int, 30>>(1024);
    std::array<int, 1024> m_Inserted{};
    SymbolWriter m_Out;
};

}  // namespace

std::vector<uint8_t> ReferenceCompress(const std::vector<uint8_t>& input) {
    return Packer(input).Run();
}

}  // namespace kova::test
