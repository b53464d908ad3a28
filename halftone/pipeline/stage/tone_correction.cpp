/*
 * Rewrites the wanted curves of a job's inks from one of two sources. A calibration table sends an
 * ink's reference curve through a list of positions; without one, measured densities become a
 * weight for each dot size, and the curve is computed again from the ink's dot table. The
 * reference curves must be filled in beforehand and are not changed here. Absent data leaves the
 * wanted curves as they are and counts as success, while damaged data gives false, possibly after
 * some inks have been rewritten.
 */
#include "halftone/pipeline/stage/tone_correction.h"

#include <algorithm>
#include <optional>

#include "base/util/byte_reader.h"
#include "halftone/common/option_blocks.h"
#include "halftone/resources/hlc_table.h"
#include "halftone/resources/ink_resource.h"

namespace kova::halftone {
namespace {

constexpr DetailCode WRONG_BLOCK_TAG{5251, 0};
constexpr DetailCode WRONG_POINT_COUNT{5252, 0};
constexpr DetailCode WRONG_POINT_BITS{5253, 0};
constexpr DetailCode WRONG_CURVE_COUNT{5254, 0};
constexpr DetailCode BLOCK_TOO_SHORT{5255, 0};
constexpr DetailCode NO_DENSITIES{5351, 0};
constexpr DetailCode DENSITY_OUTSIDE_RECORD{6851, 0};
constexpr DetailCode TOO_MANY_DENSITIES{6857, 0};

// Calibration curves: for each ink, the level that is to be printed in place of each level.
class ToneCurveBlock {
public:
    static constexpr uint32_t POINT_BITS = 12;
    // Brings a 12-bit point to the 16-bit positions of CurveEval: point 4080 times 16 is 65280,
    // which is level 255 with no fraction.
    static constexpr int32_t POSITIONS_PER_POINT_STEP = 1 << (16 - POINT_BITS);
    static constexpr uint32_t CURVE_BYTES = HALFTONE_LEVEL_COUNT * sizeof(int16_t);

    static std::optional<ToneCurveBlock> ParseToneCurveBlock(std::span<const uint8_t> bytes, EngineBuild build) {
        const ByteReader block(bytes, ByteOrder::Little);
        const uint32_t count = block.At(CURVE_COUNT_OFFSET).U32();
        if (block.At(TAG_OFFSET).U16() != TAG) return build.Fail(WRONG_BLOCK_TAG);
        if (block.At(POINT_COUNT_OFFSET).U32() != HALFTONE_LEVEL_COUNT) return build.Fail(WRONG_POINT_COUNT);
        if (block.At(POINT_BITS_OFFSET).U32() != POINT_BITS) return build.Fail(WRONG_POINT_BITS);
        // Twelve directory entries of 8 bytes fill the header exactly, from byte 32 to byte 128,
        // so with a larger count curve points would be read as entries. The limit also keeps the
        // size computed below small, at most 128 + 12 * 512 = 6272 bytes.
        if (count < 1 || count > MAX_CURVES) return build.Fail(WRONG_CURVE_COUNT);
        // This shows that there is room for the curves, but not that the directory points into it,
        // so LoadCalibrationCurves tests again at the offset it gets.
        if (!block.Has(HEADER_BYTES + count * CURVE_BYTES)) return build.Fail(BLOCK_TOO_SHORT);
        return ToneCurveBlock(block, count);
    }

    // A reader at the ink's first point.
    std::optional<ByteReader> FindToneCurve(int32_t ink_code) const {
        ByteReader directory = m_Block.At(DIRECTORY_OFFSET);
        for (uint32_t i = 0; i < m_CurveCount; ++i) {
            // The offset stands before the ink code and has to be read even if the ink does not
            // match. It counts from the start of the block, and the first entry of an ink wins.
            const uint32_t offset = directory.U32();
            if (directory.S32() == ink_code) return m_Block.At(offset);
        }
        return std::nullopt;
    }

private:
    static constexpr uint16_t TAG = 400;
    static constexpr uint32_t MAX_CURVES = 12;
    static constexpr uint32_t TAG_OFFSET = 8;
    static constexpr uint32_t POINT_COUNT_OFFSET = 16;
    static constexpr uint32_t POINT_BITS_OFFSET = 20;
    static constexpr uint32_t CURVE_COUNT_OFFSET = 24;
    static constexpr uint32_t DIRECTORY_OFFSET = 32;
    static constexpr uint32_t HEADER_BYTES = 128;

    ToneCurveBlock(ByteReader block, uint32_t curve_count) : m_Block(block), m_CurveCount(curve_count) {}

