#include "cmm/transform/black/black_point.h"

#include <cmath>

#include "base/util/arithmetic.h"
#include "cmm/transform/chain/pipeline_graph.h"
#include "cmm/transform/sampling/grid_sampler.h"

namespace kova::cmm {
namespace {

using enum RenderingIntent;

// L* / 100, (a* + 128) / 255, (b* + 128) / 255.
using UnitLab = Vec3;

constexpr double NEUTRAL = 128.0 / 255;
constexpr UnitLab BLACK = {0, NEUTRAL, NEUTRAL};
constexpr double MAX_LIGHTNESS = 100;
constexpr double LIGHTEST_BLACK = 0.5;
constexpr Signature BLACK_POINTS_TAG = "ebbp";

constexpr int32_t ROUND_TRIP_POINTS = 17;
constexpr int32_t RAMP_STEPS = 255;
constexpr double MAX_RAMP_CHROMA = 50.0 / 255;
// A ramp counts as straight when, above its darkest fifth, it stays this close to its input.
constexpr double STRAIGHT_RAMP_START = 0.2;
constexpr double STRAIGHT_RAMP_TOLERANCE = 4;
constexpr size_t MIN_FIT_POINTS = 4;
constexpr double FLAT_PARABOLA = 1e-10;

// From Lab through the device and back. None for a profile that cannot make the trip.
std::optional<CmmGrid> BuildRoundTripLut(IccProfile& profile, RenderingIntent out, RenderingIntent back) {
    const ProfileClass profile_class = ProfileClassCode(profile);
    if (profile_class == ProfileClass::DeviceLink || profile_class == ProfileClass::Abstract) return std::nullopt;
    if (ChannelCountOfSpaceCode(ProfileConnectionSpace(profile)) != 3) return std::nullopt;

    CmmOperationList operations;
    try {
        const CmmProfileEntry first = {&profile, out};
        const std::array lists = {BuildElementList({first, first, Direction::Output}),
                                  BuildElementList({first, {&profile, back}, Direction::Input})};
        operations = FlattenPipelineGraphs(BuildPipelineGraphs(lists));
    } catch (const CmmException& failure) {
        if (failure.Code() == CmmError::OutOfMemory) throw;
        return std::nullopt;
    }
    GridRequest request = UniformRequest(operations, ROUND_TRIP_POINTS);
    request.evaluation = {.lab_source = true, .to_connection_space = true, .lab_destination = true};
    return SampleOperationGrid(request, operations);
}

UnitLab EvaluateRoundTrip(const CmmGrid& grid, LabEncoding encoding, UnitLab colour) {
    const bool version_2 = encoding == LabEncoding::Version2;
    for (double& value : colour) value *= version_2 ? ToVersion2Scale(1.0) : 1;
    UnitLab result = BLACK;
    InterpolateGridDouble(grid, colour, result);
    for (double& value : result) value *= version_2 ? FromVersion2Scale(1.0) : 1;
    return result;
}

// The colour that the perceptual table prints for black, as the intent measures it.
UnitLab PrintedBlack(IccProfile& profile, RenderingIntent intent) {
    const std::optional<CmmGrid> grid = BuildRoundTripLut(profile, Perceptual, intent);
    return grid ? EvaluateRoundTrip(*grid, ProfileLabEncoding(profile), BLACK) : BLACK;
}

// One channel of the first or the last node, as a fraction; 0 when there is none.
double CornerValue(std::span<const uint16_t> clut, size_t outputs, int32_t bytes_per_entry, bool last, size_t channel) {
    if (channel >= outputs || clut.size() < outputs) return 0;
    return clut[(last ? clut.size() - outputs : 0) + channel] /
           static_cast<double>(bytes_per_entry == 1 ? UINT8_MAX : UINT16_MAX);
}

double CornerValue(const TagData& data, bool last, size_t channel) {
    if (const auto* lut = std::get_if<LutTag>(&data))
        return CornerValue(lut->clut, lut->outputs, lut->bytes_per_entry, last, channel);
    const auto* lut = std::get_if<MultiLutTag>(&data);
    if (!lut || !lut->a_to_b || !lut->clut) return 0;
    return CornerValue(lut->clut->entries, lut->outputs, lut->clut->bytes_per_entry, last, channel);
}

UnitLab BlackPointFromLutCorner(IccProfile& profile, RenderingIntent intent) {
    const SpaceCode device = ProfileDataSpace(profile);
    const SpaceCode connection = ProfileConnectionSpace(profile);
    const bool cmyk = device == SpaceCode::Cmyk;
    if (!IsConnectionSpace(connection) || (!cmyk && device != SpaceCode::Rgb && device != SpaceCode::Gray))
        return BLACK;
    if (cmyk && !LoadTagBySignature(profile, LutTagForIntent(intent, Direction::Output))) return BLACK;
    const std::optional<IccTagObject> table = LoadTagBySignature(profile, LutTagForIntent(intent, Direction::Input));
    if (!table) return BLACK;

    if (connection == SpaceCode::Lab) return {CornerValue(table->data, cmyk, 0), NEUTRAL, NEUTRAL};
    const auto [l, a, b] = XyzToLabD50({0, CornerValue(table->data, cmyk, 1), 0});
    return {l / MAX_LIGHTNESS, a / UINT8_MAX, b / UINT8_MAX};
}

UnitLab ProfileBlackPoint(IccProfile& profile, RenderingIntent intent) {
    if (ProfileDataSpace(profile) == SpaceCode::Cmyk && intent == RelativeColorimetric)
        return PrintedBlack(profile, intent);
    return BlackPointFromLutCorner(profile, intent);
}

// The round trip's L* against the L* that went in, at about the chroma of `start`.
std::vector<RampPoint> SampleLightnessRamp(const CmmGrid& round_trip, LabEncoding encoding, UnitLab start) {
    for (double& chroma : std::span(start).last<2>())
        chroma = std::clamp(chroma, NEUTRAL - MAX_RAMP_CHROMA, NEUTRAL + MAX_RAMP_CHROMA);
    std::vector<RampPoint> ramp;
    for (int32_t step = 0; step <= RAMP_STEPS; ++step) {
        start[0] = step / double{RAMP_STEPS};
        ramp.push_back({start[0] * MAX_LIGHTNESS, EvaluateRoundTrip(round_trip, encoding, start)[0] * MAX_LIGHTNESS});
    }
    for (size_t i = RAMP_STEPS - 1; i > 0; --i) ramp[i].response = std::min(ramp[i].response, ramp[i + 1].response);
    return ramp;
}

bool IsStraight(std::span<const RampPoint> ramp) {
    const double from = ramp.front().response + STRAIGHT_RAMP_START * (ramp.back().response - ramp.front().response);
    return std::ranges::all_of(ramp, [from](RampPoint point) {
        return point.lightness <= from || std::abs(point.lightness - point.response) < STRAIGHT_RAMP_TOLERANCE;
    });
}

// The points whose share of the ramp's whole rise lies in [low, high), with that share as their response.
std::vector<RampPoint> DarkSection(std::span<const RampPoint> ramp, double low, double high) {
    std::vector<RampPoint> section;
    for (const RampPoint point : ramp) {
        const double share = (point.response - ramp.front().response) / (ramp.back().response - ramp.front().response);
        if (share >= low && share < high) section.push_back({point.lightness, share});
    }
    return section;
}

UnitLab DetectBlackPointByRamp(IccProfile& profile, RenderingIntent intent) {
    const bool colorimetric = intent == RelativeColorimetric;
    const UnitLab start = colorimetric ? ProfileBlackPoint(profile, intent) : BLACK;
    const std::optional<CmmGrid> round_trip = BuildRoundTripLut(profile, intent, RelativeColorimetric);
    if (!round_trip) return start;

    const std::vector<RampPoint> ramp = SampleLightnessRamp(*round_trip, ProfileLabEncoding(profile), start);
    if (ramp.back().response <= ramp.front().response) return {0, start[1], start[2]};
    if (colorimetric && IsStraight(ramp)) return start;
    const double root = FitQuadraticRoot(colorimetric ? DarkSection(ramp, 0.1, 0.5) : DarkSection(ramp, 0.03, 0.25));
    return {root / MAX_LIGHTNESS, start[1], start[2]};
}

bool SuitsRampDetection(IccProfile& profile, RenderingIntent intent) {
    const SpaceCode device = ProfileDataSpace(profile);
    if (device != SpaceCode::Rgb && device != SpaceCode::Gray && device != SpaceCode::Cmyk) return false;
    const std::optional<IccTagObject> table = LoadTagBySignature(profile, LutTagForIntent(intent, Direction::Output));
    return table && (std::holds_alternative<LutTag>(table->data) || std::holds_alternative<MultiLutTag>(table->data));
}

BlackPointRecord ToRecord(double unit_lightness, const Vec3& xyz) {
    const auto fixed = [](double value) { return SaturatingCast(value * FIXED16_ONE); };
    return {fixed(unit_lightness), fixed(xyz[0]), fixed(xyz[1]), fixed(xyz[2])};
}

BlackPointRecord ToRecord(const UnitLab& black) {
    return ToRecord(black[0], LabToXyzD50(black));
}

BlackPointRecord StoredBlackPoint(const std::array<XyzNumber, 4>& points, RenderingIntent intent) {
    constexpr std::array<size_t, 4> PLACE_OF_INTENT = {0, 1, 3, 2};
    const auto [x, y, z] = points[PLACE_OF_INTENT[static_cast<size_t>(intent)]];
    const Vec3 xyz = {x.Value(), y.Value(), z.Value()};
    return ToRecord(XyzToLabD50(xyz)[0] / MAX_LIGHTNESS, xyz);
}

}  // namespace

BlackPointRecord SourceBlackPoint(IccProfile& profile, RenderingIntent intent) {
    if (const auto tag = LoadTagAs<BlackPointsTag>(profile, BLACK_POINTS_TAG))
        return StoredBlackPoint(tag->source, intent);
    if (intent == AbsoluteColorimetric) return ToRecord(BLACK);
    const bool cmyk_printer =
        ProfileClassCode(profile) == ProfileClass::Output && ProfileDataSpace(profile) == SpaceCode::Cmyk;
    const UnitLab black = cmyk_printer ? PrintedBlack(profile, intent) : BlackPointFromLutCorner(profile, intent);
    return ToRecord({std::min(black[0], LIGHTEST_BLACK), NEUTRAL, NEUTRAL});
}

BlackPointRecord DestinationBlackPoint(IccProfile& profile, RenderingIntent intent) {
    if (const auto tag = LoadTagAs<BlackPointsTag>(profile, BLACK_POINTS_TAG))
        return StoredBlackPoint(tag->destination, intent);
    if (intent == AbsoluteColorimetric) return ToRecord(BLACK);
    const UnitLab black = SuitsRampDetection(profile, intent) ? DetectBlackPointByRamp(profile, intent)
                                                              : ProfileBlackPoint(profile, intent);
    const double lightness = std::clamp(black[0], 0.0, LIGHTEST_BLACK);
    return ToRecord(lightness == black[0] ? black : UnitLab{lightness, NEUTRAL, NEUTRAL});
}

double FitQuadraticRoot(std::span<const RampPoint> points) {
    if (points.size() < MIN_FIT_POINTS) return 0;
    Matrix3 normal{};
    Vec3 moments{};
    for (const auto [x, v] : points) {
        const Vec3 powers = {1, x, x * x};
        for (size_t row = 0; row < 3; ++row) {
            moments[row] += powers[row] * v;
            for (size_t column = 0; column < 3; ++column) normal[row][column] += powers[row] * powers[column];
        }
    }
    const std::optional<Vec3> coefficients = SolveMatrix3(normal, moments);
    if (!coefficients) return 0;

    const auto [c0, c1, c2] = *coefficients;
    const double discriminant = c1 * c1 - 4 * c2 * c0;
    double root = 0;
    if (std::abs(c2) < FLAT_PARABOLA) {
        if (c1 != 0) root = -c0 / c1;
    } else if (discriminant > 0) {
        root = (std::sqrt(discriminant) - c1) / (2 * c2);
    }
    return std::clamp(root, 0.0, LIGHTEST_BLACK * MAX_LIGHTNESS);
}

}  // namespace kova::cmm
