// The text resource that says which other resources make up each print mode.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "halftone/common/double_gamma_pair.h"
#include "halftone/common/engine_build.h"
#include "halftone/common/nqm_records.h"

namespace kova::halftone {

inline constexpr int32_t NO_RESOURCE = -1;

// The columns that exist once for colour jobs and once for monochrome ones.
struct ModeVariant {
    int32_t smb_id = NO_RESOURCE;  // used when the record's own is not positive
    int32_t doc_type = -1;
    DoubleGammaPair double_gamma{-1, -1};
};

// One line of the table. What the line lacks, or holds in a wrong form, is -1 or empty.
struct ModeRecord {
    int32_t cmm_id = NO_RESOURCE;
    int32_t ink_id = NO_RESOURCE;
    int32_t correct_exe_id = NO_RESOURCE;  // NQM_CPR only
    int32_t smb_id = NO_RESOURCE;
    int32_t b_smb_id = NO_RESOURCE;
    int32_t dither_id = NO_RESOURCE;
    int32_t vinfo_id = NO_RESOURCE;
    std::string ink_set_name;
    std::string micro_name;
    int32_t halftone = -1;
    int32_t media = -1;
    int32_t h_resolution = -1;
    int32_t v_resolution = -1;
    int32_t sub_type = -1;
    int32_t output_bits = -1;
    ModeVariant colour;
    ModeVariant mono;
};

using ModeTable = std::vector<ModeRecord>;

// The text ends with its bytes, or at a zero byte.
std::optional<ModeTable> ParseModeTable(std::span<const uint8_t> bytes, EngineBuild build);

// A record as one job sees it.
struct ModeSelection {
    int32_t colour_set_id;
    int32_t ink_id;
    int32_t correct_exe_id;
    std::array<int32_t, PASS_COUNT> dot_description_ids;
    int32_t dither_id;
    int32_t vinfo_id;
    std::string ink_set_name;
    std::string micro_name;
    int32_t ink_set_number;  // the name read as a number: the id that replaces output id 0
    DoubleGammaPair double_gamma;
};

// What a job asks of a record.
struct ModeKey {
    bool colour;  // which of a record's variants counts
    int32_t media;
    int32_t doc_type;
    int32_t sub_type;
    int32_t halftone;
    int32_t h_resolution;
    int32_t v_resolution;
    int32_t output_bits;

    static ModeKey Of(const NqmHalftone& job);
};

int32_t CountModeRecords(const ModeTable& table, const ModeKey& key);

// Of the n-th record that matches, counted from 1 in table order. None when there is no such record.
std::optional<ModeSelection> MakeModeSelection(const ModeTable& table, const ModeKey& key, int32_t n);

}  // namespace kova::halftone
