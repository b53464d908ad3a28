/*
 * Builds RGB, gray and CMYK printer profiles from a few constants and a small model of inks on
 * paper. The RGB profiles store primaries and a curve, while the printer profile samples the model
 * into tables, with Print for the way from inks to colour and Separate for the way back. Both
 * directions share the same matrices, floor and encoding, so a change to one usually needs its
 * counterpart in the other. The functions return builders, and nothing is laid out as a profile
 * until Build is called.
 */
#include "samples/icc_profiles.h"

#include <algorithm>
#include <cmath>

#include "cmm/icc/maths/matrix3.h"

namespace kova::samples {
namespace {

using cmm::Matrix3;
using cmm::Vec3;

constexpr Matrix3 STANDARD_PRIMARIES = {
    {{0.43607, 0.38515, 0.14298}, {0.22249, 0.71690, 0.06061}, {0.01392, 0.09708, 0.71391}}};
constexpr Matrix3 WIDE_PRIMARIES = {
    {{0.60974, 0.20528, 0.14918}, {0.31111, 0.62567, 0.06322}, {0.01947, 0.06087, 0.74457}}};

// How much of the red, green and blue light each of C, M and Y absorbs, and how much of all of it black does.
constexpr Matrix3 ABSORPTION = {{{0.80, 0.07, 0.03}, {0.15, 0.70, 0.05}, {0.03, 0.17, 0.70}}};
constexpr double BLACK_ABSORPTION = 0.9;
constexpr double UNDER_COLOUR_REMOVAL = 0.25;
// ICC encodes XYZ in 16 bits with 1.0 at 32768, so full scale is just below 2.
constexpr double XYZ_FULL_SCALE = 65535.0 / 32768;

IccProfileBuilder MatrixProfile(int major_version, const Matrix3& primaries, const IccBytes& curve) {
    IccProfileBuilder profile("mntr", "RGB ", "XYZ ", major_version);
    for (size_t channel = 0; channel < 3; ++channel) {
        const std::string letter(1, "rgb"[channel]);
        // Takes a column of the matrix, the XYZ of one primary.
        profile.Set(letter + "XYZ", XyzTag(primaries[0][channel], primaries[1][channel], primaries[2][channel]));
        profile.Set(letter + "TRC", curve);
    }
    return profile;
}

// Models the printer in linear red, green and blue light. Print turns inks into light and then
// into connection space values; Separate undoes those steps in reverse order and chooses the
// amount of black. Separate is only roughly the inverse, because it clamps light and limits inks.
class Printer {
public:
    // The floor is the share of light that the darkest print still reflects: a lightness of 15
    // gives (31 / 116) cubed, about 0.019. Encode multiplies by the Lab scale and Decode divides
    // by it, which keeps both table directions consistent.
    explicit Printer(const PrinterModel& model)
        : m_Model(model),
          m_Floor(cmm::LabFInverse((model.black_lightness + 16) / 116)),
          m_LabScale(model.major_version == 2 ? cmm::ToVersion2Scale(1.0) : 1) {}

    UnitColour Print(const UnitColour& inks) const {
        Vec3 light = cmm::MultiplyMatrix3Vec(ABSORPTION, {inks[0], inks[1], inks[2]});
        // Each row of ABSORPTION adds up to 0.9, so at least a tenth of the light passes C, M and
        // Y, and another tenth passes full black. The base of the power therefore stays positive
        // for inks from 0 to 1. Without ink, the value is exactly 1.
        for (double& value : light)
            value =
                m_Floor + (1 - m_Floor) * std::pow((1 - value) * (1 - BLACK_ABSORPTION * inks[3]), m_Model.dot_gain);
        return Encode(cmm::MultiplyMatrix3Vec(STANDARD_PRIMARIES, light));
    }

    UnitColour Separate(const UnitColour& colour) const {
        Vec3 light = cmm::MultiplyMatrix3Vec(m_FromXyz, Decode(colour));
        // Takes off the floor and undoes the dot gain. Many table nodes lie outside what the
        // printer can show, and without the clamp a negative base would make the power NaN.
        for (double& value : light)
            value = std::pow(std::clamp((value - m_Floor) / (1 - m_Floor), 0.0, 1.0), 1 / m_Model.dot_gain);
        const double darkness = 1 - std::ranges::max(light);
        // Black depends on the brightest channel and starts softly, with a square. For a start at
        // 0.3, a darkness of 0.65 gives (0.35 / 0.7) squared, or 0.25. The start must be below 1.
        const double black = std::pow(std::max(darkness - m_Model.black_start, 0.0) / (1 - m_Model.black_start), 2);
        // Divides out the light that black takes and leaves what C, M and Y have to absorb. The
        // divisor is at least 0.1, as black is at most 1.
        for (double& value : light) value = 1 - value / (1 - BLACK_ABSORPTION * black);
        Vec3 inks = cmm::MultiplyMatrix3Vec(m_FromAbsorbed, light);
        // The limit falls from 1 without black to 0.75 at full black. Inks can still be negative
        // here; WriteUnit clamps them when the table is written.
        for (double& ink : inks) ink = std::min(ink, 1 - UNDER_COLOUR_REMOVAL * black * black);
        return {inks[0], inks[1], inks[2], black};
    }

private:
    bool UsesXyz() const { return m_Model.connection_space == "XYZ "; }

