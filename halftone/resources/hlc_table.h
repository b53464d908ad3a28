// The "HL<c" table: for a print mode, where in the printer's id string the density values of each ink and dot size
// lie. Points into the bytes it was parsed from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "halftone/common/engine_build.h"
#include "halftone/common/ink_set_list.h"
#include "halftone/resources/value_array.h"

namespace kova::halftone {

inline constexpr int32_t MAX_HLC_VALUES = 4;

struct HlcEntry {
    int32_t count = 0;
    std::array<int32_t, MAX_HLC_VALUES> values{};
};

// The rows of one print mode: by ink in process order, then by dot size.
struct HlcBlock {
    int32_t row_count = 0;
    int32_t values_per_row = 0;
    ValueArray values;
    EngineBuild build = NQM_BUILD;

    // The values of a row that are not marked as empty; none of them on failure.
    HlcEntry HlcReadEntry(int32_t ink_code, int32_t dot_size, const InkSetList& inks) const;
};

struct HlcTable {
    std::span<const uint8_t> bytes;
    int32_t value_size = 0;
    EngineBuild build = NQM_BUILD;

    // The bytes of a value: 1 for version 2 of the format, 2 for version 3.
    int32_t HlcVersion() const { return value_size; }

    // The first block for an ink-set id and bit code whose classes suit the two names of the mode. A name has the
    // class of the first table name that it begins with.
    std::optional<HlcBlock> HlcFindEntry(int32_t ink_set_id, int32_t bit_code, std::string_view micro_name,
                                         std::string_view ink_set_name) const;
};

std::optional<HlcTable> ParseHlcTable(std::span<const uint8_t> bytes, EngineBuild build);

}  // namespace kova::halftone
