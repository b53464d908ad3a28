#include "microweave/tavi/resource/mask_sources.h"

namespace kova::microweave {
namespace {

// Bits of the head flags.
constexpr uint16_t HAS_PATTERNS = 1u << 0;
constexpr uint16_t HAS_PERIOD_PATTERN_1BIT = 1u << 1;
constexpr uint16_t HAS_PERIOD_PATTERN_2BIT = 1u << 2;
constexpr uint16_t HAS_ROTATIONS_1BIT = 1u << 3;
constexpr uint16_t HAS_ROTATIONS_2BIT = 1u << 4;
constexpr uint16_t HAS_ROW_ROTATIONS = 1u << 5;
constexpr uint16_t HAS_PHASES = 1u << 6;
constexpr uint16_t HAS_GRIDS = 1u << 8;
constexpr uint16_t HAS_PLANE_RECORDS = 1u << 9;
constexpr uint16_t USES_BUILT_IN_LISTS = 1u << 15;

// Bits of a plane record's flags. Nothing reads the two bytes that a row may have.
constexpr uint32_t PLANE_HAS_FIRST_BYTES = 1u << 0;
constexpr uint32_t PLANE_HAS_SECOND_BYTES = 1u << 1;
constexpr uint32_t PLANE_HAS_PHASES = 1u << 2;

constexpr TaviErrorCode NO_MEMORY = ERR_NO_MEMORY_MASK_SOURCES;

ThresholdGrid ReadGrid(ResourceReader& in) {
    ThresholdGrid grid{.width = in.U8(), .height = in.U8()};
    grid.thresholds = in.List<uint8_t>(grid.width * grid.height, NO_MEMORY);
    return grid;
}

PlaneRecord ReadPlaneRecord(ResourceReader& in) {
    const uint32_t flags = in.Since(4) ? in.U32() : 0;
    PlaneRecord record{.row_bytes = in.U8(), .row_count = static_cast<int32_t>(in.Count())};
    record.rows = in.List<uint8_t>(record.row_bytes * record.row_count, NO_MEMORY);
    for (const uint32_t bit : {PLANE_HAS_FIRST_BYTES, PLANE_HAS_SECOND_BYTES})
        if (flags & bit) in.Skip(static_cast<uint64_t>(record.row_count));
    if (flags & PLANE_HAS_PHASES) record.phases = in.List<uint32_t>(in.U8(), NO_MEMORY);
    return record;
}

}  // namespace

MaskSources ReadMaskSources(ResourceReader& in, uint16_t head_flags) {
    if (head_flags & USES_BUILT_IN_LISTS) head_flags &= ~(HAS_ROTATIONS_1BIT | HAS_ROTATIONS_2BIT | HAS_PHASES);
    const auto count = [&](uint16_t bit) { return head_flags & bit ? in.Count() : 0; };
    const int64_t patterns = count(HAS_PATTERNS);
    const int64_t period_pattern_1bit = count(HAS_PERIOD_PATTERN_1BIT);
    const int64_t period_pattern_2bit = count(HAS_PERIOD_PATTERN_2BIT);
    const int64_t rotations_1bit = count(HAS_ROTATIONS_1BIT);
    const int64_t rotations_2bit = count(HAS_ROTATIONS_2BIT);
    const int64_t grids = count(HAS_GRIDS);
    const int64_t plane_records = count(HAS_PLANE_RECORDS);
    const int64_t row_rotations = count(HAS_ROW_ROTATIONS);
    const int64_t phases = count(HAS_PHASES);

    MaskSources sources;
    sources.patterns = in.List<uint32_t>(patterns, NO_MEMORY);
    sources.period_pattern_1bit = in.List<uint32_t>(period_pattern_1bit, NO_MEMORY);
    sources.period_pattern_2bit = in.List<uint32_t>(period_pattern_2bit, NO_MEMORY);
    sources.rotations_1bit = in.List<uint8_t>(rotations_1bit, NO_MEMORY);
    sources.rotations_2bit = in.List<uint8_t>(rotations_2bit, NO_MEMORY);
    sources.grids = in.Records(grids, NO_MEMORY, [&] { return ReadGrid(in); });
    sources.plane_records = in.Records(plane_records, NO_MEMORY, [&] { return ReadPlaneRecord(in); });
    sources.row_rotations = in.List<uint8_t>(row_rotations, NO_MEMORY);
    sources.phases = in.List<uint8_t>(phases, NO_MEMORY);
    return sources;
}

ModeRecord ReadModeRecord(ResourceReader& in) {
    ModeRecord mode{.flags = in.U16(), .mask_count = static_cast<int32_t>(in.Count())};
    if (!(mode.flags & (MODE_PERIOD | MODE_TABLE | MODE_SPREAD)))
        mode.values = in.List<int16_t>(mode.mask_count, ERR_NO_MEMORY_MODE_RECORDS);
    if (mode.flags & MODE_THRESHOLD) mode.threshold = {in.S16(), in.U8(), in.U8()};
    if (mode.flags & MODE_SPREAD) {
        in.Skip(sizeof(int16_t));
        mode.spread = {in.S16(), in.S16()};
    }
    if (mode.flags & MODE_TABLE) mode.table = {in.S16(), in.Since(7) ? in.S16() : int16_t{in.U8()}};
    return mode;
}

}  // namespace kova::microweave
