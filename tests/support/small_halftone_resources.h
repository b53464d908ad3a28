// One four-ink, 1-bit print mode that uses a resource of every type, each as small as it can be.
#pragma once

#include "samples/halftone/colour_set_builder.h"
#include "samples/halftone/halftone_resources.h"

namespace kova::test {

// Keys of the resource map that SmallHalftoneResources() fills. They count up from 1, so
// FIRST_FREE_RESOURCE_ID is 14; a new id belongs before it, or it would clash with resources that
// a test numbers from there.
enum SmallResourceId : int32_t {
    SMALL_COLOUR_SET = 1,
    SMALL_DOTS,
    SMALL_INK_RESOURCE,
    SMALL_SCREEN_INDEX,
    SMALL_PLAIN_SCREEN,
    SMALL_TILED_SCREEN,
    SMALL_VINFO,
    // The NQM_CPR lists, of two planes.
    SMALL_COLOUR_SET_LIST,
    SMALL_DOTS_LIST,
    SMALL_INK_SELECT_LIST,
    SMALL_SCREEN_LIST,
    SMALL_VINFO_LIST,
    SMALL_LISTED_COLOUR_SET,
    FIRST_FREE_RESOURCE_ID,
};

inline constexpr samples::HalftoneMode SMALL_MODE{.bit_per_color = 1,
                                                  .colour_set = SMALL_COLOUR_SET,
                                                  .dots = SMALL_DOTS,
                                                  .screen = SMALL_SCREEN_INDEX,
                                                  .vinfo = SMALL_VINFO,
                                                  .ink_resource = SMALL_INK_RESOURCE};

// Reaches its resources through lists with one entry for each plane. The dots, screen and vinfo
// lists name the resources of SMALL_MODE twice, while the colour set list names one of its own.
inline constexpr samples::HalftoneMode SMALL_LIST_MODE{.cm_sub_type = 1,
                                                       .bit_per_color = 1,
                                                       .colour_set = SMALL_COLOUR_SET_LIST,
                                                       .dots = SMALL_DOTS_LIST,
                                                       .screen = SMALL_SCREEN_LIST,
                                                       .vinfo = SMALL_VINFO_LIST,
                                                       .ink_select_list = SMALL_INK_SELECT_LIST};

// Thresholds that cover 0 to 4079 evenly. `step` must share no factor with the area.
inline samples::ScreenSource UniformScreen(int width, int height, int step = 1) {
    samples::ScreenSource screen{width, height};
    const int area = width * height;
    // Without a common factor, i * step % area takes each value from 0 to area - 1 once, in
    // scattered order. For 8 by 8 cells and step 27, i = 3 gives 81 % 64 = 17 and the threshold 17
    // * 4080 / 64 = 1083; the highest is 63 * 4080 / 64 = 4016. The products have to fit an int.
    for (int i = 0; i < area; ++i) screen.thresholds.push_back(static_cast<uint16_t>(i * step % area * 4080 / area));
    return screen;
}

// Cyan, magenta and yellow are the complements of red, green and blue; black is `black` throughout.
inline samples::InkTable<uint8_t> ComplementTable(uint8_t black = 0) {
    samples::InkTable<uint8_t> table{3, {1, 2, 3, 0}, {0, 255}};
    // Blue changes fastest, and ink 255 comes first because the axis starts at 0. The first entry,
    // for black input, is (255, 255, 255, black); the second, for pure blue, is (255, 255, 0,
    // black). The eight entries hold 32 values, in the order of the ink codes 1, 2, 3, 0.
    for (const uint8_t c : {255, 0})
        for (const uint8_t m : {255, 0})
            for (const uint8_t y : {255, 0}) table.values.insert(table.values.end(), {c, m, y, black});
    return table;
}

inline samples::Resource PlainColourSet(const samples::InkTable<uint8_t>& table) {
    return samples::ColourSetBuilder().Grid(table).DoubleGamma().Gamma().Build();
}

inline samples::Resource DotsFor(const std::vector<int>& ink_codes, int bits = 1) {
    std::vector<samples::InkDots> inks;
    for (const int ink : ink_codes) inks.push_back({ink, samples::MakeDotModel(bits)});
    return samples::WriteDotDescription(inks);
}

// All that colour and monochrome jobs read of a colour set.
inline samples::ColourSetBuilder SmallGridColours() {
    samples::ColourSetBuilder colours;
    colours.Grid(ComplementTable()).Mono({1, {0}, {0, 255}, {255, 0}}).DoubleGamma().Gamma();
    // Level 0 takes 255 of inks 1, 2 and 3 and level 255 takes none; ink 0 stays at 0 on both. The
    // Mono table above makes the same run with ink 0 alone.
    colours.GrayAxis({1, {1, 2, 3, 0}, {0, 255}, {255, 255, 255, 0, 0, 0, 0, 0}});
    return colours;
}

// Each id that the two modes, the lists or the screen index name has an entry here, so a new
// reference needs its resource added too.
inline samples::HalftoneResources SmallHalftoneResources() {
    using namespace samples;
    ColourSetBuilder colours = SmallGridColours();
    colours.InkLimit().Tint().GrayInks(GrayInkTable(SampleInks::Four));

    HalftoneResources small{{SMALL_MODE, SMALL_LIST_MODE}};
    // The screens have areas of 64 and 32, so the odd steps 27 and 13 share no factor with them.
    // The first place in the screen index goes to the tiled screen and the other three to the
    // plain one.
    small.resources = {
        {SMALL_COLOUR_SET, colours.Build()},
        {SMALL_DOTS, DotsFor({0, 1, 2, 3})},
        {SMALL_INK_RESOURCE, WriteInkResource({{0, {{0, 96, 200, 160}}}, {1, {{10, 100, 190, 150}}}})},
        {HLC_TABLE_RESOURCE,
         WriteHlcTable({.micro_names = {{"simple", 4}}, .blocks = {{1, 1, 4, 255, {{0}, {1, 2}, {2}, {0}}}}})},
        {SMALL_SCREEN_INDEX,
         WriteScreenIndex({{SMALL_TILED_SCREEN, SMALL_PLAIN_SCREEN, SMALL_PLAIN_SCREEN, SMALL_PLAIN_SCREEN}})},
        {SMALL_PLAIN_SCREEN, WritePlainScreen(UniformScreen(8, 8, 27), 12)},
        {SMALL_TILED_SCREEN, WriteTiledScreen(UniformScreen(8, 4, 13), 4, 4)},
        {SMALL_VINFO, WriteVinfo({{}, {{1, 2, 0}, {0, 1, 3}}, {{0, 1, 1}}, {{1, 4, 1}, {1, 2, 1}}})},
        {SMALL_COLOUR_SET_LIST,
         WriteColourSetList({{SMALL_LISTED_COLOUR_SET, {0, 128, 255}}, {SMALL_LISTED_COLOUR_SET, {0, 128, 255}}})},
        {SMALL_DOTS_LIST, WriteDotDescriptionList({SMALL_DOTS, SMALL_DOTS})},
        {SMALL_INK_SELECT_LIST, WriteInkSelectList({{SMALL_INK_RESOURCE}, {-1, {1, 0, 0}}})},
        {SMALL_SCREEN_LIST, WriteScreenIndexList({SMALL_SCREEN_INDEX, SMALL_SCREEN_INDEX})},
        {SMALL_VINFO_LIST, WriteVinfoList({SMALL_VINFO, SMALL_VINFO})},
        {SMALL_LISTED_COLOUR_SET, PlainColourSet(ComplementTable())},
    };
    return small;
}

}  // namespace kova::test
