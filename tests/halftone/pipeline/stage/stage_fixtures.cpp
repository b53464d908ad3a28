/*
 * Turns plain numbers into the resources that the stage reads. Amounts, thresholds and offsets are
 * written out as bytes, which Keep stores in the StageResources object, and the descriptions and
 * sets handed back refer to that storage. They must therefore not outlive the object, nor may the
 * tables built in its pool. The free functions make coverage tables and read the shared error
 * code.
 */
#include "tests/halftone/pipeline/stage/stage_fixtures.h"

#include <algorithm>

namespace kova::test {
namespace {

// Low byte first: 4080, or 0x0FF0, is stored as F0 0F. Bits above the sixteenth are dropped.
void Append16(std::vector<uint8_t>& bytes, int value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

using namespace halftone;

StageResources::StageResources(int32_t ink_set_id, int32_t bit_code)
    : ink_set(CreateInkSetList(ink_set_id, bit_code).value()) {
    // The code outlives a test, so one left by an earlier test could pass for a failure in this
    // one.
    TakeLastError();
}

DotDescription StageResources::Dots(std::vector<int32_t> sizes, const AmountFunction& amount) {
    DotDescription description{.channel_count = ink_set.GetInkCount()};
    for (int32_t ink = 0; ink < ink_set.GetInkCount(); ++ink) {
        DotChannel& channel = description.channels[ink];
        channel = {.ink_code = ink_set.GetInkCode(ink),
                   .width = 256,
                   .parameter = 4080,
                   .dot_count = ink_set.GetInkMaxLevel(ink),
                   .double_gamma = {100, 100},
                   .element_size = 2};
        std::vector<uint8_t> table;
        for (int size = 0; size < channel.dot_count; ++size) {
            // at() throws if an ink asks for more sizes than were given; surplus sizes are
            // ignored.
            channel.dot_sizes[size] = sizes.at(size);
            // The table holds 256 amounts for one size, then those of the next: size 1 at level 3
            // begins at byte 2 x (256 + 3) = 518.
            for (int level = 0; level < channel.width; ++level) Append16(table, amount(size, level));
        }
        channel.table = Keep(std::move(table));
    }
    return description;
}

const ScreenElement* StageResources::Element(const ReferenceScreen& screen) {
    std::vector<uint8_t> data;
    for (const uint16_t threshold : screen.thresholds) Append16(data, threshold);
    // The address stays good as more elements are added, because a deque does not move its
    // elements when it grows at the end. The offsets are no part of an element; Screens puts them
    // into vinfo.
    return &m_Elements.emplace_back(ScreenElement{.width = screen.width,
                                                  .height = screen.height,
                                                  .shift_x = screen.shift_x,
                                                  .shift_y = screen.shift_y,
                                                  .data = Keep(std::move(data))});
}

ScreenSet StageResources::Screens(const std::vector<ReferenceScreen>& screens) {
    ScreenSet set{.row_count = static_cast<int32_t>(screens.size()), .process_order = ink_set.process_order};
    for (size_t row = 0; row < screens.size(); ++row) set.elements[row].fill(Element(screens[row]));
    std::vector<uint8_t> vinfo;
    for (int32_t ink = 0; ink < ink_set.GetInkCount(); ++ink)
        for (const int value : {0, 1, screens[0].offset_x, 0, 1, screens[0].offset_y})
            vinfo.push_back(static_cast<uint8_t>(value));
    set.vinfo.rows = Keep(std::move(vinfo));
    return set;
}

const ScreenMatrix* StageResources::KernelMatrix(const ReferenceScreen& screen) {
    const ScreenSet set = Screens({screen});
    // The set ends with this call, but the matrix lies in the pool and stays until that goes. The
    // bias of 8192 and the padding of 4 are what the kernels are tested with.
    const ScreenTables* tables = CreateScreenTables(&set, {.threshold_bias = 8192, .row_padding = 4}, ink_set, pool);
    return tables ? tables->GetScreenMatrix(0, 0) : nullptr;
}

CoverageTable RandomCoverages(int levels, int columns, std::mt19937& random) {
    constexpr int EDGES[] = {0,    1,    7,    8,    16,   32,   33,   80,   81,   144,  145, 2047,
                             2048, 3935, 3936, 3999, 4000, 4047, 4048, 4064, 4079, 4080, 4082};
    CoverageTable table(levels, std::vector<int>(columns));
    for (std::vector<int>& level : table) {
        for (int& coverage : level)
            coverage = random() % 2 ? EDGES[random() % std::size(EDGES)] : static_cast<int>(random() % 4081);
        // A column counts the larger dots too, so coverages may not rise from one column to the
        // next.
        std::ranges::sort(level, std::greater());
    }
    return table;
}

std::vector<LevelAmounts> KernelLevels(const CoverageTable& table) {
    std::vector<LevelAmounts> levels(table.size());
    // Columns that the table lacks stay 0, as the vector clears its elements.
    for (size_t i = 0; i < table.size(); ++i) std::ranges::copy(table[i], levels[i].begin());
    return levels;
}

int32_t TakeLastError() {
    const int32_t code = NQM_BUILD.LastError().Code();
    NqmSetLastError(0);
    return code;
}

}  // namespace kova::test
