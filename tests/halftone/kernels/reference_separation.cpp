/*
 * Turns rows of colour samples into rows of ink values, slowly and in plain integers, to give the
 * bytes a kernel is expected to write. SeparateSlowly picks a loop by role; each step of a loop
 * fetches pixels, converts them, writes the inks and then advances the random state. A block of
 * four similar pixels shares one conversion, while other blocks drop the history and convert their
 * pixels separately. Dither, random state, history and cached correction carry over from step to
 * step in one Reference object, so steps must run from left to right.
 */
#include "tests/halftone/kernels/reference_separation.h"

#include <algorithm>
#include <cstdlib>

#include "halftone/common/value_block.h"
#include "halftone/pipeline/colour/lut/colour_lut.h"
#include "halftone/pipeline/colour/lut/direct_ink_table.h"

namespace kova::test {
namespace {

using halftone::ExtraInk;
using halftone::GridLut;

using Colour = std::array<int, 4>;
using Inks = std::vector<int>;

struct Pixel {
    Colour colour{};
    int attribute = 0;

    // The two low bits count together: attributes 1, 5 and 0x11 give class 1, while 0, 2 and 3
    // give class 0.
    int Class() const { return (attribute & 3) == 1 ? 1 : 0; }
};

struct Block {
    Pixel top_left, top_right, bottom_left, bottom_right;
};

// Interpolates in a table of 32nds of a level and rounds to a whole level. Amount 300 gives entry
// 1 plus 44/256 of the way to entry 2. The clamp to 255 * 256 keeps i + 1 at 256 or below.
int ValueOfAmount(const GridLut& lut, uint32_t amount) {
    amount = std::min(amount, 65280u);
    const auto& inverse = lut.gamma.inverse;
    const uint32_t i = amount / 256;
    return static_cast<int>((inverse[i] + (inverse[i + 1] - inverse[i]) * (amount % 256) / 256 + 16) / 32);
}

uint32_t ComputedExtraAmount(const ExtraInk& extra, const std::vector<uint32_t>& amounts) {
    uint32_t sum = 0;
    for (size_t i = 0; i < amounts.size(); ++i) {
        sum += std::min(amounts[i] * static_cast<uint32_t>(extra.reduction_rate[i]),
                        static_cast<uint32_t>(extra.reduction_w_min[i]));
    }
    // The result does not fall below w_min: with w_max 1000 and w_min 100, a sum of 300 leaves 700
    // and a sum of 950 leaves 100.
    int64_t rest = sum < static_cast<uint32_t>(extra.w_max - extra.w_min) ? extra.w_max - int64_t{sum} : extra.w_min;
    rest *= extra.rate;
    if (rest > extra.upper_clamp) {
        rest = extra.upper_clamp;
    } else if (rest < extra.lower_clamp) {
        rest = extra.lower_clamp;
    }
    return static_cast<uint32_t>((rest + 2048) / 4096);
}

Inks TreatedForExtraInk(Inks inks, const ExtraInk& extra, const GridLut& lut, int brightness) {
    std::vector<uint32_t> amounts;
    for (const int ink : inks) amounts.push_back(lut.gamma.forward[ink]);
    // Has to come before the ratios, which then scale the computed amount as well.
    if (extra.flags & 1) amounts[extra.extra_plane] = ComputedExtraAmount(extra, amounts);

    const int range = extra.ratio_range;
    for (int i = 0; i < std::ssize(inks); ++i) {
        if ((extra.flags & 2) && brightness <= range) {
            const auto table = i == extra.extra_plane ? extra.extra_ratios : extra.colour_ratios;
            // Rounds the brightness to one of 256 entries: 50 in a range of 100 gives (12750 + 50)
            // / 100 = 128. A range of 0 admits brightness 0 alone, and the test for it avoids a
            // division by zero.
            const uint32_t ratio = range == 0 ? 0 : table[(brightness * 255 + range / 2) / range];
            amounts[i] = (amounts[i] * ratio + 2048) / 4096;
        }
        inks[i] = ValueOfAmount(lut, amounts[i]);
    }
    return inks;
}

class Reference {
public:
    Reference(const ReferenceJob& job, const halftone::SeparationArgs& args, ReferenceRows& rows)
        : m_Job(job), m_Args(args), m_Lines(args.lines), m_Rows(rows), m_Random(args.seed) {}

