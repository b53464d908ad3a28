#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <vector>

#include "halftone/common/ink_set_list.h"
#include "halftone/resources/colour_set.h"

namespace kova::test {

// Ink-set ids.
inline constexpr int32_t BLACK_ONLY = 0;
inline constexpr int32_t FOUR_INKS = 1;
inline constexpr int32_t SIX_INKS = 3;
inline constexpr int32_t WITH_CLEAR_INK = 35;  // six inks, the clear one last
inline constexpr int CLEAR_PLANE = 5;

// A parsed colour set whose tables are filled from functions. It owns the bytes that they point into.
class SyntheticColourSet {
public:
    using Colour = std::array<int, 4>;
    using Levels = std::vector<int>;
    // The value of an ink at the input levels of a node.
    using Inks = std::function<int(Colour colour, int ink)>;

    explicit SyntheticColourSet(int32_t ink_set_id) : ink_set(*halftone::CreateInkSetList(ink_set_id, 2)) {
        set.cdbg = set.mdbg = {100, 100};
        set.gamma = 220;
        m_Kinds.assign(ink_set.lut_order.Codes().begin(), ink_set.lut_order.Codes().end());
    }
    SyntheticColourSet(const SyntheticColourSet&) = delete;

    // Levels that end above 255 make it a 16-bit colour set.
    void SetGrid(int dimension, const Levels& levels, const Inks& inks) {
        const int size = levels.back() > 255 ? 2 : 1;
        set.variant = static_cast<halftone::LutVariant>(size);
        set.clut = {Tabulate(dimension, levels, size, inks, size), dimension};
    }

    void SetMonochrome(const Levels& levels, int slots, const Inks& inks) {
        set.mlut = {Tabulate(1, levels, 1, inks, 1, slots), 1};
    }

    void SetGrayAxis(const Levels& levels, const Inks& inks) {
        set.egry = {Tabulate(1, levels, 1, inks, 2), 1, set.gamma, 0x00FF};
    }

    // With tint curves that add one per cent for each step of tint, and no effective ink limit.
    void SetGrayTable(const Inks& inks, int rows = 256) {
        Levels levels(rows);
        for (int row = 0; row < rows; ++row) levels[row] = row;
        set.abwp = {Tabulate(1, levels, 1, inks, 2), 220, 0xFF00};
        set.inkd = 4000;
        set.ctcn = halftone::TintTable{.flag = 1};
        set.ctcn->curves.fill({{30, 0, -30, 10, -75, 75}, {30, 0, -30, 10, -75, 75}});
    }

    halftone::InkSetList ink_set;
    halftone::ColourSet set;

private:
    halftone::ValueArray Keep(const std::vector<int>& values, int size) {
        std::vector<uint8_t>& bytes = m_Bytes.emplace_back();
        for (const int value : values) {
            for (int byte = 0; byte < size; ++byte) bytes.push_back(static_cast<uint8_t>(value >> 8 * byte));
        }
        return {bytes, size};
    }

    halftone::InkTable Tabulate(int dimension, const Levels& levels, int level_size, const Inks& inks, int value_size,
                                int slots = 0) {
        if (slots == 0) slots = ink_set.GetLutOrderCount();
        size_t nodes = 1;
        for (int axis = 0; axis < dimension; ++axis) nodes *= levels.size();

        std::vector<int> values;
        for (size_t node = 0; node < nodes; ++node) {
            Colour colour{};
            size_t rest = node;
            for (int axis = dimension - 1; axis >= 0; --axis, rest /= levels.size())
                colour[axis] = levels[rest % levels.size()];
            for (int ink = 0; ink < slots; ++ink) values.push_back(inks(colour, ink));
        }
        return {slots, m_Kinds, Keep(levels, level_size), Keep(values, value_size)};
    }

    std::vector<uint8_t> m_Kinds;
    std::deque<std::vector<uint8_t>> m_Bytes;
};

// Ink values without any order, which show a wrong corner or weight.
inline int ScrambledInk(SyntheticColourSet::Colour colour, int ink) {
    uint32_t hash = ink + 1;
    for (const int channel : colour) hash = (hash + channel) * 0x9E3779B1 >> 7;
    return static_cast<int>(hash % 256);
}

// A duty block in the form that scales the colour table.
template <typename Block>
Block DutyFactorBlock(int32_t factor) {
    Block block;
    block.fill(-1);
    std::memcpy(block.data(), "DUTY_FACTOR_MODE", 16);
    block[4] = factor;
    return block;
}

// The detail code that a step leaves behind.
template <typename Step>
int32_t DetailOf(halftone::EngineBuild build, Step step) {
    build.LastError().Set(0);
    step();
    return build.LastError().Code();
}

}  // namespace kova::test
