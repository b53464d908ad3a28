// Writers of the halftone engine's resources; docs/formats/halftone_resources.md has the layouts. They write what they
// are given without judging it, so that tests can make faulty resources too.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "samples/dot_model.h"

namespace kova::samples {

using Resource = std::vector<uint8_t>;

// The packed form, or the resource itself where packing gains nothing or cannot hold it.
Resource PackResource(const Resource& resource);

// The mode table. A record maps column keys to fields; the header has every key that any record uses.
struct ModeTableSource {
    using Record = std::map<std::string, std::string>;

    std::vector<Record> records;
    std::string halftone_names;
    std::string media_names;
    std::string colour_doc_types;
    std::string mono_doc_types;
};

Resource WriteModeTable(const ModeTableSource& table);

struct InkDots {
    int ink_code = 0;
    std::vector<DotSizeModel> sizes;
    std::array<int, 2> double_gamma = {100, 100};
};

Resource WriteDotDescription(const std::vector<InkDots>& inks);

// For each dot size of an ink, the line {x0, y0, x1, y1} from a density value to a weight, 128 being neutral.
struct InkLines {
    int ink_code = 0;
    std::vector<std::array<int, 4>> lines;
};

Resource WriteInkResource(const std::vector<InkLines>& inks);

struct HlcSource {
    static constexpr int ANY_CLASS = 255;

    struct Name {
        std::string text;
        int name_class = 0;
    };

    struct Block {
        int ink_set_id = 0;
        int bit_code = 0;
        int micro_class = ANY_CLASS;
        int ink_set_class = ANY_CLASS;
        std::vector<std::vector<int>> rows;  // positions in the printer id, by ink in process order and by dot size
    };

    int value_size = 1;
    std::vector<Name> micro_names;
    std::vector<Name> ink_set_names;
    std::vector<Block> blocks;
};

Resource WriteHlcTable(const HlcSource& table);

// At most one of the shifts may be set.
struct ScreenSource {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> thresholds;  // row by row
    int shift_x = 0;
    int shift_y = 0;
};

// With 12 or 16 bits for a threshold.
Resource WritePlainScreen(const ScreenSource& screen, int bits = 16);
Resource WriteTiledScreen(const ScreenSource& screen, int cell_width, int cell_height);

// For each screen row, the element id of each ink in process order.
Resource WriteScreenIndex(const std::vector<std::vector<int>>& rows);

// The tiles of an ink start at addend + side x multiplier / divisor.
struct TileStart {
    struct Axis {
        int multiplier = 0;
        int divisor = 1;
        int addend = 0;
    };

    Axis x;
    Axis y;
};

// By ink in process order. Version 2 is for the direct ink sets.
Resource WriteVinfo(const std::vector<TileStart>& inks, int version = 1);

// The lists of the NQM_CPR build, with an entry for each plane.
struct ColourSetListEntry {
    int id = 0;
    std::vector<int> node_levels;
};

struct InkSelectEntry {
    int id = 0;
    std::array<int, 3> flags = {1, 1, 1};  // colour adjustment, calibration, densities
};

Resource WriteColourSetList(const std::vector<ColourSetListEntry>& entries);
Resource WriteDotDescriptionList(const std::vector<int>& ids, int flag = 0);
Resource WriteInkSelectList(const std::vector<InkSelectEntry>& entries);
Resource WriteScreenIndexList(const std::vector<int>& ids);
Resource WriteVinfoList(const std::vector<int>& ids);

}  // namespace kova::samples
