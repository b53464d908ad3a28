// A slow evaluation of ICC profiles in double precision, straight from their bytes and by the rules of the file format.
// It shares no code with the colour management module and trusts the profile.
#pragma once

#include <map>
#include <span>
#include <string>

#include "samples/icc_profile_builder.h"

namespace kova::test {

class ReferenceProfile {
public:
    explicit ReferenceProfile(samples::IccBytes bytes);

    // Device values run from 0 to 1 and XYZ has its white at Y = 1. Tables are those of the perceptual intent.
    samples::UnitColour ToXyz(const samples::UnitColour& device) const;
    samples::UnitColour FromXyz(const samples::UnitColour& xyz) const;

    // The input table alone, as a device link uses it.
    samples::UnitColour Link(const samples::UnitColour& device) const { return RunTable(m_Tags.at("A2B0"), device); }

    samples::UnitColour MediaWhite() const;

private:
    std::string Text(size_t offset) const;
    double Unit(size_t offset, size_t index, int bytes) const;
    double Fixed(size_t offset, size_t index) const;
    double Table(size_t offset, size_t entries, int bytes, double x) const;
    double Curve(size_t tag, double x) const;
    double InverseCurve(size_t tag, double y) const;
    samples::UnitColour Clut(size_t offset, std::span<const int> points, int outputs, int bytes,
                             const samples::UnitColour& in) const;
    samples::UnitColour CurveSet(size_t offset, samples::UnitColour values) const;
    samples::UnitColour RunLegacyTable(size_t tag, samples::UnitColour values) const;
    samples::UnitColour RunTable(size_t tag, samples::UnitColour values) const;
    double ConnectionScale(size_t tag) const;
    double Colorant(size_t row, size_t column) const;

    samples::IccBytes m_Bytes;
    std::map<std::string, size_t> m_Tags;
    bool m_Lab;
};

// L* from 0 to 100, a* and b* around 0.
samples::UnitColour ReferenceLab(const samples::UnitColour& xyz);
samples::UnitColour ReferenceXyz(const samples::UnitColour& lab);

}  // namespace kova::test
