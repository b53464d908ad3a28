/*
 * Turns the tables of a colour set into one LevelTable at the depth of the request, plus a gray
 * axis where the job wants one. PrepareResourceGrid keeps a fixed order: read and check the grid,
 * read the gray axis, compare the dimensions, adjust an RGB table, and apply the duty factor last.
 * A step that fails ends the whole preparation with none. BuildGammaTables stands apart and makes
 * the curves between ink values and amounts from the same colour set.
 */
#include "halftone/pipeline/colour/lut/resource_grid.h"

#include <algorithm>

#include "halftone/pipeline/colour/tone/colour_adjust.h"

namespace kova::halftone {
namespace {

constexpr DetailCode GRID_CHANNEL_COUNT{6351, 0};
constexpr DetailCode GRID_CHANNEL_KIND{6352, 0};
constexpr DetailCode GRID_DIMENSION{6353, 0};
constexpr DetailCode GRID_SIZE{6354, 0};
constexpr DetailCode GRID_GAMMA{6355, 0};
constexpr DetailCode MONO_INK_COUNT{6356, 0};
constexpr DetailCode MONO_INK_CODE{6357, 0};
constexpr DetailCode MONO_KIND{6358, 0};
constexpr DetailCode MONO_SIZE{6359, 0};
constexpr DetailCode GRAY_AXIS_CHANNEL_COUNT{6360, 0};
constexpr DetailCode GRAY_AXIS_CHANNEL_KIND{6361, 0};
constexpr DetailCode GRAY_AXIS_KIND{6362, 0};
constexpr DetailCode GRAY_AXIS_SIZE{6363, 0};
constexpr DetailCode GRAY_AXIS_VALUES{6364, 0};
constexpr DetailCode GRAY_AXIS_GAMMA{6365, 0};
constexpr DetailCode DIMENSION_MISMATCH{6366, 720003};
constexpr DetailCode DOUBLE_GAMMA_AT_0{6367, 720001};
constexpr DetailCode DOUBLE_GAMMA_AT_255{6368, 720002};

constexpr int32_t MISSING = -1;
constexpr int32_t MAX_GRID_NODES = 32;
constexpr int32_t MAX_GRAY_AXIS_ROWS = 64;
constexpr int32_t RAMP_KIND = 1;
constexpr int32_t BYTE_VALUE_MASK = 0x00FF;
constexpr int32_t AMOUNT_VALUE_MASK = 0xFF00;
// The one intent type that prints grays from the grid even when the colour set has a gray axis.
constexpr int32_t INTENT_TYPE_WITHOUT_GRAY_AXIS = 4;

ChannelMask MaskOf(const GridRequest& request) {
    return GridChannelMask(request.clear_option, request.ink_set.FindLutOrderIndex(INK_CLEAR));
}

// With a widening table the value is an index, so it must lie in 0 to 255; the result is capped at
// 65280 (255 << 8) and so fits the 16-bit cast. Without a table the value passes unchanged.
uint16_t ValueAtDepth(int32_t value, const GridRequest& request) {
    return static_cast<uint16_t>(request.widening ? std::min((*request.widening)[value], FULL_INK_AMOUNT) : value);
}

// A table of zeros on the levels of `source`.
LevelTable EmptyTable(const InkTable& source, int dimension, int32_t gamma, const GridRequest& request) {
    LevelTable table{.depth = request.depth,
                     .dimension = dimension,
                     .ink_count = request.ink_set.GetLutOrderCount(),
                     .gamma = gamma};
    // Wide levels are taken as they stand; narrow ones are multiplied up to the scale of the
    // requested depth, so that they compare with the colours looked up later.
    const uint32_t unit = source.levels.IsWide() ? 1 : LevelUnit(request.depth);
    for (int32_t i = 0; i < source.LevelCount(); ++i) table.levels.push_back(source.levels[i] * unit);

    // One value per ink for each combination of levels: three axes of 17 levels with 4 inks take 4
    // * 17 * 17 * 17 = 19652 values. The resize fills them with 0.
    size_t values = table.ink_count;
    for (int axis = 0; axis < dimension; ++axis) values *= table.levels.size();
    table.values.resize(values);
    return table;
}

bool HasLutOrder(const InkTable& source, const InkSetList& ink_set) {
    // Length and order must both agree, because a channel's position in the source is used
    // directly as the ink's index in the LUT order.
    return std::ranges::equal(source.channel_kinds, ink_set.lut_order.Codes());
}

std::optional<int32_t> ReadGridGamma(const ColourSet& colour_set, EngineBuild build) {
    // A missing gamma gives none without a detail code; any other unusable gamma leaves
    // GRID_GAMMA.
    if (colour_set.gamma == MISSING) return std::nullopt;
    if (!IsInputGamma(colour_set.gamma)) return build.Fail(GRID_GAMMA);
    return colour_set.gamma;
}

std::optional<LevelTable> ReadColourGrid(const ColourSet& colour_set, const GridRequest& request) {
    const EngineBuild build = request.build;
    const auto& clut = colour_set.clut;
    if (!clut || clut->ChannelCount() != request.ink_set.GetLutOrderCount()) return build.Fail(GRID_CHANNEL_COUNT);
    if (!HasLutOrder(*clut, request.ink_set)) return build.Fail(GRID_CHANNEL_KIND);
    // Either dimension passes here. Whether it suits the requested kind is decided in
    // PrepareResourceGrid, with a detail code of its own.
    if (clut->dimension != RGB_CHANNELS && clut->dimension != CMYK_CHANNELS) return build.Fail(GRID_DIMENSION);
    if (clut->LevelCount() > MAX_GRID_NODES) return build.Fail(GRID_SIZE);
    const auto gamma = ReadGridGamma(colour_set, build);
    if (!gamma) return std::nullopt;

    LevelTable grid = EmptyTable(*clut, clut->dimension, *gamma, request);
    const ChannelMask mask = MaskOf(request);
    for (int32_t node = 0, nodes = static_cast<int32_t>(grid.RowCount()); node < nodes; ++node) {
        for (int ink = 0; ink < grid.ink_count; ++ink) {
            grid.Row(node)[ink] = ValueAtDepth(clut->Value(node, ink, mask), request);
        }
    }
    return grid;
}

// The ramp goes on the diagonal of an otherwise empty grid: monochrome hosts send gray pixels.
std::optional<LevelTable> ReadMonochromeGrid(const ColourSet& colour_set, const GridRequest& request) {
    const EngineBuild build = request.build;
    const auto& mlut = colour_set.mlut;
    if (request.ink_set.GetLutOrderCount() != 1) return build.Fail(MONO_INK_COUNT);
    if (request.ink_set.GetLutOrderCode(0) != INK_BLACK) return build.Fail(MONO_INK_CODE);
    if (!mlut || mlut->kind != RAMP_KIND || mlut->slots < 1) return build.Fail(MONO_KIND);
    if (mlut->LevelCount() > MAX_GRID_NODES) return build.Fail(MONO_SIZE);
    const auto gamma = ReadGridGamma(colour_set, build);
    if (!gamma) return std::nullopt;

    LevelTable grid = EmptyTable(*mlut, RGB_CHANNELS, *gamma, request);
    for (int32_t row = 0; row < mlut->LevelCount(); ++row) {
        // A node index can serve as an index into values only because the ink count was checked to
        // be 1. Nodes off the diagonal keep the 0 from EmptyTable.
        grid.values[DiagonalNode(row, grid.LevelCount())] = ValueAtDepth(mlut->Value(row, 0), request);
    }
    return grid;
}

// A gray axis has a single input, so it cannot follow channel strengths that pull red, green and
// blue apart; any such strength sends grays through the grid instead. Saturation does not matter
// here, since it stretches distances between channels and a gray has none.
bool WantsGrayAxis(const GridRequest& request) {
    const NqmColorAdj& adjust = request.color_adj;
    const bool tinted = adjust.r_strength != 0 || adjust.g_strength != 0 || adjust.b_strength != 0;
    return !request.halftone.IsMonochrome() && request.halftone.intent_type != INTENT_TYPE_WITHOUT_GRAY_AXIS && !tinted;
}

std::optional<LevelTable> ReadGrayAxis(const ColourSet& colour_set, const GridRequest& request) {
    const EngineBuild build = request.build;
    // The caller must have made sure that the colour set has a gray axis.
    const GrayAxisTable& egry = *colour_set.egry;
    if (egry.ChannelCount() != request.ink_set.GetLutOrderCount()) return build.Fail(GRAY_AXIS_CHANNEL_COUNT);
    if (!HasLutOrder(egry, request.ink_set)) return build.Fail(GRAY_AXIS_CHANNEL_KIND);
    if (egry.kind != RAMP_KIND) return build.Fail(GRAY_AXIS_KIND);
    if (egry.LevelCount() > MAX_GRAY_AXIS_ROWS) return build.Fail(GRAY_AXIS_SIZE);
    const bool known_mask =
        egry.value_mask == BYTE_VALUE_MASK || (build.is_cpr && egry.value_mask == AMOUNT_VALUE_MASK);
    if (!known_mask) return build.Fail(GRAY_AXIS_VALUES);

    LevelTable axis = EmptyTable(egry, 1, egry.gamma, request);
    // The limit follows the variant of the colour set, not the depth of the request. For a Bytes
    // set it also keeps the value inside the 256 entries of a widening table.
    const int32_t max_value = colour_set.variant == LutVariant::Bytes ? 0xFF : 0xFFFF;
    for (int32_t row = 0; row < egry.LevelCount(); ++row) {
        std::array<int32_t, MAX_INKS> values{};
        if (!colour_set.ColourSetEgryRow(row, MaskOf(request), values, build)) return std::nullopt;
        for (int ink = 0; ink < axis.ink_count; ++ink) {
            if (values[ink] < 0 || values[ink] > max_value) return build.Fail(GRAY_AXIS_VALUES);
            axis.Row(row)[ink] = ValueAtDepth(values[ink], request);
        }
    }
    // Tested after the rows, so an axis with both a bad value and a bad gamma reports the value.
    if (!IsInputGamma(egry.gamma)) return build.Fail(GRAY_AXIS_GAMMA);
    return axis;
}

void ScaleValues(LevelTable& table, int32_t duty_factor) {
    for (uint16_t& value : table.values) {
        // The cap comes before the cast, so a product beyond the top of the scale becomes full ink
        // instead of wrapping to a light value.
        value = static_cast<uint16_t>(std::min(ApplyDutyFactor(value, duty_factor), TopValue(table.depth)));
    }
}

bool ApplyDuty(ResourceGrid& resource, const GridRequest& request) {
    const auto factor = GetDutyFactor(request.duty);
    if (!factor) return false;
    // A neutral factor ends here, before the ink set is looked at, so a direct ink set is refused
    // only when there is something to scale.
    if (*factor == DUTY_FACTOR_ONE) return true;

    // The values of a CMYK grid stay untouched; the factor is only handed on for the later
    // resampling. With a direct ink set the request fails.
    if (request.kind == LutKind::Cmyk) {
        resource.input_duty_factor = *factor;
        return !request.ink_set.IsDirect();
    }
    ScaleValues(resource.grid, *factor);
    if (resource.gray_axis) ScaleValues(*resource.gray_axis, *factor);
    return true;
}

}  // namespace

std::optional<ResourceGrid> PrepareResourceGrid(const ColourSet& colour_set, const GridRequest& request) {
    const bool monochrome = request.halftone.IsMonochrome();
    auto grid = monochrome ? ReadMonochromeGrid(colour_set, request) : ReadColourGrid(colour_set, request);
    if (!grid) return std::nullopt;

    ResourceGrid resource{.grid = std::move(*grid)};
    if (SparesPaper(request.clear_option)) resource.spared_plane = request.ink_set.FindLutOrderIndex(INK_CLEAR);
    // A colour set without a gray axis is fine, but one that is wanted and does not fit the job
    // fails the whole request.
    if (colour_set.egry && WantsGrayAxis(request)) {
        resource.gray_axis = ReadGrayAxis(colour_set, request);
        if (!resource.gray_axis) return std::nullopt;
    }
    // Must come before the adjustment, which walks the grid as three axes of red, green and blue.
    if (resource.grid.dimension != GridDimension(request.kind)) return request.build.Fail(DIMENSION_MISMATCH);

    if (request.kind == LutKind::Cmyk) {
        // The axis was read and checked all the same, so a faulty one fails a CMYK request too,
        // although its contents are dropped here.
        resource.gray_axis.reset();
    } else if (!AdjustColourLut(resource.grid, resource.gray_axis, request.color_adj, monochrome, request.build)) {
        return std::nullopt;
    }
    // Comes after the adjustment, so the factor scales the values that the nodes finally hold.
    if (!ApplyDuty(resource, request)) return std::nullopt;
    return resource;
}

std::optional<GammaTables> BuildGammaTables(const ColourSet& colour_set, const NqmHalftone& halftone,
                                            EngineBuild build) {
    const DoubleGammaPair pair = colour_set.DoubleGammaOf(halftone.IsMonochrome());
    // A missing first value has its own code; any other invalid pair gets the second. The builders
    // below rely on a valid pair.
    if (pair.at_0 == MISSING) return build.Fail(DOUBLE_GAMMA_AT_0);
    if (!pair.IsValid()) return build.Fail(DOUBLE_GAMMA_AT_255);
    return GammaTables{BuildForwardGamma(pair), BuildInverseGamma(pair)};
}

}  // namespace kova::halftone
