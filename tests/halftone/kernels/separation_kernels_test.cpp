/*
 * Runs separation kernels on randomly built calls and compares whole buffers, byte for byte, with
 * the slow reference or with another kernel. A RandomCall owns the sample rows and most of the
 * tables that its SeparationArgs point to, while RunKernel gives the kernel a fresh buffer and
 * returns copies of the rows and the written range. The tests are repeated for each SetCase listed
 * at the end, and one of them checks which ink counts the kernel tables offer.
 */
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
// Zero would serve badly here, because it is a common ink value and a skipped pixel could pass for
// a written one.
constexpr uint8_t UNWRITTEN = 0xA5;

class Dice {
public:
    uint32_t Word() { return m_Engine(); }
    // The limit must be above 0, as it is the divisor.
    int Below(int limit) { return static_cast<int>(Word() % limit); }
    bool OneIn(int cases) { return Below(cases) == 0; }

    template <typename T>
    T Pick(std::initializer_list<T> choices) {
        // Listing a choice more than once raises its odds: {1, 1, 1, 2, 4, 8} gives 1 half of the
        // time.
        return choices.begin()[Below(static_cast<int>(choices.size()))];
    }

private:
    // Default construction uses a fixed seed, so a failing round comes back on the next run.
    // Adding or removing a draw changes every later call of the same test.
    std::mt19937 m_Engine;
};

// Nodes without any order, since a smooth grid would hide a wrong offset. A stretch at the start is nearly empty, so
// that dark RGB and light CMYK colours meet inks of 0.
std::vector<uint32_t> ScrambledNodes(int channels) {
    const size_t nodes = channels == 3 ? 64 * 64 * 64 : 32 * 32 * 32 * 32;
    // Four words per node are enough for 16 inks. The 1024 words at the end leave room for the
    // offsets 1001 and 77 at which MakeTables starts its spans.
    std::vector<uint32_t> words(4 * nodes + 1024);
    for (uint32_t i = 0; i < words.size(); ++i) {
        const uint32_t mixed = (i ^ i >> 7) * 0x9E3779B1;
        words[i] = (mixed ^ mixed >> 15) * 0x85EBCA6B;
        // Leaves two bytes of the word between 0 and 3 and the other two at 0 or 1.
        if (i > 2048 && i < nodes / 4) words[i] &= 0x01030103;
    }
    return words;
}

// Every row of every plane, the attribute planes last, and the written range.
struct KernelOutput {
    ReferenceRows rows;
    InkPlaneRange range;

    bool operator==(const KernelOutput& other) const {
        return rows == other.rows && range.first == other.range.first && range.count == other.range.count;
    }
};

