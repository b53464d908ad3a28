// What the weave resource says about dot masks: the raw material, and the mode records that ask for masks of it.
#pragma once

#include <cstdint>
#include <optional>

#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/resource/resource_reader.h"

namespace kova::microweave {

// Bits of ModeRecord::flags.
inline constexpr uint16_t MODE_PATTERN_1BIT = 0x0001;
inline constexpr uint16_t MODE_PATTERN = 0x0003;
inline constexpr uint16_t MODE_PERIOD_1BIT = 0x0004;
inline constexpr uint16_t MODE_PERIOD = 0x000C;
inline constexpr uint16_t MODE_FIXED_BY_PARITY = 0x0010;
inline constexpr uint16_t MODE_FIXED = 0x0030;
inline constexpr uint16_t MODE_THRESHOLD = 0x0040;
inline constexpr uint16_t MODE_TABLE = 0x0200;
inline constexpr uint16_t MODE_PHASE_BY_COLUMN = 0x2000;
inline constexpr uint16_t MODE_SPREAD = 0x4000;
inline constexpr uint16_t MODE_PHASE_BY_PASS = 0x8000;
inline constexpr uint16_t MODE_GENERATED = MODE_PATTERN | MODE_PERIOD | MODE_THRESHOLD | MODE_TABLE;

struct ModeRecord {
    struct Threshold {
        int16_t length;  // bytes of a mask
        uint8_t grid;
        uint8_t row_step;
    };

    // Values spread evenly over the masks, in place of `values`.
    struct Spread {
        int16_t first;
        int16_t last;

        bool operator==(const Spread&) const = default;
    };

    struct Table {
        int16_t length;  // bytes of a mask
        int16_t plane_record;

        bool operator==(const Table&) const = default;
    };

    uint16_t flags;
    int32_t mask_count;            // 0: as many as a switching pass shares nozzles
    EngineVector<int16_t> values;  // one for each mask: a pattern's number, a threshold or the fixed byte
    Threshold threshold;
    std::optional<Spread> spread;
    Table table;
};

struct ThresholdGrid {
    uint8_t width;
    uint8_t height;
    EngineVector<uint8_t> thresholds;
};

// Ready-made masks: the first half of the rows, then their counterparts.
struct PlaneRecord {
    uint8_t row_bytes;
    int32_t row_count;
    EngineVector<uint8_t> rows;
    EngineVector<uint32_t> phases;  // raster indices at which the RowGridTable moves on to its next column
};

// An empty list of rotations or phases stands for a built-in one.
struct MaskSources {
    EngineVector<uint32_t> patterns;  // 64 bits each, the high half first
    EngineVector<uint32_t> period_pattern_1bit;
    EngineVector<uint32_t> period_pattern_2bit;
    EngineVector<uint8_t> rotations_1bit;  // dots
    EngineVector<uint8_t> rotations_2bit;
    EngineVector<ThresholdGrid> grids;
    EngineVector<PlaneRecord> plane_records;
    EngineVector<uint8_t> row_rotations;  // one set of pattern masks is made for each
    EngineVector<uint8_t> phases;
};

// `head_flags` tells which lists are there.
MaskSources ReadMaskSources(ResourceReader& in, uint16_t head_flags);
ModeRecord ReadModeRecord(ResourceReader& in);

}  // namespace kova::microweave