    void OneRow() {
        for (int x = m_Lines.first; x < m_Lines.end; ++x) {
            const Pixel pixel = Fetch(0, x);
            // Needs an even scale, since a step fills two positions: at scale 4, x = 3 has steps
            // at 12 and 14.
            for (int position = x * Scale(); position < (x + 1) * Scale(); position += 2) {
                Draw(position & 2);
                const Inks inks = ConvertCarefully(pixel.colour, pixel, true);
                Write(0, position, inks, pixel);
                Write(0, position + 1, inks, pixel);
                StepRandom();
            }
        }
    }

    void TwoRows() {
        const int end = m_Lines.end * Scale();
        // At scale 1 a step uses up two input pixels. At scale 4 the countdown goes from 4 to 2 to
        // 0, then x moves by one and the countdown returns to 4.
        const int advance = Scale() == 1 ? 2 : 1;
        int x = m_Lines.first;
        int countdown = Scale();
        for (int position = m_Lines.first * Scale(); position < end; position += 2) {
            Draw(position & 2);
            // True while one input pixel covers both outputs, and on the last step of an odd
            // width, where x + 1 would lie past the row. That step still writes position + 1,
            // which equals end.
            const bool column = countdown >= 2 || position == end - 1;
            const Block block = FetchBlock(x, column ? x : x + 1);
            countdown -= 2;
            if (countdown <= 0) {
                x += advance;
                countdown += advance * Scale();
            }

            const bool similar = IsSimilar(block);
            // The mean is converted, but the top-left pixel supplies class, attribute and the
            // colour compared with the history. A dissimilar block must reset the history, or the
            // next similar one would blend with inks from before the gap.
            const Inks shared = similar ? ConvertCarefully(Mean(block), block.top_left, true) : ForgetHistory();
            const auto write = [&](int row, int at, const Pixel& pixel) {
                Write(row, at, similar ? shared : ConvertAlone(pixel), pixel);
            };
            write(0, position, block.top_left);
            write(0, position + 1, block.top_right);
            write(1, position, block.bottom_left);
            write(1, position + 1, block.bottom_right);
            StepRandom();
        }
    }

    void HalfScale() {
        for (int position = m_Lines.first / 2; position < m_Lines.end / 2; ++position) {
            Draw(position & 1);
            const Block block = FetchBlock(2 * position, 2 * position + 1);
            const bool similar = IsSimilar(block);
            const Pixel mean{Mean(block), block.top_left.attribute};
            const Inks shared = similar ? ConvertCarefully(mean.colour, mean, false) : ForgetHistory();
            Write(0, position, similar ? shared : PairMean(block.top_left, block.top_right), block.top_left);
            Write(1, position, similar ? shared : PairMean(block.bottom_left, block.bottom_right), block.bottom_left);
            StepRandom();
        }
    }

private:
    int Scale() const { return m_Lines.geometry.scale; }
    int Channels() const { return m_Job.options.channels; }
    bool IsCmyk() const { return Channels() == 4; }
    // Needs lowest to be at least 1, or the cast could turn negative and the remainder with it.
    int Bits(int lowest, int count) const { return static_cast<int>(m_Random >> lowest) % (1 << count); }
    bool IsDirect(const Pixel& pixel) const { return m_Job.role == ReferenceRole::DirectInk && (pixel.attribute & 4); }

    void StepRandom() { m_Random = m_Random * 69069 + 62003; }

    // An unflipped step draws an even value from 0 to 254, and the flipped step after it moves
    // that by half the range: 200 is followed by 72.
    void Draw(bool flipped) {
        if (!flipped) m_Drawn = Bits(25, 7) * 2;
        m_Dither = flipped ? (m_Drawn + 128) % 256 : m_Drawn;
    }

    Pixel Fetch(int line, int x) const {
        const auto& geometry = m_Lines.geometry;
        Pixel pixel;
        for (int k = 0; k < Channels(); ++k) {
            const uint8_t* sample =
                m_Lines.rows[line * Channels() + k] + x * geometry.pixel_step * geometry.sample_bytes;
            pixel.colour[k] = geometry.sample_bytes == 2 ? sample[1] : sample[0];
        }
        if (geometry.attr_step != 0) pixel.attribute = m_Lines.attr_rows[line][x * geometry.attr_step];
        return pixel;
    }

    Block FetchBlock(int left, int right) const {
        return {Fetch(0, left), Fetch(0, right), Fetch(1, left), Fetch(1, right)};
    }

    static bool AreClose(const Colour& a, const Colour& b, const Colour& limits) {
        for (size_t k = 0; k < a.size(); ++k) {
            if (std::abs(a[k] - b[k]) > limits[k]) return false;
        }
        return true;
    }

