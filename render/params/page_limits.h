#pragma once

#include <cstdint>
#include <vector>

#include "render/params/ink_list.h"

namespace kova::render {

class Checker;
class CPRTInfoSet;

// The ink sets of the selected print mode, without unused slots.
struct InkSets {
    InkList all;           // INKSET_ALL: the job's inks, in the printer's order
    InkList color;         // INKSET_COLOR
    InkList tinted_white;  // INKSET_TINTED_WHITE; may be empty
    InkList source_all;    // INKSET_ALL(src): the channels of a per-ink image
    InkList source_color;  // INKSET_COLOR(src)
    InkList output;        // the print mode's own list, unused slots included, which orders the droplet sizes
};

// What the printer and the selected print mode allow a page, as it stood at page start.
struct PageLimits {
    InkSets ink_sets;

    int32_t out_group_max = 0;
    int32_t image_max = 0;  // not counting CCC images
    int32_t ccc_max = 0;
    int32_t conv_max = 0;
    int32_t area_max = 0;
    std::vector<int32_t> ink_codes;
    std::vector<int32_t> data_types;           // images of these types have a band record
    std::vector<int32_t> trailing_data_types;  // images of these have none, and come last
    std::vector<int32_t> channel_counts;
    std::vector<int32_t> channel_codes;

    int32_t ink_amount_mode = KOVA_INK_AMOUNT_OFF;
    int32_t skip_pixels = 0;  // 0 unless the mode is KOVA_INK_AMOUNT_ESTIMATE
};

PageLimits ReadPageLimits(const CPRTInfoSet& params, const Checker& check);

}  // namespace kova::render
