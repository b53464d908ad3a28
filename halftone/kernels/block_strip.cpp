/*
 * Works through an output range strip by strip and decides for each 2 x 2 block whether its pixels
 * are similar, what their mean is and whether the block continues the one before. Advance runs the
 * stages in a fixed order: pixels are gathered, attributes set the groups, each channel may then
 * withdraw a group, and the comparison with the step before comes last because it needs the final
 * groups, means and references. The last step of a strip is carried over, so strip borders do not
 * show in the result.
 */
#include "halftone/kernels/block_strip.h"

#include <algorithm>

#include "base/util/arithmetic.h"
#include "halftone/kernels/sample_gather.h"

namespace kova::halftone {
namespace {

constexpr uint8_t SIMILAR_LIMIT = 25;
// One limit per channel, in channel order; the third channel tolerates a larger change between
// steps than the others.
constexpr Colour SMOOTHING_LIMITS{8, 8, 20, 8};

uint8_t Distance(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(std::max(a, b) - std::min(a, b));
}

uint8_t GroupOf(uint8_t attribute) {
    return static_cast<uint8_t>(PlaneGroupOfAttribute(attribute));
}

}  // namespace

// The strip keeps references to the lines and the buffer, so both have to outlive it. The lines
// hold two rows per channel, hence the division by 2. The dither is told whether the range starts
// on an odd step: at two pixels per step, pixel 6 is step 3, and 6 & 2 is not 0.
BlockStrip::BlockStrip(const SeparationArgs& args, KernelRole role, InkPlaneBuffer& buffer)
    : m_Input(args.lines),
      m_Role(role),
      m_Channels(static_cast<int>(args.lines.rows.size() / 2)),
      m_Buffer(buffer),
      m_Output(RecordOutputRange(args.lines, buffer)),
      m_Position(m_Output.first),
      m_Dither(args.seed, (m_Output.first & StepWidthOf(role)) != 0) {
    // With no group before it, the first similar block of the range can be neither smoothed nor
    // repeated.
    m_Groups.fill(NO_GROUP);
}

bool BlockStrip::Advance() {
    const size_t step_width = StepWidthOf(m_Role);
    const size_t end = m_Output.first + m_Output.count;
    const bool is_first = m_StepCount == 0;
    // The step count is still that of the strip before, and 0 on the first call, which therefore
    // stays at the start of the range.
    m_Position += m_StepCount * step_width;
    if (m_Position >= end) return false;
    // Rounds up, so 33 remaining pixels at two per step need 17 steps.
    m_StepCount = static_cast<int>(std::min<size_t>(CeilDiv(end - m_Position, step_width), STRIP_STEPS));
    if (!is_first) m_Dither.NextStrip();

    // Has to happen before the new strip overwrites the entries. A strip that has a successor is
    // full, so its last entry is a real step.
    m_Groups.front() = m_Groups.back();
    for (History& references : m_References) references.front() = references.back();

    // A last, short strip is worked through whole all the same; nobody looks at its stale steps.
    Gather();
    CopyAttributes();
    GroupByAttributes();
    for (int channel = 0; channel < m_Channels; ++channel) CompareAndAverage(channel);
    CompareWithStepBefore();
    return true;
}

void BlockStrip::Gather() {
    const bool half = m_Role == KernelRole::Half;
    const int repeat = half ? 1 : m_Input.geometry.scale;
    // Output pixel 10 starts at input pixel 20 at half scale, and at input pixel 5 at scale 2,
    // where each sample is then taken twice.
    const size_t first_pixel = half ? 2 * m_Position : m_Position / repeat;
    const size_t count = std::min<size_t>(2 * m_StepCount, (m_Input.end - first_pixel) * repeat);
    const auto gather = [&](SampleRow row, PixelBytes& bytes) {
        GatherSamples(row, first_pixel, repeat, std::span(bytes).first(count));
        // Gives the last block a right column when the input runs out: with 3 steps but 5 samples
        // left, byte 5 repeats byte 4.
        if (count % 2 != 0) bytes[count] = bytes[count - 1];
    };

    for (int line = 0; line < RowCountOf(m_Role); ++line) {
        for (int channel = 0; channel < m_Channels; ++channel) {
            gather(ChannelRow(m_Input, line, channel), m_Lines[line].channels[channel]);
        }
        if (m_Input.geometry.attr_step != 0) gather(AttributeRow(m_Input, line), m_Lines[line].attributes);
    }
    // With the line doubled, the stages that follow can treat each block as 2 x 2.
    if (m_Role == KernelRole::OneRow) m_Lines[1] = m_Lines[0];
}

// At half scale an output pixel keeps the attribute of its left input pixel.
void BlockStrip::CopyAttributes() const {
    const size_t step_width = StepWidthOf(m_Role);
    for (int line = 0; line < RowCountOf(m_Role); ++line) {
        if (uint8_t* const row = m_Buffer.GetAttributePlane(line)) {
            // The stride is 1 for steps of two pixels, and 2 at half scale, which picks bytes 0,
            // 2, 4 and so on.
            GatherSamples({m_Lines[line].attributes.data(), 2 / step_width}, 0, 1,
                          {row + m_Position, m_StepCount * step_width});
        }
    }
}

void BlockStrip::GroupByAttributes() {
    // Without attributes all blocks start in group 0. Entry 0 is left alone, as it belongs to the
    // strip before.
    if (m_Input.geometry.attr_step == 0) return std::fill(m_Groups.begin() + 1, m_Groups.end(), 0);

    const uint8_t isolating = m_Role == KernelRole::Direct ? ATTRIBUTE_DIRECT_INK : 0;
    const PixelBytes& top = m_Lines[0].attributes;
    const PixelBytes& bottom = m_Lines[1].attributes;
    for (size_t step = 0; step < STRIP_STEPS; ++step) {
        const size_t left = 2 * step, right = left + 1;
        const uint8_t in_group_1 =
            GroupOf(top[left]) + GroupOf(top[right]) + GroupOf(bottom[left]) + GroupOf(bottom[right]);
        const uint8_t isolated = (top[left] | top[right] | bottom[left] | bottom[right]) & isolating;
        // A sum of 0 or 4 means that all four pixels agree and gives group 0 or 1; 1 to 3 is a
        // mixed block. Any isolating bit also rules the block out.
        m_Groups[step + 1] = (in_group_1 % 4 | isolated) == 0 ? in_group_1 / 4 : NO_GROUP;
    }
}

void BlockStrip::CompareAndAverage(int channel) {
    const PixelBytes& top = m_Lines[0].channels[channel];
    const PixelBytes& bottom = m_Lines[1].channels[channel];

    // The results go to locals first, which the compiler knows not to overlap the pixels.
    PerStep<uint8_t> spreads, means, top_lefts;
    for (size_t step = 0; step < STRIP_STEPS; ++step) {
        const uint8_t top_left = top[2 * step], top_right = top[2 * step + 1];
        const uint8_t bottom_left = bottom[2 * step], bottom_right = bottom[2 * step + 1];
        // Three of the six pairs decide; comparing the others as well would move dots.
        spreads[step] = std::max(std::max(Distance(top_left, bottom_right), Distance(top_right, top_left)),
                                 Distance(top_right, bottom_left));
        // The dithered addend decides which way the fraction goes: a sum of 42 gives 10 with an
        // addend of 1, but 11 with 2.
        const uint16_t sum = top_left + top_right + bottom_left + bottom_right + m_Dither.MeanRounding(step);
        means[step] = static_cast<uint8_t>(sum / 4);
        top_lefts[step] = top_left;
    }

    // NO_GROUP has all bits set, so one channel with a spread of 26 rules the block out and no
    // later channel can bring it back; 25 still passes.
    for (size_t step = 0; step < STRIP_STEPS; ++step)
        m_Groups[step + 1] |= spreads[step] > SIMILAR_LIMIT ? NO_GROUP : 0;
    m_Means[channel] = means;
    std::ranges::copy(m_Role == KernelRole::Half ? means : top_lefts, m_References[channel].begin() + 1);
}

void BlockStrip::CompareWithStepBefore() {
    // Two blocks without a group compare as equal here, so these flags mean something only after
    // IsSimilar has said yes.
    for (size_t step = 0; step < STRIP_STEPS; ++step) m_Smoothed[step] = m_Groups[step] == m_Groups[step + 1];
    m_Repeated = m_Smoothed;
    for (int channel = 0; channel < m_Channels; ++channel) {
        const History& references = m_References[channel];
        const uint8_t limit = SMOOTHING_LIMITS[channel];
        for (size_t step = 0; step < STRIP_STEPS; ++step) {
            // Only neighbouring steps are compared, so a slow ramp stays smoothed however far it
            // climbs. A change from 100 to 118 passes in the third channel but not in the others.
            m_Smoothed[step] &= Distance(references[step], references[step + 1]) <= limit;
            m_Repeated[step] &= references[step] == m_Means[channel][step];
        }
    }
}

}  // namespace kova::halftone
