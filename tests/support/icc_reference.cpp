/*
 * Evaluates an ICC profile one colour at a time, reading numbers from the stored bytes on demand.
 * The constructor indexes the tag directory and notes whether the connection space is Lab; nothing
 * changes after that, so calls may come in any order. ToXyz and FromXyz choose by the tags
 * present: a lookup table first, then a gray curve, then three colorants with their curves.
 * RunTable chains the curve, matrix and grid steps over a list of values whose length changes at
 * the grid.
 */
#include "tests/support/icc_reference.h"

#include <algorithm>
#include <cmath>

#include "base/util/byte_order.h"

namespace kova::test {

using samples::UnitColour;

namespace {

const UnitColour WHITE = {0.9642, 1, 0.8249};
// At t = KNEE cubed both branches of the Lab function give 6/29 (the straight one as 2/29 + 4/29),
// so there is no jump. ReferenceXyz tests the root instead, hence KNEE uncubed.
constexpr double KNEE = 6.0 / 29;

double Clamp(double value) {
    return std::clamp(value, 0.0, 1.0);
}

std::string ChannelTag(size_t channel, const char* suffix) {
    return "rgb"[channel] + std::string(suffix);
}

}  // namespace

UnitColour ReferenceLab(const UnitColour& xyz) {
    const auto f = [&](size_t i) {
        const double t = xyz[i] / WHITE[i];
        return t > KNEE * KNEE * KNEE ? std::cbrt(t) : t / (3 * KNEE * KNEE) + 4.0 / 29;
    };
    return {116 * f(1) - 16, 500 * (f(0) - f(1)), 200 * (f(1) - f(2))};
}

UnitColour ReferenceXyz(const UnitColour& lab) {
    const double fy = (lab[0] + 16) / 116;
    UnitColour xyz = {fy + lab[1] / 500, fy, fy - lab[2] / 200};
    for (size_t i = 0; i < 3; ++i)
        xyz[i] = WHITE[i] * (xyz[i] > KNEE ? std::pow(xyz[i], 3) : 3 * KNEE * KNEE * (xyz[i] - 4.0 / 29));
    return xyz;
}

// Text reads m_Bytes, so m_Bytes has to stay declared ahead of m_Lab in the class.
ReferenceProfile::ReferenceProfile(samples::IccBytes bytes) : m_Bytes(std::move(bytes)), m_Lab(Text(20) == "Lab ") {
    // The directory is a count at byte 128, then 12-byte entries of signature, offset and size. Of
    // two equal signatures the first wins.
    for (size_t i = 0; i < LoadBig<uint32_t>(&m_Bytes[128]); ++i)
        m_Tags.emplace(Text(132 + 12 * i), LoadBig<uint32_t>(&m_Bytes[136 + 12 * i]));
}

std::string ReferenceProfile::Text(size_t offset) const {
    return {m_Bytes.begin() + offset, m_Bytes.begin() + offset + 4};
}

double ReferenceProfile::Unit(size_t offset, size_t index, int bytes) const {
    return bytes == 1 ? m_Bytes[offset + index] / 255.0 : LoadBig<uint16_t>(&m_Bytes[offset + 2 * index]) / 65535.0;
}

double ReferenceProfile::Fixed(size_t offset, size_t index) const {
    return LoadBig<int32_t>(&m_Bytes[offset + 4 * index]) / 65536.0;
}

double ReferenceProfile::Table(size_t offset, size_t entries, int bytes, double x) const {
    const double position = Clamp(x) * (entries - 1);
    // The cap lets x = 1 interpolate: with 5 entries the position is 4, the cell 3 and the
    // fraction 1, which yields entry 4. At least two entries are needed.
    const size_t cell = std::min(static_cast<size_t>(position), entries - 2);
    return std::lerp(Unit(offset, cell, bytes), Unit(offset, cell + 1, bytes), position - cell);
}

double ReferenceProfile::Curve(size_t tag, double x) const {
    x = Clamp(x);
    if (Text(tag) == "curv") {
        const uint32_t entries = LoadBig<uint32_t>(&m_Bytes[tag + 8]);
        if (entries > 1) return Table(tag + 12, entries, 2, x);
        return entries == 0 ? x : std::pow(x, LoadBig<uint16_t>(&m_Bytes[tag + 12]) / 256.0);
    }
    const auto p = [&](size_t index) { return Fixed(tag + 12, index); };
    // The floor at 0 keeps pow from returning NaN for a negative base, and makes types 1 and 2
    // flat where the line is negative.
    const auto power = [&] { return std::pow(std::max(p(1) * x + p(2), 0.0), p(0)); };
    switch (m_Bytes[tag + 9]) {
        case 0: return std::pow(x, p(0));
        case 1: return power();
        case 2: return power() + p(3);
        case 3: return x >= p(4) ? power() : p(3) * x;
        default: return x >= p(4) ? power() + p(5) : p(3) * x + p(6);
    }
}

// Bisects, so the curve must not fall. Twenty halvings bring the interval under 1e-6; a y outside
// the curve's range ends at 0 or just below 1.
double ReferenceProfile::InverseCurve(size_t tag, double y) const {
    double low = 0, high = 1;
    while (high - low > 1e-6) (Curve(tag, (low + high) / 2) < y ? low : high) = (low + high) / 2;
    return low;
}

UnitColour ReferenceProfile::Clut(size_t offset, std::span<const int> points, int outputs, int bytes,
                                  const UnitColour& in) const {
    UnitColour out(outputs);
    // Bit n of corner picks the lower or upper grid point on axis n, so 3 channels blend 8 nodes
    // and 4 blend 16.
    for (unsigned corner = 0; corner < 1u << points.size(); ++corner) {
        size_t node = 0;
        double weight = 1;
        for (size_t axis = 0; axis < points.size(); ++axis) {
            const double position = Clamp(in[axis]) * (points[axis] - 1);
            // With 9 points and an input of 0.3 the position is 2.4, and indexes 2 and 3 weigh 0.6
            // and 0.4. The cap keeps the upper index inside the grid at an input of 1.
            const int index = std::min(static_cast<int>(position), points[axis] - 2) + (corner >> axis & 1);
            node = node * points[axis] + index;
            weight *= 1 - std::abs(position - index);
        }
        for (int i = 0; i < outputs; ++i) out[i] += weight * Unit(offset, node * outputs + i, bytes);
    }
    return out;
}

UnitColour ReferenceProfile::CurveSet(size_t offset, UnitColour values) const {
    for (double& value : values) {
        value = Curve(offset, value);
        const size_t parameters[] = {1, 3, 4, 5, 7};
        // Curves follow one another on 4-byte boundaries. A sampled curve of 3 entries takes 12 +
        // 2 * 4 = 20 bytes; a parametric one of type 3 has 5 numbers and takes 32.
        offset += 12 + (Text(offset) == "curv" ? (LoadBig<uint32_t>(&m_Bytes[offset + 8]) + 1) / 2
                                               : parameters[m_Bytes[offset + 9]]) *
                           4;
    }
    return values;
}

UnitColour ReferenceProfile::RunLegacyTable(size_t tag, UnitColour values) const {
    const int bytes = Text(tag) == "mft1" ? 1 : 2;
    size_t offset = tag + (bytes == 1 ? 48 : 52);
    const auto run_tables = [&](size_t count_offset) {
        const size_t entries = bytes == 1 ? 256 : LoadBig<uint16_t>(&m_Bytes[tag + count_offset]);
        for (double& value : values)
            value = Table(std::exchange(offset, offset + entries * bytes), entries, bytes, value);
    };
    run_tables(48);
    const std::vector<int> points(values.size(), m_Bytes[tag + 10]);
    values = Clut(offset, points, m_Bytes[tag + 9], bytes, values);
    // Clut has replaced values by the output channels, while points still has one element per
    // input: 9 points, 3 inputs, 3 outputs and 2 bytes give 729 * 3 * 2 = 4374 bytes.
    offset += std::lround(std::pow(points[0], points.size())) * values.size() * bytes;
    run_tables(50);
    return values;
}

UnitColour ReferenceProfile::RunTable(size_t tag, UnitColour values) const {
    if (Text(tag).starts_with("mft")) return RunLegacyTable(tag, values);
    enum { B_CURVES, MATRIX, M_CURVES, CLUT, A_CURVES };
    for (int step = B_CURVES; step <= A_CURVES; ++step) {
        // Tables from the connection space run from B to A, those towards it from A to B.
        const int element = Text(tag) == "mBA " ? step : A_CURVES - step;
        const size_t offset = tag + LoadBig<uint32_t>(&m_Bytes[tag + 12 + 4 * element]);
        if (offset == tag) continue;
        if (element == CLUT) {
            const std::vector<int> points(&m_Bytes[offset], &m_Bytes[offset + values.size()]);
            values = Clut(offset + 20, points, m_Bytes[tag + 9], m_Bytes[offset + 16], values);
        } else if (element == MATRIX) {
            // Each row needs the original inputs, so they are copied before values is overwritten.
            const UnitColour in = values;
            for (size_t i = 0; i < 3; ++i)
                values[i] = Fixed(offset, 3 * i) * in[0] + Fixed(offset, 3 * i + 1) * in[1] +
                            Fixed(offset, 3 * i + 2) * in[2] + Fixed(offset, 9 + i);
        } else {
            values = CurveSet(offset, values);
        }
    }
    return values;
}

// What the table's full scale is worth, for XYZ or as a share of the Lab range.
double ReferenceProfile::ConnectionScale(size_t tag) const {
    // XYZ stores 1.0 as 32768. An mft2 table stores L* = 100 as 65280, so its full scale is worth
    // about 1.0039 of the range.
    return !m_Lab ? 65535.0 / 32768 : Text(tag) == "mft2" ? 65535.0 / 65280 : 1;
}

double ReferenceProfile::Colorant(size_t row, size_t column) const {
    // The remainders let FromXyz ask for row + 2 or column + 2 and wrap round. The 8 bytes skipped
    // are the type signature and a reserved field.
    return Fixed(m_Tags.at(ChannelTag(column % 3, "XYZ")) + 8, row % 3);
}

UnitColour ReferenceProfile::ToXyz(const UnitColour& device) const {
    if (m_Tags.contains("A2B0")) {
        UnitColour colour = Link(device);
        for (double& value : colour) value *= ConnectionScale(m_Tags.at("A2B0"));
        return m_Lab ? ReferenceXyz({100 * colour[0], 255 * colour[1] - 128, 255 * colour[2] - 128}) : colour;
    }
    if (m_Tags.contains("kTRC")) {
        const double gray = Curve(m_Tags.at("kTRC"), device[0]);
        return m_Lab ? ReferenceXyz({100 * gray, 0, 0}) : UnitColour{gray * WHITE[0], gray, gray * WHITE[2]};
    }
    UnitColour xyz(3);
    for (size_t column = 0; column < 3; ++column) {
        const double linear = Curve(m_Tags.at(ChannelTag(column, "TRC")), device[column]);
        for (size_t row = 0; row < 3; ++row) xyz[row] += Colorant(row, column) * linear;
    }
    return xyz;
}

UnitColour ReferenceProfile::FromXyz(const UnitColour& xyz) const {
    const UnitColour lab = ReferenceLab(xyz);
    if (m_Tags.contains("B2A0")) {
        UnitColour colour = m_Lab ? UnitColour{lab[0] / 100, (lab[1] + 128) / 255, (lab[2] + 128) / 255} : xyz;
        for (double& value : colour) value /= ConnectionScale(m_Tags.at("B2A0"));
        return RunTable(m_Tags.at("B2A0"), colour);
    }
    if (m_Tags.contains("kTRC")) return {InverseCurve(m_Tags.at("kTRC"), m_Lab ? lab[0] / 100 : xyz[1])};

    // Cramer's rule.
    UnitColour device;
    for (size_t column = 0; column < 3; ++column) {
        double replaced = 0, determinant = 0;
        for (size_t row = 0; row < 3; ++row) {
            // Cyclic indices give the cofactor with its sign included, so no alternating minus is
            // needed. replaced is the determinant with this column exchanged for xyz, and the
            // quotient is the channel's linear value.
            const double minor = Colorant(row + 1, column + 1) * Colorant(row + 2, column + 2) -
                                 Colorant(row + 1, column + 2) * Colorant(row + 2, column + 1);
            replaced += xyz[row] * minor;
            determinant += Colorant(row, column) * minor;
        }
        device.push_back(InverseCurve(m_Tags.at(ChannelTag(column, "TRC")), replaced / determinant));
    }
    return device;
}

UnitColour ReferenceProfile::MediaWhite() const {
    if (!m_Tags.contains("wtpt")) return WHITE;
    const size_t numbers = m_Tags.at("wtpt") + 8;
    return {Fixed(numbers, 0), Fixed(numbers, 1), Fixed(numbers, 2)};
}

}  // namespace kova::test
