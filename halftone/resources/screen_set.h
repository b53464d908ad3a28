// The threshold matrix of every ink, and where its tiles start. A page may switch between up to six screen rows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "halftone/common/engine_build.h"
#include "halftone/common/ink_set_list.h"
#include "halftone/resources/screen_element.h"

namespace kova::halftone {

class ResourceCache;

inline constexpr int32_t MAX_SCREEN_ROWS = 6;

// For each ink, by rank, the start of its tiles as a fraction of the matrix plus a constant.
struct VinfoElement {
    static constexpr int32_t ROW_SIZE = 6;

    std::span<const uint8_t> rows;
};

std::optional<VinfoElement> ParseVinfoElement(std::span<const uint8_t> bytes, InkSetKind kind, EngineBuild build);

// `ink` is a position in the ink list throughout.
struct ScreenSet {
    int32_t row_count = 1;                                                               // always 1 for NQM_CPR
    std::array<std::array<const ScreenElement*, MAX_INKS>, MAX_SCREEN_ROWS> elements{};  // by row and rank
    VinfoElement vinfo;
    CodeList process_order;
    EngineBuild build = NQM_BUILD;

    // Null outside the rows or the inks. Equal resource ids give the same address.
    const ScreenElement* Element(int32_t row, int32_t ink) const;

    // -1 without an element; also, with a code, when the Vinfo element lacks the row or has a divisor of 0.
    int32_t ScreenSetOffsetX(int32_t row, int32_t ink) const;
    int32_t ScreenSetOffsetY(int32_t row, int32_t ink) const;
};

// `dither_id` names an index of elements, or one element for every ink. The set lives in the cache's pool.
const ScreenSet* BuildScreenSet(int32_t dither_id, int32_t vinfo_id, const InkSetList& inks, ResourceCache& cache);

}  // namespace kova::halftone
