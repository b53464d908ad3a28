/*
 * Turns an ink set id and a bit code into the InkSetList of a job. Direct sets are looked up first
 * and need one row; other ids need a row in INK_SETS, and split sets a second one in SPLIT_SETS.
 * PlainList builds the common base, and the split row then replaces the lists in which dark and
 * light planes differ. The tables are constant and the result is a value, so calls share no
 * changing state.
 */
#include "halftone/common/ink_set_list.h"

#include <algorithm>

namespace kova::halftone {
namespace {

// The LUT order may be shorter than the ink list as well as ordered differently. Set 25 has seven
// inks but five LUT channels, so FindLutOrderIndex answers -1 for its inks 4 and 5.
struct InkSetRow {
    int32_t id;
    CodeList inks;
    CodeList lut_order;
};

// Rows are found by id and not by position, since the ids have gaps (21 to 23, and 32). An id must
// appear once, as the search stops at the first match. The table is constexpr, so a row with more
// than MAX_INKS codes does not compile.
constexpr InkSetRow INK_SETS[] = {
    {0, {0}, {0}},
    {1, {1, 2, 3, 0}, {1, 2, 3, 0}},
    {2, {1, 2, 3}, {1, 2, 3}},
    {3, {1, 2, 3, 0, 4, 5}, {1, 4, 2, 5, 3, 0}},
    {4, {1, 2, 3, 0, 4, 5, 6}, {1, 4, 2, 5, 3, 0, 6}},
    {5, {1, 2, 3, 0}, {1, 2, 3, 0}},
    {6, {1, 2, 3, 0, 4, 5, 7}, {1, 4, 2, 5, 3, 0, 7}},
    {7, {1, 2, 3, 0, 8, 9, 10}, {1, 8, 2, 9, 3, 0, 10}},
    {8, {1, 2, 3, 0, 8, 9}, {1, 8, 2, 9, 3, 0}},
    {9, {1, 2, 3, 0, 4, 5, 7, 11}, {1, 4, 2, 5, 3, 0, 7, 11}},
    {10, {1, 2, 3, 12, 8, 9, 10, 13}, {1, 8, 2, 9, 3, 12, 10, 13}},
    {11, {1, 2, 3, 0}, {1, 2, 3, 0}},
    {12, {1, 2, 3, 0, 8, 14, 10}, {1, 8, 2, 14, 3, 0, 10}},
    {13, {1, 2, 3, 0, 8, 14}, {1, 8, 2, 14, 3, 0}},
    {14, {1, 2, 3, 12, 8, 14, 10, 13}, {1, 8, 2, 14, 3, 12, 10, 13}},
    {15, {1, 2, 3, 0, 4, 5, 14, 15}, {1, 4, 2, 5, 3, 0, 14, 15}},
    {16, {1, 2, 3, 0, 4, 5, 7, 11, 14, 15}, {1, 4, 2, 5, 3, 0, 7, 11, 14, 15}},
    {17, {1, 2, 3, 0, 15, 14, 10}, {1, 15, 2, 14, 3, 0, 10}},
    {18, {1, 2, 3, 12, 13}, {1, 2, 3, 12, 13}},
    {19, {1, 2, 3, 12, 15, 14, 10, 13}, {1, 15, 2, 14, 3, 12, 10, 13}},
    {20, {1, 2, 3, 0, 4, 5, 14, 15, 16}, {1, 4, 2, 5, 3, 0, 14, 15, 16}},
    {24, {1, 2, 3, 0, 17}, {1, 2, 3, 0, 17}},
    {25, {1, 2, 3, 0, 4, 5, 17}, {1, 2, 3, 0, 17}},
    {26, {1, 2, 3, 0, 18}, {1, 2, 3, 0}},
    {27, {1, 2, 3, 0, 8, 14, 9, 10}, {1, 8, 2, 14, 3, 0, 9, 10}},
    {28, {1, 2, 3, 12, 4, 5, 13}, {1, 2, 3, 12, 13}},
    {29, {1, 2, 3, 0, 4, 5, 14, 7}, {1, 4, 2, 5, 3, 0, 14, 7}},
    {30, {1, 2, 3, 0, 4, 5, 14, 7, 19}, {1, 4, 2, 5, 3, 0, 14, 7, 19}},
    {31, {1, 2, 3, 0, 4, 5, 14, 7, 16, 19}, {1, 4, 2, 5, 3, 0, 14, 7, 16, 19}},
    {33, {1, 2, 3, 0, 15, 14, 10, 16}, {1, 15, 2, 14, 3, 0, 10, 16}},
    {34, {1, 2, 3, 0, 16}, {1, 2, 3, 0, 16}},
    {35, {1, 2, 3, 0, 16, 10}, {1, 2, 3, 0, 16, 10}},
    {36, {1, 2, 3, 0, 16, 20, 10}, {1, 2, 3, 0, 16, 20, 10}},
    {37, {1, 2, 3, 12, 4, 5, 7, 13}, {1, 4, 2, 5, 3, 12, 7, 13}},
    {38, {1, 2, 3, 12, 4, 5, 7, 11, 14, 15, 9, 13}, {1, 4, 2, 5, 3, 12, 7, 11, 14, 15, 9, 13}},
    {39, {1, 2, 3, 0, 4, 5, 7, 16}, {1, 4, 2, 5, 3, 0, 7, 16}},
    {40, {1, 2, 3, 12, 4, 5, 7, 11, 13}, {1, 4, 2, 5, 3, 12, 7, 11, 13}},
    {41, {1, 2, 3, 12, 4, 5, 14, 15, 9, 13}, {1, 4, 2, 5, 3, 12, 14, 15, 9, 13}},
    {42, {1, 2, 3, 12, 4, 5, 7, 21, 11, 13}, {1, 4, 2, 5, 3, 12, 7, 21, 11, 13}},
    {43, {1, 2, 3, 0, 8, 7}, {1, 8, 2, 7, 3, 0}},
    {44, {1, 2, 3, 0, 8, 7}, {1, 8, 2, 7, 3, 0}},
    {45, {1, 2, 3, 0, 8, 14, 9, 7}, {1, 8, 2, 14, 3, 0, 9, 7}},
    {46, {1, 2, 3, 0, 14, 15}, {1, 14, 2, 15, 3, 0}},
    {47, {1, 2, 3, 0, 8, 15, 16}, {1, 8, 2, 15, 3, 0, 16}},
    {48, {1, 2, 3, 0, 4, 5, 7, 14, 8, 16}, {1, 4, 2, 5, 3, 0, 7, 14, 8, 16}},
    {49, {1, 2, 3, 0, 4, 5, 22}, {1, 4, 2, 5, 3, 0, 22}},
    {50, {1, 2, 3, 0, 4, 5, 7, 11, 14, 15, 9, 23}, {1, 4, 2, 5, 3, 0, 7, 11, 14, 15, 9, 23}},
    {51, {1, 2, 3, 12, 4, 5, 7, 11, 9, 13, 23}, {1, 4, 2, 5, 3, 12, 7, 11, 9, 13, 23}},
    {52, {1, 2, 3, 12, 21, 13}, {1, 2, 3, 12, 21, 13}},
    {53, {1, 2, 3, 0, 24, 25}, {1, 2, 3, 0, 24, 25}},
    {54, {1, 2, 3, 12, 7, 13}, {1, 2, 3, 12, 7, 13}},
    {55, {1, 2, 3, 12, 7, 13}, {1, 2, 3, 12, 7, 13}},
    {56, {1, 2, 3, 0, 4, 5, 7, 8, 16, 10}, {1, 4, 2, 5, 3, 0, 7, 8, 16, 10}},
};

// The sets that print cyan and magenta as a dark and a light plane. They exist for BIT_CODE_SPLIT_2 alone.
struct SplitSetRow {
    int32_t id;
    // One entry for each ink, in the order of the ink list, while the next two lists have one for
    // each plane: set 44 has six inks and eight planes.
    CodeList max_levels;
    CodeList output_order;
    CodeList colour_codes;
};

// Each id here also needs its row in INK_SETS, which supplies the inks and the LUT order. Codes
// 257 and 258 are LIGHT_INK_BIT plus cyan or magenta: in set 11, colour codes 1 and 257 both lead
// to ink index 0, but their planes have output ids 1 and 4.
constexpr SplitSetRow SPLIT_SETS[] = {
    {11, {5, 5, 3, 3}, {1, 2, 3, 0, 4, 5}, {1, 2, 3, 0, 257, 258}},
    {44, {5, 5, 3, 3, 3, 3}, {1, 2, 3, 0, 4, 5, 8, 7}, {1, 2, 3, 0, 257, 258, 8, 7}},
    {55, {5, 5, 3, 3, 3, 3}, {1, 2, 3, 12, 4, 5, 7, 13}, {1, 2, 3, 12, 257, 258, 7, 13}},
};

struct DirectSetRow {
    int32_t id;
    CodeList inks;
};

constexpr DirectSetRow DIRECT_SETS[] = {
    {1008, {1, 2, 3, 4, 5, 6, 7, 8}},
    {1016, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
};

constexpr int32_t SPLIT_BITS = 0xF0;
constexpr int32_t PROCESS_INK_COUNT = 4;

template <typename Row, size_t Count>
const Row* FindRow(const Row (&table)[Count], int32_t id) {
    const Row* row = std::ranges::find(table, id, &Row::id);
    return row == std::end(table) ? nullptr : row;
}

// Every ink is one plane with as many levels as the bits allow.
InkSetList PlainList(const CodeList& inks, const CodeList& lut_order, int32_t bit_code, InkSetKind kind) {
    InkSetList list{.inks = inks, .output_order = inks, .colour_codes = inks, .lut_order = lut_order, .kind = kind};
    // Table sets of four or more inks hold the ink with code 0 or 12 in fourth place, and this
    // moves it to rank 0. Positions 0, 1, 2, 3 get the ranks 1, 2, 3, 0, and later inks keep their
    // position as rank. A new row must keep to that layout. Shorter sets and direct sets are
    // ranked as listed.
    const bool black_first = kind == InkSetKind::Table && inks.Count() >= PROCESS_INK_COUNT;
    for (int32_t i = 0; i < inks.Count(); ++i) {
        // The highest value that fits the bits: 1 bit gives 1 level, 2 bits give 3.
        list.max_levels.Append((1 << BitsOfBitCode(bit_code)) - 1);
        list.process_order.Append(black_first && i < PROCESS_INK_COUNT ? (i + 1) % PROCESS_INK_COUNT : i);
    }
    return list;
}

// Only the output ids change. The ink list and colour codes keep their 0, so lookups by INK_BLACK
// still work.
CodeList WithDefaultOutputId(const CodeList& output_order, int32_t default_output_id) {
    CodeList ids;
    for (const int32_t id : output_order.Codes()) ids.Append(id == 0 ? default_output_id : id);
    return ids;
}

}  // namespace

std::optional<InkSetList> CreateInkSetList(int32_t ink_set_id, int32_t bit_code, int32_t default_output_id) {
    if (const DirectSetRow* direct = FindRow(DIRECT_SETS, ink_set_id)) {
        // Direct sets have no output id 0 that a default could replace, so asking for one is
        // refused.
        if (default_output_id != 0 || bit_code == BIT_CODE_SPLIT_2) return std::nullopt;
        return PlainList(direct->inks, direct->inks, bit_code, InkSetKind::Direct);
    }

    const InkSetRow* row = FindRow(INK_SETS, ink_set_id);
    const SplitSetRow* split = FindRow(SPLIT_SETS, ink_set_id);
    // A split set needs exactly BIT_CODE_SPLIT_2, and other sets need the upper four bits clear.
    // Set 11 is refused with bit code 2, and set 1 with 0x22.
    const bool bit_code_suits = split ? bit_code == BIT_CODE_SPLIT_2 : (bit_code & SPLIT_BITS) == 0;
    if (!row || !bit_code_suits) return std::nullopt;

    InkSetList list = PlainList(row->inks, row->lut_order, bit_code, InkSetKind::Table);
    if (split) {
        list.max_levels = split->max_levels;
        list.output_order = split->output_order;
        list.colour_codes = split->colour_codes;
    }
    // Must follow the split step, which replaces the whole output order. Set 11 with a default of
    // 9 goes from {1, 2, 3, 0, 4, 5} to {1, 2, 3, 9, 4, 5}.
    list.output_order = WithDefaultOutputId(list.output_order, default_output_id);
    return list;
}

}  // namespace kova::halftone