    ByteReader m_Block;
    uint32_t m_CurveCount;
};

bool LoadCalibrationCurves(std::span<const uint8_t> calib_table, const InkSetList& ink_set, EngineBuild build,
                           ToneCurveSet curves) {
    const auto block = ToneCurveBlock::ParseToneCurveBlock(calib_table, build);
    if (!block) return false;
    for (int32_t ink = 0; ink < ink_set.GetInkCount(); ++ink) {
        auto points = block->FindToneCurve(ink_set.GetInkCode(ink));
        // An ink without a curve of its own keeps its wanted volumes.
        if (!points) continue;
        if (!points->Has(ToneCurveBlock::CURVE_BYTES)) {
            build.Fail(BLOCK_TOO_SHORT);
            return false;
        }
        std::array<int32_t, HALFTONE_LEVEL_COUNT> positions{};
        // Points are signed; a negative one gives a position before the curve, where CurveEval
        // returns 0.
        for (int32_t& position : positions) position = points->S16() * ToneCurveBlock::POSITIONS_PER_POINT_STEP;
        CalibrateCurve(curves[ink].reference, positions, curves[ink].wanted);
    }
    return true;
}

// The measured values of a printer id.
using DensityRecord = std::span<const uint8_t>;

// The length in the header counts one byte before the values.
std::optional<DensityRecord> ParseDensityRecord(std::span<const uint8_t> printer_id, int32_t hlc_value_size,
                                                EngineBuild build) {
    // One-byte positions keep 255 for an empty place.
    constexpr int32_t MAX_NARROW_DENSITIES = 254;
    ByteReader record(printer_id, ByteOrder::Little);
    const uint8_t form = record.U8();
    if (form != PRINTER_ID_SHORT && form != PRINTER_ID_LONG) return std::nullopt;
    // A stated length of 5 means four values; 0 and 1 leave none and are refused.
    const int32_t count = (form == PRINTER_ID_SHORT ? record.U8() : record.U16()) - 1;
    if (count <= 0) return build.Fail(NO_DENSITIES);
    if (hlc_value_size == 1 && count > MAX_NARROW_DENSITIES) return build.Fail(TOO_MANY_DENSITIES);
    record.Skip(1);
    const auto densities = record.Take(count);
    return record.Ok() ? std::optional(densities) : std::nullopt;
}

// None when the entry names no position, or one behind the last density; the caller gives up in
// both cases. The mean is rounded down: 100, 101 and 101 give 100.
std::optional<int32_t> MeanDensity(const HlcEntry& entry, DensityRecord densities, EngineBuild build) {
    if (entry.count == 0) return std::nullopt;
    int32_t sum = 0;
    for (const int32_t position : std::span(entry.values).first(entry.count)) {
        if (position >= std::ssize(densities)) return build.Fail(DENSITY_OUTSIDE_RECORD);
        sum += densities[position];
    }
    return sum / entry.count;
}

uint32_t WeightOfDensity(const InkResource& ink_resource, int32_t ink_code, int32_t size, int32_t density) {
    constexpr int32_t LEAST_WEIGHT = 0x8000;
    constexpr int32_t GREATEST_WEIGHT = 0x17F00;
    const int32_t weight = ink_resource.InkResourceInterpolate(ink_code, size, density);
    // The test for -1 has to come before the limits, which would turn it into the least weight,
    // one half. The greatest is just under one and a half.
    return weight == -1 ? NEUTRAL_WEIGHT : std::clamp(weight, LEAST_WEIGHT, GREATEST_WEIGHT);
}

bool ApplyDensityWeights(const ToneCorrection& correction, const HlcBlock& block, const InkSetList& ink_set,
                         EngineBuild build, std::span<const DotSizeTable> tables, ToneCurveSet curves) {
    const auto densities = ParseDensityRecord(correction.printer_id, correction.hlc_table->HlcVersion(), build);
    if (!densities) return false;
    // A printer that has not been measured.
    if (std::ranges::all_of(*densities, [](uint8_t density) { return density == 0; })) return true;

    for (int32_t ink = 0; ink < ink_set.GetInkCount(); ++ink) {
        const int32_t ink_code = ink_set.GetInkCode(ink);
        DotWeights weights = NEUTRAL_WEIGHTS;
        for (int32_t size = 0; size < tables[ink].size_count; ++size) {
            const auto density = MeanDensity(block.HlcReadEntry(ink_code, size, ink_set), *densities, build);
            if (!density) return false;
            weights[size] = WeightOfDensity(*correction.ink_resource, ink_code, size, *density);
        }
        // Written once the ink's weights are complete, so a failure above leaves this ink alone,
        // though those before it are already changed.
        curves[ink].wanted = WeightedLevelCurve(tables[ink], weights);
    }
    return true;
}

}  // namespace

bool ApplyToneCorrection(const ToneCorrection& correction, const NqmHalftone& halftone, const InkSetList& ink_set,
                         EngineBuild build, std::span<const DotSizeTable> tables, ToneCurveSet curves) {
    // A damaged calibration table is an error and does not fall back on the densities.
    if (!correction.calib_table.empty()) return LoadCalibrationCurves(correction.calib_table, ink_set, build, curves);
    if (correction.printer_id.empty() || !correction.hlc_table || !correction.ink_resource) return true;
    const auto block = correction.hlc_table->HlcFindEntry(halftone.output_type, halftone.bit_per_color,
                                                          correction.micro_name, correction.ink_set_name);
    // A job for which the table has no block goes on uncorrected.
    return !block || ApplyDensityWeights(correction, *block, ink_set, build, tables, curves);
}

}  // namespace kova::halftone
