#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "halftone/common/value_block.h"
#include "halftone/kernels/separation_kernel.h"
#include "halftone/pipeline/colour/lut/colour_lut.h"
#include "halftone/pipeline/colour/lut/direct_ink_table.h"
#include "tests/halftone/kernels/reference_separation.h"

namespace kova::halftone {
namespace {

using test::ReferenceJob;
using test::ReferenceOptions;
using test::ReferenceRole;
using test::ReferenceRows;

// More than two strips of steps.
constexpr int WIDTH = 560;
constexpr uint8_t UNWRITTEN = 0xA5;

class Dice {
public:
    uint32_t Word() { return m_Engine(); }
    int Below(int limit) { return static_cast<int>(Word() % limit); }
    bool OneIn(int cases) { return Below(cases) == 0; }

    template <typename T>
    T Pick(std::initializer_list<T> choices) {
        return choices.begin()[Below(static_cast<int>(choices.size()))];
    }

private:
    std::mt19937 m_Engine;
};

// Nodes without any order, since a smooth grid would hide a wrong offset. A stretch at the start is nearly empty, so
// that dark RGB and light CMYK colours meet inks of 0.
std::vector<uint32_t> ScrambledNodes(int channels) {
    const size_t nodes = channels == 3 ? 64 * 64 * 64 : 32 * 32 * 32 * 32;
    std::vector<uint32_t> words(4 * nodes + 1024);
    for (uint32_t i = 0; i < words.size(); ++i) {
        const uint32_t mixed = (i ^ i >> 7) * 0x9E3779B1;
        words[i] = (mixed ^ mixed >> 15) * 0x85EBCA6B;
        if (i > 2048 && i < nodes / 4) words[i] &= 0x01030103;
    }
    return words;
}

// One call of a kernel with random settings, on rows that end with their last pixel.
class RandomCall {
public:
    RandomCall(const ReferenceOptions& options, ReferenceRole role, int inks, std::span<const uint32_t> nodes,
               Dice& dice)
        : m_Dice(dice), m_Job{options, role, inks, dice.Below(inks + 1) - 1, dice.OneIn(2)} {
        ChooseGeometry();
        MakeLines();
        MakeTables(nodes);
        MakeExtraInk();
        m_Args.seed = dice.Word();
    }

    testing::AssertionResult AgreesWithReference(SeparationKernel kernel) const {
        const LinePair& lines = m_Args.lines;
        const auto output = [&](int x) { return IsHalf() ? x / 2 : x * lines.geometry.scale; };
        const InkPlaneBuffer::Layout layout{.planes = m_Job.inks,
                                            .width = output(lines.end) + 1,
                                            .has_attributes = lines.geometry.attr_step != 0,
                                            .blank_clear_ink = m_Job.blank_clear_ink};
        std::vector<uint8_t> memory(InkPlaneBuffer::BandMemorySize(layout), UNWRITTEN);
        InkPlaneBuffer buffer(layout, memory);
        buffer.SetHalfScaleOption(m_Job.gamma_average);

        ReferenceRows expected = RowsOf(buffer);
        SeparateSlowly(m_Job, m_Args, expected);
        kernel(m_Args, buffer);

        const InkPlaneRange range = buffer.GetInkPlaneRange();
        if (range.first != output(lines.first) || range.first + range.count != output(lines.end)) {
            return testing::AssertionFailure() << "wrong range";
        }
        const ReferenceRows actual = RowsOf(buffer);
        if (actual == expected) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "plane " << std::ranges::mismatch(actual, expected).in1 - actual.begin()
                                           << " differs at scale " << lines.geometry.scale;
    }

private:
    bool IsHalf() const { return m_Job.role == ReferenceRole::HalfScale; }
    int Channels() const { return m_Job.options.channels; }

    static ReferenceRows RowsOf(const InkPlaneBuffer& buffer) {
        ReferenceRows rows(buffer.GetInkPlaneCount() + 1);
        for (int plane = 0; plane < std::ssize(rows); ++plane) {
            for (const int row : {0, 1}) {
                const bool is_ink = plane < buffer.GetInkPlaneCount();
                const uint8_t* data = is_ink ? buffer.GetInkPlane8(plane, row) : buffer.GetAttributePlane(row);
                if (data) rows[plane][row].assign(data, data + buffer.GetPaddedWidth());
            }
        }
        return rows;
    }