    // Three comparisons stand for the whole block, so other pairs may lie further apart: bottom
    // left 0, top right 25, top left 50 and bottom right 75 still count as similar.
    bool IsSimilar(const Block& block) const {
        for (const Pixel& pixel : {block.top_left, block.top_right, block.bottom_left, block.bottom_right}) {
            if (pixel.Class() != block.top_left.Class() || IsDirect(pixel)) return false;
        }
        const Colour limits{25, 25, 25, 25};
        return AreClose(block.top_left.colour, block.bottom_right.colour, limits) &&
               AreClose(block.top_right.colour, block.top_left.colour, limits) &&
               AreClose(block.top_right.colour, block.bottom_left.colour, limits);
    }

    Colour Mean(const Block& block) const {
        Colour mean{};
        for (int k = 0; k < Channels(); ++k) {
            // The random 0 to 3 decides the rounding: a sum of 10 gives 2 with 0 or 1, and 3 with
            // 2 or 3.
            mean[k] = (block.top_left.colour[k] + block.top_right.colour[k] + block.bottom_left.colour[k] +
                       block.bottom_right.colour[k] + Bits(23, 2)) /
                      4;
        }
        return mean;
    }

    // Inks lie four to a word with the middle two bytes swapped. With 6 inks a node takes 2 words,
    // so ink 5 of node 10 is byte 2 of word 21.
    Inks Unpack(std::span<const uint32_t> nodes, int node) const {
        constexpr int BYTE_OF_INK[] = {0, 2, 1, 3};
        const int words = (m_Job.inks + 3) / 4;
        Inks inks;
        for (int i = 0; i < m_Job.inks; ++i)
            inks.push_back(nodes[node * words + i / 4] >> 8 * BYTE_OF_INK[i % 4] & 0xFF);
        return inks;
    }

    // Coordinates are in 256ths of a grid step, and the offset decides which node is taken: 1000 +
    // 23 gives 3, 1000 + 24 gives 4. They come from luts[0] for both classes; nodes and gamma come
    // from the class's own lut.
    Inks Node(const Colour& colour, int pixel_class, int offset) const {
        int node = 0;
        for (int k = 0; k < Channels(); ++k) {
            node =
                node * (IsCmyk() ? 32 : 64) + static_cast<int>(m_Args.luts[0]->coordinates[colour[k]] + offset) / 256;
        }
        const GridLut& lut = *m_Args.luts[pixel_class];
        const Inks inks = Unpack(lut.nodes, node);
        if (!m_Job.options.extra_ink || m_Args.extra_ink->flags == 0) return inks;
        return TreatedForExtraInk(inks, *m_Args.extra_ink, lut, std::ranges::max(colour));
    }

    // Spreads the offsets evenly over one grid step: 4 nodes from offset 10 use 10, 74, 138 and
    // 202. The rounding is added once to the sum, not per node.
    Inks MeanOfNodes(int count, const Colour& colour, int pixel_class, int offset, int rounding) const {
        Inks sums(m_Job.inks, rounding);
        for (int n = 0; n < count; ++n) {
            const Inks node = Node(colour, pixel_class, offset + n * 256 / count);
            for (int i = 0; i < m_Job.inks; ++i) sums[i] += node[i];
        }
        for (int& sum : sums) sum /= count;
        return sums;
    }

    Inks TwoNodes(const Colour& colour, int pixel_class) const {
        return MeanOfNodes(2, colour, pixel_class, m_Dither / 2, Bits(22, 1));
    }

    Inks ConvertAlone(const Pixel& pixel) const {
        if (IsDirect(pixel)) return Unpack(m_Args.direct_inks->nodes, pixel.colour[Channels() - 1]);
        const Inks inks =
            IsCmyk() ? TwoNodes(pixel.colour, pixel.Class()) : Node(pixel.colour, pixel.Class(), m_Dither);
        return Cleared(inks, pixel.colour, pixel.attribute);
    }

    Inks PairMean(const Pixel& left, const Pixel& right) const {
        const GridLut& left_lut = *m_Args.luts[left.Class()];
        const GridLut& right_lut = *m_Args.luts[right.Class()];
        Inks inks = ConvertAlone(left);
        const Inks right_inks = ConvertAlone(right);
        for (int i = 0; i < m_Job.inks; ++i) {
            // Averages amounts rather than ink values when gamma_average is set, and goes back
            // through the left pixel's table even if the classes differ.
            const uint32_t amount = (left_lut.gamma.forward[inks[i]] + right_lut.gamma.forward[right_inks[i]]) / 2;
            inks[i] = m_Job.gamma_average ? ValueOfAmount(left_lut, amount) : (inks[i] + right_inks[i]) / 2;
        }
        return inks;
    }