    UnitColour Encode(const Vec3& xyz) const {
        if (UsesXyz()) return {xyz[0] / XYZ_FULL_SCALE, xyz[1] / XYZ_FULL_SCALE, xyz[2] / XYZ_FULL_SCALE};
        const auto [l, a, b] = cmm::XyzToLabD50(xyz);
        return {l / 100 * m_LabScale, a / 255 * m_LabScale, b / 255 * m_LabScale};
    }

    Vec3 Decode(const UnitColour& colour) const {
        if (UsesXyz()) return {colour[0] * XYZ_FULL_SCALE, colour[1] * XYZ_FULL_SCALE, colour[2] * XYZ_FULL_SCALE};
        return cmm::LabToXyzD50({colour[0] / m_LabScale, colour[1] / m_LabScale, colour[2] / m_LabScale});
    }

    PrinterModel m_Model;
    double m_Floor;
    double m_LabScale;
    // Both inverses are made once for each printer, as Separate runs for every node, 35937 times
    // with 33 points on each axis.
    Matrix3 m_FromXyz = cmm::CofactorInverse(STANDARD_PRIMARIES);
    Matrix3 m_FromAbsorbed = cmm::CofactorInverse(ABSORPTION);
};

// Surrounds the colour table with empty "curv" tags, which are identities. The M curves and the
// matrix stay empty, so their offsets are zero.
MultiLutContent BetweenIdentities(const ClutContent& clut, size_t a_channels, size_t b_channels) {
    return {.inputs = static_cast<int>(clut.points.size()),
            .outputs = clut.outputs,
            .a_curves = std::vector(a_channels, CurveEntriesTag({})),
            .clut = clut,
            .b_curves = std::vector(b_channels, CurveEntriesTag({}))};
}

}  // namespace

IccProfileBuilder StandardRgbProfile() {
    // Type 3 takes the exponent, slope, shift, linear slope and threshold in this order: above
    // 0.04045 the power applies, below it the straight line.
    return MatrixProfile(4, STANDARD_PRIMARIES,
                         CurveFormulaTag(3, {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045}));
}

IccProfileBuilder WideRgbProfile() {
    // 0x0240 is 576 / 256 = 2.25 in 8.8 bits.
    return MatrixProfile(2, WIDE_PRIMARIES, CurveEntriesTag({0x0240}));
}

IccProfileBuilder GrayProfile(std::string_view connection_space) {
    return IccProfileBuilder("mntr", "GRAY", connection_space, 4).Set("kTRC", CurveEntriesTag({0x0200}));
}

IccProfileBuilder PrinterProfile(const PrinterModel& model) {
    const Printer printer(model);
    // The lambdas refer to the local printer. That works because the tag functions below sample
    // them before this function returns.
    const ClutContent input = {std::vector(4, model.input_points), 3,
                               [&](const UnitColour& inks) { return printer.Print(inks); }};
    const ClutContent output = {std::vector(3, model.output_points), 4,
                                [&](const UnitColour& colour) { return printer.Separate(colour); }};

    IccProfileBuilder profile("prtr", "CMYK", model.connection_space, model.major_version);
    const bool legacy = model.major_version == 2;
    // The A curves always belong to the ink side and the B curves to the connection space. That is
    // why both directions have 4 and 3 curves, though inputs and outputs swap.
    const IccBytes to_colour = legacy ? Lut16Tag({input}) : LutAToBTag(BetweenIdentities(input, 4, 3));
    const IccBytes to_inks = legacy ? Lut16Tag({output}) : LutBToATag(BetweenIdentities(output, 4, 3));
    for (const char* intent : {"0", "1"})
        profile.Set(std::string("A2B") + intent, to_colour).Set(std::string("B2A") + intent, to_inks);
    return profile.Set("wtpt", XyzTag(0.87, 0.90, 0.70));
}

UnitColour SmoothInkCorrection(const UnitColour& inks) {
    UnitColour corrected;
    for (size_t i = 0; i < inks.size(); ++i) {
        const double neighbour = inks[(i + 1) % inks.size()];
        // The factor ink x (1 - ink) is zero at both ends, so blank and solid ink stay unchanged.
        // At 0.5, a neighbour of 0 raises the ink to 0.5625 and a neighbour of 1 lowers it to
        // 0.4625. The last ink has the first as its neighbour.
        corrected.push_back(inks[i] + inks[i] * (1 - inks[i]) * (0.25 - 0.4 * neighbour));
    }
    return corrected;
}

}  // namespace kova::samples