    void ChooseGeometry() {
        LinePair& lines = m_Args.lines;
        const bool has_attributes = m_Job.role == ReferenceRole::DirectInk || !m_Dice.OneIn(3);
        const int scale =
            m_Job.role == ReferenceRole::OneRow ? m_Dice.Pick({2, 4, 8}) : m_Dice.Pick({1, 1, 1, 2, 4, 8});
        lines.geometry = {.pixel_step = m_Dice.Pick({1, 3, 4}),
                          .sample_bytes = m_Dice.Pick({1, 2}),
                          .attr_step = has_attributes ? m_Dice.Pick({1, 4}) : 0,
                          .scale = IsHalf() ? HALF_SCALE : scale};
        const int unit = IsHalf() ? 2 : 1;
        lines.first = m_Dice.Below(8) * unit;
        lines.end = (IsHalf() ? WIDTH : WIDTH / scale + 8) - m_Dice.Below(2) * unit;
    }

    // Plain noise would never be similar. So a colour holds for a while and then moves by about one of the kernels'
    // limits, or jumps to an end of the range; single pixels stray from it in the same way.
    void Wander(std::array<int, 4>& colour) {
        if (m_Dice.OneIn(6)) return colour.fill(m_Dice.Pick({0, 0, 255, m_Dice.Below(256)}));
        int& channel = colour[m_Dice.Below(Channels())];
        const int step = m_Dice.Pick({1, 1, 4, 8, 9, 20, 21, 25, 26, 90});
        channel = std::clamp(channel + m_Dice.Pick({-step, step}), 0, 255);
    }

    void MakeLines() {
        const LineGeometry& geometry = m_Args.lines.geometry;
        const int last = m_Args.lines.end - 1;
        const int pixel_bytes = geometry.pixel_step * geometry.sample_bytes;
        m_Samples.assign(2 * Channels(), std::vector<uint8_t>(last * pixel_bytes + geometry.sample_bytes, 0x77));
        m_Attributes.fill(std::vector<uint8_t>(last * geometry.attr_step + 1, 0xFF));

        std::array<int, 4> colour{};
        uint8_t attribute = 0;
        const auto any_attribute = [&] { return m_Dice.Pick<uint8_t>({0, 0, 1, 1, 2, 3, 4, 5, 0x10, 0x11, 0xE8}); };
        for (int x = 0; x <= last; ++x) {
            if (m_Dice.OneIn(3)) Wander(colour);
            if (m_Dice.OneIn(12)) attribute = any_attribute();
            for (const int line : {0, 1}) {
                auto pixel = colour;
                if (m_Dice.OneIn(6)) Wander(pixel);
                for (int k = 0; k < Channels(); ++k) {
                    m_Samples[line * Channels() + k][x * pixel_bytes + geometry.sample_bytes - 1] = pixel[k];
                }
                m_Attributes[line][x * geometry.attr_step] = m_Dice.OneIn(16) ? any_attribute() : attribute;
            }
        }
        for (const auto& row : m_Samples) m_Rows.push_back(row.data());
        m_Args.lines.rows = m_Rows;
        m_Args.lines.attr_rows = {m_Attributes[0].data(), m_Attributes[1].data()};
    }

    void MakeTables(std::span<const uint32_t> nodes) {
        static const std::array CURVES{CurveOf({250, 100}), CurveOf({100, 80})};
        const LutKind kind = Channels() == 3 ? LutKind::Rgb : LutKind::Cmyk;
        for (const int group : {0, 1}) {
            m_Luts[group].nodes = nodes.subspan(group * 1001);
            m_Luts[group].gamma = CURVES[group];
            for (int32_t& level : m_Luts[group].threshold) level = m_Dice.Pick({0, 1, 100, 128, 255, 256, -1});
            m_Args.luts[group] = &m_Luts[group];
        }
        // Group 1 has none: its pixels must take group 0's.
        m_Luts[0].coordinates = BuildDenseCoordinates(GetGridNodeLevels(GetConversionGridSize(kind), kind));
        m_DirectInks.nodes = nodes.subspan(77);
        m_Args.direct_inks = &m_DirectInks;
    }

    static GammaTables CurveOf(DoubleGammaPair pair) { return {BuildForwardGamma(pair), BuildInverseGamma(pair)}; }

