// The inks of a job. One ink has up to four positions: in the ink list, among the output planes, among the colour
// codes (the planes that are halftoned), and in the LUT order (the channels of the colour tables).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

namespace kova::halftone {

// No ink set has more, in either build.
inline constexpr int32_t MAX_INKS = 16;

// The ink codes that the engine treats apart from the others.
inline constexpr int32_t INK_BLACK = 0;
inline constexpr int32_t INK_CYAN = 1;
inline constexpr int32_t INK_MAGENTA = 2;
inline constexpr int32_t INK_YELLOW = 3;
inline constexpr int32_t INK_LIGHT_CYAN = 4;
inline constexpr int32_t INK_LIGHT_MAGENTA = 5;
inline constexpr int32_t INK_CLEAR = 10;
inline constexpr int32_t INK_EXTRA = 16;

// A colour code is an ink code, with this bit set for the plane that takes the ink's light dots.
inline constexpr int32_t LIGHT_INK_BIT = 0x100;

constexpr int32_t InkOfColourCode(int32_t colour_code) {
    return colour_code & 0xFF;
}

// Bit codes (NqmHalftone::bit_per_color): the low four bits are the bits of an output pixel; any of the next four
// means that some inks are split into a dark and a light plane.
inline constexpr int32_t BIT_CODE_SPLIT_2 = 0x22;

constexpr int32_t BitsOfBitCode(int32_t bit_code) {
    return bit_code & 0xF;
}

// A short list of codes. An index outside it reads as -1, and so does the position of a code that it lacks.
class CodeList {
public:
    constexpr CodeList() = default;
    constexpr CodeList(std::initializer_list<int32_t> codes) {
        for (const int32_t code : codes) Append(code);
    }

    constexpr void Append(int32_t code) { m_Codes[static_cast<size_t>(m_Count++)] = code; }

    constexpr int32_t Count() const { return m_Count; }
    constexpr int32_t At(int32_t i) const { return i >= 0 && i < m_Count ? m_Codes[static_cast<size_t>(i)] : -1; }
    constexpr std::span<const int32_t> Codes() const { return {m_Codes.data(), static_cast<size_t>(m_Count)}; }

    constexpr int32_t Find(int32_t code) const {
        for (int32_t i = 0; i < m_Count; ++i)
            if (At(i) == code) return i;
        return -1;
    }

private:
    std::array<int32_t, MAX_INKS> m_Codes{};
    int32_t m_Count = 0;
};

enum class InkSetKind : int32_t {
    Table = 1,
    // Numbered channels without a colour meaning.
    Direct = 2,
};

// A plain value. The job's list lives in the engine instance, so tables may keep its address.
struct InkSetList {
    CodeList inks;
    CodeList max_levels;
    CodeList process_order;
    CodeList output_order;
    CodeList colour_codes;
    CodeList lut_order;
    InkSetKind kind = InkSetKind::Table;

    int32_t GetInkCount() const { return inks.Count(); }
    int32_t GetInkCode(int32_t i) const { return inks.At(i); }
    int32_t FindInkIndex(int32_t colour_code) const { return inks.Find(InkOfColourCode(colour_code)); }
    // The number of dot sizes of ink i; 0 outside the list.
    int32_t GetInkMaxLevel(int32_t i) const { return inks.At(i) < 0 ? 0 : max_levels.At(i); }

    // Screen indexes, Vinfo elements and HL<c blocks hold their rows by rank. These map a position in the ink list
    // to its rank, and back.
    int32_t GetProcessOrder(int32_t i) const { return process_order.At(i); }
    int32_t FindProcessOrder(int32_t rank) const { return process_order.Find(rank); }

    int32_t GetLutOrderCount() const { return lut_order.Count(); }
    int32_t GetLutOrderCode(int32_t i) const { return lut_order.At(i); }
    int32_t FindLutOrderIndex(int32_t colour_code) const { return lut_order.Find(InkOfColourCode(colour_code)); }

    int32_t GetOutputOrderCount() const { return output_order.Count(); }
    int32_t GetOutputOrderCode(int32_t i) const { return output_order.At(i); }

    int32_t GetColourCodeCount() const { return colour_codes.Count(); }
    int32_t GetColourCode(int32_t i) const { return colour_codes.At(i); }
    int32_t FindColourCode(int32_t colour_code) const { return colour_codes.Find(colour_code); }
    int32_t GetColourCodeInkIndex(int32_t i) const { return FindInkIndex(GetColourCode(i)); }

    // 1 or 0; -1 for a code that is not in the list.
    int32_t IsLightInk(int32_t colour_code) const {
        if (FindColourCode(colour_code) < 0) return -1;
        return (colour_code & LIGHT_INK_BIT) != 0 ? 1 : 0;
    }

    InkSetKind GetInkSetKind() const { return kind; }
    bool IsDirect() const { return kind == InkSetKind::Direct; }
};

// None for an unknown id, or a bit code that the set does not support. `default_output_id` replaces output id 0.
std::optional<InkSetList> CreateInkSetList(int32_t ink_set_id, int32_t bit_code, int32_t default_output_id = 0);

}  // namespace kova::halftone