// Copies the padded width, so that stray writes to the right of the last pixel are compared too. A
// plane without data stays an empty vector.
ReferenceRows RowsOf(const InkPlaneBuffer& buffer) {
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

struct BufferSettings {
    int inks;
    int output_width;
    bool has_attributes;
    int blank_clear_ink = -1;
    bool gamma_average = false;
};

// Runs a kernel into a fresh buffer whose bytes all start as UNWRITTEN. `before` sees the buffer first.
template <typename Before>
KernelOutput RunKernel(SeparationKernel kernel, const SeparationArgs& args, const BufferSettings& settings,
                       Before&& before) {
    const InkPlaneBuffer::Layout layout{.planes = settings.inks,
                                        .width = settings.output_width,
                                        .has_attributes = settings.has_attributes,
                                        .blank_clear_ink = settings.blank_clear_ink};
    std::vector<uint8_t> memory(InkPlaneBuffer::BandMemorySize(layout), UNWRITTEN);
    InkPlaneBuffer buffer(layout, memory);
    buffer.SetHalfScaleOption(settings.gamma_average);
    before(buffer);
    kernel(args, buffer);
    // The rows are copied out because the buffer's memory ends with this call.
    return {RowsOf(buffer), buffer.GetInkPlaneRange()};
}

KernelOutput RunKernel(SeparationKernel kernel, const SeparationArgs& args, const BufferSettings& settings) {
    return RunKernel(kernel, args, settings, [](const InkPlaneBuffer&) {});
}

// How a random call may be held to a narrower case.
struct CallShape {
    bool neutral = false;          // thresholds 0, no blank-clear ink, no direct-ink pixels, every extra ink kept
    bool identical_lines = false;  // line 1 is line 0
};

// One call of a kernel with random settings, on rows that end with their last pixel.
class RandomCall {
public:
    RandomCall(const ReferenceOptions& options, ReferenceRole role, int inks, std::span<const uint32_t> nodes,
               Dice& dice, CallShape shape = {})
        : m_Dice(dice), m_Shape(shape), m_Job{options, role, inks, dice.Below(inks + 1) - 1, dice.OneIn(2)} {
        if (shape.neutral) m_Job.blank_clear_ink = -1;
        // The geometry comes first, since the row lengths, the attribute layout and the output
        // width follow from it.
        ChooseGeometry();
        MakeLines();
        MakeTables(nodes);
        MakeExtraInk();
        m_Args.seed = dice.Word();
    }

    int Scale() const { return m_Args.lines.geometry.scale; }

    KernelOutput Output(SeparationKernel kernel) const { return RunKernel(kernel, m_Args, Settings()); }

    testing::AssertionResult AgreesWithReference(SeparationKernel kernel) const {
        const LinePair& lines = m_Args.lines;
        ReferenceRows expected;
        // The reference writes onto a copy of the untouched buffer. Bytes it leaves alone
        // therefore keep their starting value in the expected rows, and a kernel that writes there
        // fails the comparison.
        const KernelOutput actual = RunKernel(kernel, m_Args, Settings(), [&](const InkPlaneBuffer& buffer) {
            expected = RowsOf(buffer);
            SeparateSlowly(m_Job, m_Args, expected);
        });

        if (actual.range.first != OutputOf(lines.first) ||
            actual.range.first + actual.range.count != OutputOf(lines.end)) {
            return testing::AssertionFailure() << "wrong range";
        }
        // A difference is certain after this line, so mismatch finds a real plane. A plane number
        // equal to the ink count means the attribute rows.
        if (actual.rows == expected) return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "plane " << std::ranges::mismatch(actual.rows, expected).in1 - actual.rows.begin()
               << " differs at scale " << lines.geometry.scale;
    }

private:
    bool IsHalf() const { return m_Job.role == ReferenceRole::HalfScale; }
    int Channels() const { return m_Job.options.channels; }
    int OutputOf(int pixel) const { return IsHalf() ? pixel / 2 : pixel * m_Args.lines.geometry.scale; }

    // The width is one more than the end, because a two-row step writes a pair even when one pixel
    // is left. At scale 1 with first 0 and end 567, the last step fills positions 566 and 567.
    BufferSettings Settings() const {
        return {m_Job.inks, OutputOf(m_Args.lines.end) + 1, m_Args.lines.geometry.attr_step != 0, m_Job.blank_clear_ink,
                m_Job.gamma_average};
    }

    void ChooseGeometry() {
        LinePair& lines = m_Args.lines;
        // Direct-ink pixels are marked by an attribute bit, so that role needs attribute rows in
        // every call.
        const bool has_attributes = m_Job.role == ReferenceRole::DirectInk || !m_Dice.OneIn(3);
        // A one-row step fills two outputs from one input pixel, which takes an even scale. Calls
        // with identical lines go to the one-row kernels as well.
        const bool even = m_Job.role == ReferenceRole::OneRow || m_Shape.identical_lines;
        const int scale = even ? m_Dice.Pick({2, 4, 8}) : m_Dice.Pick({1, 1, 1, 2, 4, 8});
        lines.geometry = {.pixel_step = m_Dice.Pick({1, 3, 4}),
                          .sample_bytes = m_Dice.Pick({1, 2}),
                          .attr_step = has_attributes ? m_Dice.Pick({1, 4}) : 0,
                          .scale = IsHalf() ? HALF_SCALE : scale};
        // Half scale makes one output from two input pixels, so both ends of the line are kept
        // even.
        const int unit = IsHalf() ? 2 : 1;
        lines.first = m_Dice.Below(8) * unit;
        // The 8 makes up for a late start, so at least WIDTH outputs remain outside half scale: at
        // scale 8 with first 7 and end 77, 70 pixels give 560.
        lines.end = (IsHalf() ? WIDTH : WIDTH / scale + 8) - m_Dice.Below(2) * unit;
    }

    // Plain noise would never be similar. So a colour holds for a while and then moves by about one of the kernels'
    // limits, or jumps to an end of the range; single pixels stray from it in the same way.
    void Wander(std::array<int, 4>& colour) {
        if (m_Dice.OneIn(6)) return colour.fill(m_Dice.Pick({0, 0, 255, m_Dice.Below(256)}));
        int& channel = colour[m_Dice.Below(Channels())];
        // The pairs 8 and 9, 20 and 21, 25 and 26 fall on both sides of the reference's limits,
        // where a difference equal to the limit still counts as close.
        const int step = m_Dice.Pick({1, 1, 4, 8, 9, 20, 21, 25, 26, 90});
        channel = std::clamp(channel + m_Dice.Pick({-step, step}), 0, 255);
    }

    void MakeLines() {
        const LineGeometry& geometry = m_Args.lines.geometry;
        const int last = m_Args.lines.end - 1;
        const int pixel_bytes = geometry.pixel_step * geometry.sample_bytes;
        // Sized to end with the last sample, so a read past it leaves the allocation: last 566
        // with step 3 and two-byte samples gives 566 * 6 + 2 = 3398 bytes. The filler 0x77 shows
        // up as a wrong colour if the wrong byte is read.
        m_Samples.assign(2 * Channels(), std::vector<uint8_t>(last * pixel_bytes + geometry.sample_bytes, 0x77));
        // With attr_step 0 each row is a single byte that every pixel overwrites.
        m_Attributes.fill(std::vector<uint8_t>(last * geometry.attr_step + 1, 0xFF));

        std::array<int, 4> colour{};
        uint8_t attribute = 0;
        const auto any_attribute = [&] {
            const uint8_t any = m_Dice.Pick<uint8_t>({0, 0, 1, 1, 2, 3, 4, 5, 0x10, 0x11, 0xE8});
            return m_Shape.neutral ? static_cast<uint8_t>(any & ~ATTRIBUTE_DIRECT_INK) : any;
        };
        for (int x = 0; x <= last; ++x) {
            if (m_Dice.OneIn(3)) Wander(colour);
            if (m_Dice.OneIn(12)) attribute = any_attribute();
            for (const int line : {0, 1}) {
                // Strays start from a copy, so the colour that the two lines share is not
                // disturbed.
                auto pixel = colour;
                if (m_Dice.OneIn(6)) Wander(pixel);
                for (int k = 0; k < Channels(); ++k) {
                    // The value goes into the last byte of the sample, which is the byte that
                    // Fetch reads at either sample size.
                    m_Samples[line * Channels() + k][x * pixel_bytes + geometry.sample_bytes - 1] = pixel[k];
                }
                m_Attributes[line][x * geometry.attr_step] = m_Dice.OneIn(16) ? any_attribute() : attribute;
            }
        }
        const int line_1 = m_Shape.identical_lines ? 0 : 1;
        for (const int line : {0, line_1}) {
            for (int k = 0; k < Channels(); ++k) m_Rows.push_back(m_Samples[line * Channels() + k].data());
        }
        // Taken after the last push_back, since growth could move the array under the span.
        m_Args.lines.rows = m_Rows;
        m_Args.lines.attr_rows = {m_Attributes[0].data(), m_Attributes[line_1].data()};
    }

    void MakeTables(std::span<const uint32_t> nodes) {
        static const std::array CURVES{CurveOf({250, 100}), CurveOf({100, 80})};
        const LutKind kind = Channels() == 3 ? LutKind::Rgb : LutKind::Cmyk;
        for (const int group : {0, 1}) {
            // The two groups see the same words from different starts, so using the wrong group's
            // nodes changes the inks.
            m_Luts[group].nodes = nodes.subspan(group * 1001);
            m_Luts[group].gamma = CURVES[group];
            // With 0 no ink counts as light and the correction never acts. The value -1 tests the
            // unsigned comparison, where it is the highest threshold.
            for (int32_t& level : m_Luts[group].threshold)
                level = m_Shape.neutral ? 0 : m_Dice.Pick({0, 1, 100, 128, 255, 256, -1});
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
        extra.type = m_Shape.neutral ? ExtraInk::Type::All : static_cast<ExtraInk::Type>(m_Dice.Below(3));
        // Below(4) covers both flag bits in every combination.
        extra.flags = m_Shape.neutral ? 0 : m_Dice.Below(4);
        extra.extra_plane = m_Dice.Below(m_Job.inks);
        for (int plane = 0; plane < m_Job.inks; ++plane) {
            // The extra plane gets a rate and a cap of 0, so its own amount takes nothing from the
            // sum that reduces it.
            const bool counts = plane != extra.extra_plane;
            extra.reduction_rate[plane] = counts ? m_Dice.Pick({0, 300, 1000, 0x8000}) : 0;
            extra.reduction_w_min[plane] = counts ? m_Dice.Pick({MAX_LIMIT / 16, MAX_LIMIT}) * 256 : 0;
        }
        // Even the smaller w_max lies above the larger w_min, so their difference stays positive
        // and the upper clamp is not below the lower one.
        extra.w_max = m_Dice.Pick({MAX_LIMIT / 2, MAX_LIMIT}) * 256;
        extra.w_min = m_Dice.Pick({0, MAX_LIMIT / 20}) * 256;
        extra.rate = m_Dice.Pick({0, 1, 1, 2, 16});
        // Multiplies in 64 bits, because 0xFF000 * 256 * 16 is 4278190080 and does not fit an
        // int32_t.
        extra.upper_clamp = std::min<int64_t>(int64_t{extra.w_max} * extra.rate, ExtraInk::MAX_AMOUNT);
        extra.lower_clamp = std::min<int64_t>(int64_t{extra.w_min} * extra.rate, ExtraInk::MAX_AMOUNT);
        extra.ratio_range = m_Dice.Pick({0, 100, 255});
        // A ratio of 4096 leaves an amount unchanged, so most draws reduce it and 65535 raises it
        // almost sixteenfold.
        for (int32_t& ratio : m_Ratios) ratio = m_Dice.OneIn(10) ? 65535 : m_Dice.Below(4097);
        extra.colour_ratios = std::span(m_Ratios).first(256);
        extra.extra_ratios = std::span(m_Ratios).last(256);
        m_Args.extra_ink = &extra;
    }

    Dice& m_Dice;
    const CallShape m_Shape;
    ReferenceJob m_Job;
    // Points into the members below, so a copy of a RandomCall would still refer to the rows and
    // tables of the first object.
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
    std::vector<int> more_ink_counts;          // besides 4 to 12
    std::vector<int> refused_ink_counts = {};  // rows without kernels

    bool Refuses(int inks) const { return std::ranges::count(refused_ink_counts, inks) != 0; }
    // The set of the same model without options.
    const KernelSet& Basic() const { return options.channels == 3 ? RGB_BASIC_KERNELS : CMYK_BASIC_KERNELS; }
};

// The table must have a row for this ink count, as the search result is dereferenced directly.
const KernelTableRow& RowFor(KernelTable table, int inks) {
    return *std::ranges::find(table, inks, &KernelTableRow::ink_count);
}

class SeparationKernels : public testing::TestWithParam<SetCase> {};

TEST_P(SeparationKernels, WriteExactlyWhatTheSlowReferenceWrites) {
    const SetCase& set = GetParam();
    const std::vector<uint32_t> nodes = ScrambledNodes(set.options.channels);
    Dice dice;
    // A failed ASSERT leaves this lambda but not the test, so the remaining kernels are still
    // checked.
    const auto check = [&](SeparationKernel kernel, ReferenceRole role, int inks) {
        for (int round = 0; round < 8; ++round) {
            ASSERT_TRUE(RandomCall(set.options, role, inks, nodes, dice).AgreesWithReference(kernel))
                << inks << " inks, role " << static_cast<int>(role) << ", round " << round;
        }
    };

    for (const KernelTableRow& row : set.kernels.plain) {
        if (set.Refuses(row.ink_count)) continue;
        check(row.single_line, ReferenceRole::OneRow, row.ink_count);
        check(row.two_line, ReferenceRole::TwoRow, row.ink_count);
        // Sets with blank or extra ink have no half-scale separation and must name NoSeparation in
        // that column instead.
        if (set.options.blank || set.options.extra_ink) {
            EXPECT_EQ(row.half_scale, &NoSeparation);
        } else {
            check(row.half_scale, ReferenceRole::HalfScale, row.ink_count);
        }
    }
    for (const KernelTableRow& row : set.kernels.direct_ink) {
        if (set.Refuses(row.ink_count)) continue;
        check(row.two_line, ReferenceRole::DirectInk, row.ink_count);
        // The direct-ink tables use one function for both line columns, so checking it in the
        // two-row role is enough.
        EXPECT_EQ(row.single_line, row.two_line);
        EXPECT_EQ(row.half_scale, &NoSeparation);
    }
}

TEST_P(SeparationKernels, AreOfferedForExactlyTheirInkCounts) {
    const SetCase& set = GetParam();
    for (const int32_t scale : {1, 2, HALF_SCALE}) {
        // Runs past both ends of the listed counts. An entry is expected at each scale alike, even
        // where the half-scale column holds NoSeparation.
        for (int inks = -1; inks <= 17; ++inks) {
            const bool listed = (inks >= 4 && inks <= 12) || std::ranges::count(set.more_ink_counts, inks) != 0;
            const bool offered = listed && !set.Refuses(inks);
            EXPECT_EQ(FindKernelEntry(set.kernels.plain, inks, scale).has_value(), offered) << inks;
            EXPECT_EQ(FindKernelEntry(set.kernels.direct_ink, inks, scale).has_value(),
                      offered && !set.options.extra_ink)
                << inks;
        }
    }
    // A refused count still has its row in the table, with null functions, which is why the other
    // tests skip it before calling anything.
    for (const int inks : set.refused_ink_counts) {
        const KernelTableRow& row = RowFor(set.kernels.plain, inks);
        EXPECT_EQ(row.single_line, nullptr);
        EXPECT_EQ(row.two_line, nullptr);
        EXPECT_EQ(row.half_scale, nullptr);
    }
}

// Thresholds of 0, no blank-clear ink, no direct-ink pixels and every extra ink kept, without extra-ink flags.
TEST_P(SeparationKernels, WriteWhatTheBasicSetWritesWhenTheirOptionsHaveNothingToDo) {
    const SetCase& set = GetParam();
    // For a basic set this would compare the kernels with themselves.
    if (!set.options.threshold && !set.options.blank && !set.options.extra_ink) GTEST_SKIP();
    const std::vector<uint32_t> nodes = ScrambledNodes(set.options.channels);
    Dice dice;
    const auto check = [&](SeparationKernel kernel, SeparationKernel basic, ReferenceRole role, int inks) {
        for (int round = 0; round < 4; ++round) {
            const RandomCall call(set.options, role, inks, nodes, dice, {.neutral = true});
            // Both kernels run on the same call, so input, tables and seed are equal and any
            // difference comes from the kernels.
            ASSERT_TRUE(call.Output(kernel) == call.Output(basic))
                << inks << " inks, role " << static_cast<int>(role) << ", scale " << call.Scale();
        }
    };
    for (const KernelTableRow& row : set.kernels.plain) {
        if (set.Refuses(row.ink_count)) continue;
        const KernelTableRow& basic = RowFor(set.Basic().plain, row.ink_count);
        check(row.single_line, basic.single_line, ReferenceRole::OneRow, row.ink_count);
        check(row.two_line, basic.two_line, ReferenceRole::TwoRow, row.ink_count);
        if (row.half_scale != &NoSeparation)
            check(row.half_scale, basic.half_scale, ReferenceRole::HalfScale, row.ink_count);
    }
    for (const KernelTableRow& row : set.kernels.direct_ink) {
        if (set.Refuses(row.ink_count)) continue;
        check(row.two_line, RowFor(set.Basic().direct_ink, row.ink_count).two_line, ReferenceRole::DirectInk,
              row.ink_count);
    }
}

// The one-row kernels read line 0 alone; the two-row kernels, given it as both lines, must write the same row 0.
TEST_P(SeparationKernels, WriteOneLineAsTheyWriteItGivenTwice) {
    const SetCase& set = GetParam();
    const std::vector<uint32_t> nodes = ScrambledNodes(set.options.channels);
    Dice dice;
    // Row 1 is left out of the comparison, as a one-row kernel does not write it.
    const auto row_0 = [](const KernelOutput& output) {
        std::vector<std::vector<uint8_t>> rows;
        for (const auto& plane : output.rows) rows.push_back(plane[0]);
        return rows;
    };
    for (const KernelTableRow& row : set.kernels.plain) {
        if (set.Refuses(row.ink_count)) continue;
        for (int round = 0; round < 4; ++round) {
            // Four equal pixels have their own colour as mean whatever the random rounding: for 7,
            // (28 + 3) / 4 is still 7. The shared conversion of a block thus starts from the same
            // colour as a single pixel.
            const RandomCall call(set.options, ReferenceRole::TwoRow, row.ink_count, nodes, dice,
                                  {.identical_lines = true});
            const KernelOutput one_row = call.Output(row.single_line);
            const KernelOutput two_row = call.Output(row.two_line);
            ASSERT_EQ(row_0(one_row), row_0(two_row)) << row.ink_count << " inks, scale " << call.Scale();
            EXPECT_EQ(one_row.range.count, two_row.range.count);
        }
    }
}

// The lists after the options are the ink counts besides 4 to 12 and then the refused ones.
// RgbThreshold has 1 in both, so its row must exist and yet not be offered.
INSTANTIATE_TEST_SUITE_P(
    EverySet, SeparationKernels,
    testing::Values(
        SetCase{"RgbBasic", RGB_BASIC_KERNELS, {.channels = 3}, {1, 16}},
        SetCase{"RgbThreshold", RGB_THRESHOLD_KERNELS, {.channels = 3, .threshold = true}, {1}, {1}},
        SetCase{"RgbExtraInk", {RGB_EXTRA_INK_KERNELS}, {.channels = 3, .extra_ink = true}, {1}},
        SetCase{"CmykBasic", CMYK_BASIC_KERNELS, {.channels = 4}, {16}},
        SetCase{"CmykThreshold", CMYK_THRESHOLD_KERNELS, {.channels = 4, .threshold = true}},
        SetCase{"CmykBlank", CMYK_BLANK_KERNELS, {.channels = 4, .blank = true}},
        SetCase{"CmykThresholdBlank", CMYK_THRESHOLD_BLANK_KERNELS, {.channels = 4, .threshold = true, .blank = true}}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace kova::halftone