    void MakeExtraInk() {
        constexpr int MAX_LIMIT = 0xFF000;
        ExtraInk& extra = m_ExtraInk;
        extra.type = static_cast<ExtraInk::Type>(m_Dice.Below(3));
        extra.flags = m_Dice.Below(4);
        extra.extra_plane = m_Dice.Below(m_Job.inks);
        for (int plane = 0; plane < m_Job.inks; ++plane) {
            const bool counts = plane != extra.extra_plane;
            extra.reduction_rate[plane] = counts ? m_Dice.Pick({0, 300, 1000, 0x8000}) : 0;
            extra.reduction_w_min[plane] = counts ? m_Dice.Pick({MAX_LIMIT / 16, MAX_LIMIT}) * 256 : 0;
        }
        extra.w_max = m_Dice.Pick({MAX_LIMIT / 2, MAX_LIMIT}) * 256;
        extra.w_min = m_Dice.Pick({0, MAX_LIMIT / 20}) * 256;
        extra.rate = m_Dice.Pick({0, 1, 1, 2, 16});
        extra.upper_clamp = std::min<int64_t>(int64_t{extra.w_max} * extra.rate, ExtraInk::MAX_AMOUNT);
        extra.lower_clamp = std::min<int64_t>(int64_t{extra.w_min} * extra.rate, ExtraInk::MAX_AMOUNT);
        extra.ratio_range = m_Dice.Pick({0, 100, 255});
        for (int32_t& ratio : m_Ratios) ratio = m_Dice.OneIn(10) ? 65535 : m_Dice.Below(4097);
        extra.colour_ratios = std::span(m_Ratios).first(256);
        extra.extra_ratios = std::span(m_Ratios).last(256);
        m_Args.extra_ink = &extra;
    }

    Dice& m_Dice;
    ReferenceJob m_Job;
    SeparationArgs m_Args{};
    std::vector<std::vector<uint8_t>> m_Samples;
    std::array<std::vector<uint8_t>, 2> m_Attributes;
    std::vector<const uint8_t*> m_Rows;
    std::array<GridLut, 2> m_Luts;
    DirectInkTable m_DirectInks;
    ExtraInk m_ExtraInk;
    std::array<int32_t, 512> m_Ratios;
};

struct SetCase {
    const char* name;
    KernelSet kernels;
    ReferenceOptions options;
    std::vector<int> more_ink_counts;  // besides 4 to 12
};

class SeparationKernels : public testing::TestWithParam<SetCase> {};

TEST_P(SeparationKernels, WriteExactlyWhatTheSlowReferenceWrites) {
    const SetCase& set = GetParam();
    const std::vector<uint32_t> nodes = ScrambledNodes(set.options.channels);
    Dice dice;
    const auto check = [&](SeparationKernel kernel, ReferenceRole role, int inks) {
        for (int round = 0; round < 8; ++round) {
            ASSERT_TRUE(RandomCall(set.options, role, inks, nodes, dice).AgreesWithReference(kernel))
                << inks << " inks, role " << static_cast<int>(role) << ", round " << round;
        }
    };

    for (const KernelTableRow& row : set.kernels.plain) {
        check(row.single_line, ReferenceRole::OneRow, row.ink_count);
        check(row.two_line, ReferenceRole::TwoRow, row.ink_count);
        if (set.options.blank || set.options.extra_ink) {
            EXPECT_EQ(row.half_scale, &NoSeparation);
        } else {
            check(row.half_scale, ReferenceRole::HalfScale, row.ink_count);
        }
    }
    for (const KernelTableRow& row : set.kernels.direct_ink) {
        check(row.two_line, ReferenceRole::DirectInk, row.ink_count);
        EXPECT_EQ(row.single_line, row.two_line);
    }
}

TEST_P(SeparationKernels, AreOfferedForExactlyTheirInkCounts) {
    const SetCase& set = GetParam();
    for (int inks = 0; inks <= 17; ++inks) {
        const bool offered = (inks >= 4 && inks <= 12) || std::ranges::count(set.more_ink_counts, inks) != 0;
        EXPECT_EQ(FindKernelEntry(set.kernels.plain, inks, 1).has_value(), offered) << inks;
        EXPECT_EQ(FindKernelEntry(set.kernels.direct_ink, inks, 1).has_value(), offered && !set.options.extra_ink)
            << inks;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EverySet, SeparationKernels,
    testing::Values(
        SetCase{"RgbBasic", RGB_BASIC_KERNELS, {.channels = 3}, {1, 16}},
        SetCase{"RgbThreshold", RGB_THRESHOLD_KERNELS, {.channels = 3, .threshold = true}},
        SetCase{"RgbExtraInk", {RGB_EXTRA_INK_KERNELS}, {.channels = 3, .extra_ink = true}, {1}},
        SetCase{"CmykBasic", CMYK_BASIC_KERNELS, {.channels = 4}, {16}},
        SetCase{"CmykThreshold", CMYK_THRESHOLD_KERNELS, {.channels = 4, .threshold = true}},
        SetCase{"CmykBlank", CMYK_BLANK_KERNELS, {.channels = 4, .blank = true}},
        SetCase{"CmykThresholdBlank", CMYK_THRESHOLD_BLANK_KERNELS, {.channels = 4, .threshold = true, .blank = true}}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace kova::halftone
