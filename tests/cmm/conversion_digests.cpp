// Prints a digest of the pixels that many colour transforms and hand-made stages give. `make test-portable` compares
// the lines of the 32-bit and the 64-bit build, whose doubles must round alike.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cmm/stages/cmm_stage.h"
#include "samples/icc_profiles.h"
#include "tests/support/cmm_rig.h"

namespace kova::test {
namespace {

using namespace cmm;
using namespace samples;
using enum CmmQuality;

constexpr int PIXELS = 300;
constexpr uint32_t END_CURVES = CMM_CONVERT_INPUT_CURVES | CMM_CONVERT_OUTPUT_CURVES;

// FNV-1a over the low 16 bits of each sample.
uint64_t Digest(const Samples& samples) {
    // Each sample gives two bytes, the low one first, also when it has only 8 bits. The bytes are
    // taken by shifting, so the machine's byte order plays no part. No samples at all leave this
    // starting value, which is what a stage that could not be created prints.
    uint64_t digest = 0xCBF29CE484222325;
    for (const int32_t sample : samples)
        for (const int shift : {0, 8}) digest = (digest ^ (sample >> shift & 0xFF)) * 0x100000001B3;
    return digest;
}

const std::vector<CmmQuality> ALL_QUALITIES = {Draft, Normal, High, Unsampled, Finest};
// Grids over CMYK take long at the qualities that sample them finely, and more so under an emulator.
const std::vector<CmmQuality> COARSE_QUALITIES = {Normal, High, Unsampled};
// Matrix and gray chains run the same stage at every quality but the unsampled one.
const std::vector<CmmQuality> UNSAMPLED_OR_NOT = {Normal, Unsampled};

// One row of the table below, run once for each of its qualities. The fields are filled in order,
// so a chain that sets an intent has to spell out its qualities too, even if it wants them all.
struct Chain {
    const char* name;
    std::vector<IccBytes> profiles;
    CmmTransformOptions options;
    std::vector<CmmQuality> qualities = ALL_QUALITIES;
    RenderingIntent intent = RenderingIntent::RelativeColorimetric;
};

std::vector<Chain> Chains() {
    const IccBytes rgb = StandardRgbProfile().Build();
    const IccBytes wide = WideRgbProfile().Build();
    const IccBytes printer = PrinterProfile({.input_points = 9}).Build();
    const IccBytes other_printer =
        PrinterProfile({.major_version = 4, .connection_space = "XYZ ", .dot_gain = 2.0, .input_points = 9}).Build();
    const IccBytes gray = GrayProfile().Build();
    // Neither curve leaves its input alone: square takes 0.5 to 0.25, and flip takes 0.25 to 0.75
    // and falls as its input rises. A curve that is skipped or applied at the wrong end therefore
    // alters the pixels.
    const CurveFunction square = [](double x) { return x * x; };
    const CurveFunction flip = [](double x) { return 1 - x; };
    const ClutContent corrections = {{9, 9, 9, 9}, 4, SmoothInkCorrection};
    const LutContent curved_link = {
        .clut = corrections, .input_curve = square, .output_curve = flip, .table_entries = 256};
    const IccBytes link = IccProfileBuilder("link", "CMYK", "CMYK").Set("A2B0", Lut16Tag(curved_link)).Build();
    // The four limits add up to 340, more than the 250 after them, so neither part follows from
    // the other.
    const InkLimits limits = {{90, 80, 70, 100}, 250};
    using enum RenderingIntent;
    // The names label the printed lines, and the order here is the order of the output. Four
    // chains have a single profile: the link holds both of its ends, and the other three start or
    // end in the connection space by option.
    return {
        {"rgb-cmyk", {rgb, printer}, {CMM_OPTION_BLACK_POINT_COMPENSATION}},
        {"wide-cmyk", {wide, other_printer}, {CMM_OPTION_TETRAHEDRAL}, {Normal, High, Finest}, Perceptual},
        {"cmyk-rgb", {printer, wide}, {}, COARSE_QUALITIES},
        {"cmyk-cmyk", {printer, other_printer}, {CMM_OPTION_BLACK_POINT_COMPENSATION}, COARSE_QUALITIES},
        {"gray-cmyk", {gray, printer}, {}, UNSAMPLED_OR_NOT},
        {"gray-rgb", {gray, rgb}, {}, UNSAMPLED_OR_NOT},
        {"rgb-gray", {rgb, gray}},
        {"rgb-rgb", {rgb, wide}, {}, UNSAMPLED_OR_NOT},
        {"rgb-rgb-absolute",
         {StandardRgbProfile().Set("wtpt", XyzTag(0.9, 0.95, 0.8)).Build(), wide},
         {},
         ALL_QUALITIES,
         AbsoluteColorimetric},
        {"soft-proof", {rgb, printer, rgb}, {}, {Normal, High, Unsampled}},
        {"five", {rgb, wide, printer, wide, rgb}, {}, {Normal, High, Unsampled}, Saturation},
        {"link", {link}, {CMM_OPTION_INPUT_CURVES | CMM_OPTION_OUTPUT_CURVES}, COARSE_QUALITIES},
        {"ink-limit", {rgb, printer}, {.bits = CMM_OPTION_INK_LIMIT, .ink_limits = limits}},
        {"gamut", {rgb, printer}, {CMM_OPTION_GAMUT_CHECK}, {Draft, Normal, High}},
        {"rgb-xyz", {rgb}, {CMM_OPTION_TO_CONNECTION_SPACE}, UNSAMPLED_OR_NOT},
        {"rgb-lab", {rgb}, {CMM_OPTION_TO_CONNECTION_SPACE | CMM_OPTION_LAB_CONNECTION}, UNSAMPLED_OR_NOT},
        {"lab-cmyk", {printer}, {CMM_OPTION_FROM_CONNECTION_SPACE | CMM_OPTION_LAB_CONNECTION}, {Normal, Unsampled}},
        {"black", {printer, other_printer}, {CMM_OPTION_PRESERVE_BLACK}, {Normal}},
        {"black-ink-exchange",
         {printer, other_printer},
         {.bits = CMM_OPTION_PRESERVE_BLACK, .black_preservation = BlackPreservation::InkExchange},
         {Normal}},
        {"pure-cyan", {printer, other_printer}, {CMM_OPTION_PURE_CYAN}, {Normal}},
    };
}

// Prints six lines for each quality, from two sample depths and three sets of flags. One rig
// serves all six, so it is built only once for each quality.
void PrintChain(const Chain& chain) {
    for (const CmmQuality quality : chain.qualities) {
        CmmRig rig(chain.profiles, {quality, chain.options, chain.intent});
        for (const int bits : {8, 16}) {
            // Dithering is tried alone and together with the end curves. The 0u keeps the list of
            // one type, as the loop over it needs.
            for (const uint32_t flags : {0u, CMM_CONVERT_DITHER, CMM_CONVERT_DITHER | END_CURVES}) {
                const Samples result = rig.Convert(TestPixels(PIXELS, rig.SourceChannels(), bits), bits, flags);
                // An error is printed and not acted on, so a failing conversion still gets its
                // line and the outputs of two builds stay aligned. The PRI macros matter here,
                // since uint64_t can be a different type in a 32-bit and a 64-bit build.
                std::printf("%-18s quality %d, %2d bits, flags %4" PRIX32 ": result %5d, %016" PRIx64 "\n", chain.name,
                            static_cast<int>(quality), bits, flags, static_cast<int>(rig.Error()), Digest(result));
            }
        }
    }
}

// Stages that no transform builds. All are dithered.
struct HandMadeStage {
    const char* name;
    StageDescription description;
    int source_bits;
    int destination_bits;
};

// Makes one table per channel with 2^bits entries between 0 and 65535. Neighbouring levels lie
// 7919 apart before wrapping, so a lookup that is off by one level gives a quite different value.
// Level 10 of channel 1 is 79190 + 20011 = 99201, which wraps to 33665.
StageTables NoiseTables(int bits, int channels) {
    StageTables set = {bits, TABLE_BITS, std::vector<std::vector<int32_t>>(channels)};
    for (int channel = 0; channel < channels; ++channel)
        for (int32_t level = 0; level < 1 << bits; ++level)
            set.tables[channel].push_back((level * 7919 + channel * 20011) % 65536);
    return set;
}

// One full channel can give 90/64 = 1.41 or -70/64 = -1.09, so results leave the range at both
// ends. A denominator of 64, a power of two, lets a double hold each factor exactly.
RationalMatrix Mixing() {
    const Matrix3Of<int32_t> numerators = {{{90, -20, -3}, {10, 45, 9}, {-70, 30, 100}}};
    return MapMatrix(numerators, [](int32_t numerator) { return Rational{numerator, 64}; });
}

void PrintStage(const HandMadeStage& made) {
    const int inputs = InputChannels(made.description), outputs = OutputChannels(made.description);
    // A side with one channel gets rows as long as one with three, 300 * 3 * 16 / 8 = 1800 bytes
    // at 16 bits. The 900 test samples below thus fill the source row whatever the channel count.
    const auto side = [](int bits, int channels) {
        const FormatClass format_class = channels == 1 ? FormatClass::Gray : FormatClass::Rgb;
        return RowFormat{{bits, format_class, SampleOrder::LittleEndian}, 3, PIXELS * 3 * bits / 8};
    };
    std::unique_ptr<CmmStage> stage;
    StageError error = CreateCmmStage(made.description,
                                      {PIXELS, 1, side(made.source_bits, inputs), side(made.destination_bits, outputs)},
                                      CMM_CONVERT_DITHER, stage);
    Samples result;
    // Without a stage the result stays empty, and the line at the end still shows the error.
    if (stage) {
        const Samples samples = TestPixels(PIXELS, 3, made.source_bits);
        std::vector<uint8_t> source(stage->pixels.source.bytes_per_row),
            destination(stage->pixels.destination.bytes_per_row);
        const size_t in_bytes = made.source_bits / 8, out_bytes = made.destination_bits / 8;
        // Copies the first bytes of each int32_t, which are its low ones only on a little-endian
        // machine. That also suits the sample order the format declares.
        for (size_t i = 0; i < samples.size(); ++i) std::memcpy(&source[i * in_bytes], &samples[i], in_bytes);
        // Two rows, so that the dither carries over.
        for (int row = 0; row < 2 && error == StageError::None; ++row)
            error = RunCmmStage(*stage, 1, source.data(), destination.data());
        // Both rows went to the same buffer, so the digest covers the second row, the one with the
        // carried dither. Each sample starts from zero because the copy sets only its low one or
        // two bytes.
        for (size_t i = 0; i < destination.size() / out_bytes; ++i) {
            int32_t sample = 0;
            std::memcpy(&sample, &destination[i * out_bytes], out_bytes);
            result.push_back(sample);
        }
    }
    std::printf("%-18s %2d to %2d bits: result %5d, %016" PRIx64 "\n", made.name, made.source_bits,
                made.destination_bits, static_cast<int>(error), Digest(result));
}

void PrintStages() {
    std::vector<uint8_t> byte_grid;
    // The values wrap at 256: node 10 of channel 2 is 370 + 182 = 552, stored as 40. The three
    // channels of a node lie side by side, 81 bytes in all.
    for (int node = 0; node < 27; ++node)
        for (int channel = 0; channel < 3; ++channel)
            byte_grid.push_back(static_cast<uint8_t>(node * 37 + channel * 91));
    // The description only views byte_grid, so the vector has to stay alive and unchanged until
    // the last stage has run.
    const GridDescription byte_grid_stage = {
        .grid_points = {3, 3, 3}, .outputs = 3, .node_bits = 8, .entries = std::span<const uint8_t>(byte_grid)};
    // Each source depth adds ten stages: the byte grid and the extended matrix at equal depths,
    // and four others for each of two destination depths. That makes 20 lines.
    std::vector<HandMadeStage> stages;
    for (const int bits : {8, 16}) {
        stages.push_back({"byte-grid", {byte_grid_stage}, bits, bits});
        for (const int to_bits : {8, 16}) {
            stages.push_back({"curves-3", {NoiseTables(bits, 3)}, bits, to_bits});
            stages.push_back({"curves-1", {NoiseTables(bits, 1)}, bits, to_bits});
            for (const auto& [inputs, outputs] : {std::pair{3, 1}, {1, 3}})
                stages.push_back({inputs == 3 ? "matrix-3x1" : "matrix-1x3",
                                  {MatrixTrcDescription{inputs, outputs, NoiseTables(bits, inputs), Mixing(),
                                                        NoiseTables(TABLE_BITS, outputs)}},
                                  bits,
                                  to_bits});
        }
        const StageTablePair pair = {NoiseTables(bits, 3), NoiseTables(bits, 3)};
        stages.push_back(
            {"matrix-extended", {MatrixTrcDescription{3, 3, pair, Mixing(), NoiseTables(TABLE_BITS, 3)}}, bits, bits});
    }
    for (const HandMadeStage& stage : stages) PrintStage(stage);
}

}  // namespace
}  // namespace kova::test

// The exit status is a success even when conversions fail; their errors appear only in the printed
// lines.
int main() {
    for (const auto& chain : kova::test::Chains()) kova::test::PrintChain(chain);
    kova::test::PrintStages();
    return EXIT_SUCCESS;
}