    Inks ConvertCarefully(const Colour& colour, const Pixel& reference, bool smoothing) {
        const int pixel_class = reference.Class();
        Inks inks =
            IsCmyk() ? MeanOfNodes(4, colour, pixel_class, m_Dither / 4, Bits(21, 2)) : TwoNodes(colour, pixel_class);
        if (smoothing && !m_Fresh && pixel_class == m_PreviousClass &&
            AreClose(reference.colour, m_PreviousColour, {8, 8, 20, 8})) {
            for (int i = 0; i < m_Job.inks; ++i) inks[i] = (m_PreviousInks[i] + inks[i] + Bits(20, 1)) / 2;
        }
        // Stored after smoothing but before Correct, so the history is a running average without
        // corrected inks. The previous colour and class are updated after Correct, which still
        // compares against the old ones.
        m_PreviousInks = inks;
        if (m_Job.options.threshold) Correct(inks, colour, pixel_class);
        m_PreviousColour = reference.colour;
        m_PreviousClass = pixel_class;
        m_Fresh = false;
        return Cleared(inks, colour, reference.attribute);
    }

    void Correct(Inks& inks, const Colour& colour, int pixel_class) {
        const auto is_light = [&](int i) {
            // The unsigned comparison makes a threshold of -1 the largest one, so that every ink
            // but 0 is light. With threshold 0 none is.
            return inks[i] != 0 &&
                   static_cast<uint32_t>(inks[i]) <= static_cast<uint32_t>(m_Args.luts[pixel_class]->threshold[i]);
        };
        if (!is_light(0) && !is_light(2)) {
            m_Cached.clear();
            return;
        }
        if (m_Job.options.blank) {
            m_Cached = MeanOfNodes(4, colour, pixel_class, 16, 0);
        } else if (m_Cached.empty() || colour != m_PreviousColour || pixel_class != m_PreviousClass) {
            // Divides before use, so a CMYK run takes offsets 16, 4, 1 and then 0. A repeated
            // colour and class keeps the cached inks and leaves the offset alone.
            m_CorrectionOffset /= IsCmyk() ? 4 : 2;
            m_Cached = MeanOfNodes(IsCmyk() ? 4 : 2, colour, pixel_class, m_CorrectionOffset, 0);
        }
        for (const int i : {0, 2}) {
            if (is_light(i)) inks[i] = m_Cached[i];
        }
    }

    Inks ForgetHistory() {
        m_Fresh = true;
        m_PreviousClass = -1;
        m_Cached.clear();
        return {};
    }

    Inks Cleared(Inks inks, const Colour& colour, int attribute) const {
        if (m_Job.options.blank && m_Job.blank_clear_ink != -1 && colour == Colour{} && (attribute & 0x14) == 0) {
            inks[m_Job.blank_clear_ink] = 0;
        }
        for (int i = 0; m_Job.options.extra_ink && i < m_Job.inks; ++i) {
            const bool is_extra = i == m_Args.extra_ink->extra_plane;
            if (m_Args.extra_ink->type == (is_extra ? ExtraInk::Type::OthersOnly : ExtraInk::Type::ExtraOnly))
                inks[i] = 0;
        }
        return inks;
    }

    void Write(int row, int position, const Inks& inks, const Pixel& pixel) {
        for (int i = 0; i < m_Job.inks; ++i) m_Rows[i][row].at(position) = static_cast<uint8_t>(inks[i]);
        if (m_Lines.geometry.attr_step != 0)
            m_Rows[m_Job.inks][row].at(position) = static_cast<uint8_t>(pixel.attribute);
    }

    const ReferenceJob& m_Job;
    const halftone::SeparationArgs& m_Args;
    const halftone::LinePair& m_Lines;
    ReferenceRows& m_Rows;

    uint32_t m_Random;
    // Reads m_Random, which must be declared earlier. A run that starts on a flipped step uses
    // this value without drawing one.
    int m_Drawn = Bits(25, 7) * 2;
    int m_Dither = 0;

    bool m_Fresh = true;
    int m_PreviousClass = -1;
    Colour m_PreviousColour{-9, -9, -9, -9};
    Inks m_PreviousInks;

    int m_CorrectionOffset = IsCmyk() ? 64 : 192;
    Inks m_Cached;
};

}  // namespace

void SeparateSlowly(const ReferenceJob& job, const halftone::SeparationArgs& args, ReferenceRows& rows) {
    Reference reference(job, args, rows);
    switch (job.role) {
        case ReferenceRole::OneRow: return reference.OneRow();
        case ReferenceRole::TwoRow:
        case ReferenceRole::DirectInk: return reference.TwoRows();
        case ReferenceRole::HalfScale: return reference.HalfScale();
    }
}

}  // namespace kova::test
