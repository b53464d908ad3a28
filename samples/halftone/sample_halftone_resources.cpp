/*
 * Assembles a complete set of sample halftone resources and the modes that refer to them.
 * Resources are stored under a base id plus a media type, bit count or layer number, and AddModes
 * computes the same sums, so a change to an id must be made on both sides. The set is built once
 * and shared read-only; the container is made from a copy with packing switched on.
 */
#include "samples/blue_noise.h"
#include "samples/halftone/colour_set_builder.h"
#include "samples/halftone/halftone_resources.h"

namespace kova::samples {
namespace {

constexpr int INK_COUNT = 6;  // with the codes 0 to 5, which are their process order too
constexpr std::array DOT_BITS = {1, 2};

// A density value of 100 is nominal; a printer that lays down less has its dots weighed less.
constexpr std::array DENSITY_LINE = {0, 96, 200, 160};

// Stores two colour sets for a media type, one for RGB input and one for CMYK input. Only the RGB
// set gets the monochrome, gray axis and gray ink tables.
void AddColourSets(HalftoneResources& sample, int32_t media, SampleInks inks) {
    ColourSetBuilder rgb;
    rgb.Grid(RgbSeparationTable(inks)).Mono(MonochromeTable()).GrayAxis(GrayAxisTable(inks));
    rgb.GrayInks(GrayInkTable(inks)).InkLimit().Tint();
    sample.resources[SAMPLE_RGB_COLOUR_SET + media] = rgb.DoubleGamma().Gamma().Build();
    sample.resources[SAMPLE_CMYK_COLOUR_SET + media] =
        ColourSetBuilder().Grid(CmykSeparationTable(inks)).DoubleGamma().Gamma().Rstp().Build();
}

// Stores one dot description for each bit count, in which all inks have the same dot model.
// AddModes finds them as SAMPLE_DOTS + 1 and SAMPLE_DOTS + 2.
void AddDots(HalftoneResources& sample) {
    for (const int bits : DOT_BITS) {
        std::vector<InkDots> inks;
        inks.reserve(INK_COUNT);
        for (int ink = 0; ink < INK_COUNT; ++ink) inks.push_back({ink, MakeDotModel(bits)});
        sample.resources[SAMPLE_DOTS + bits] = WriteDotDescription(inks);
    }
}

// The printer id holds one density value for each ink, which serves all its dot sizes.
void AddDensityCorrection(HalftoneResources& sample) {
    std::vector<InkLines> lines;
    lines.reserve(INK_COUNT);
    // Three equal lines cover the largest case, as 2-bit dots have (1 << 2) - 1 = 3 sizes.
    for (int ink = 0; ink < INK_COUNT; ++ink) lines.push_back({ink, {DENSITY_LINE, DENSITY_LINE, DENSITY_LINE}});
    sample.resources[SAMPLE_INK_RESOURCE] = WriteInkResource(lines);

    HlcSource table;
    for (const int ink_set : {SAMPLE_INK_SET_MONO, SAMPLE_INK_SET_FOUR, SAMPLE_INK_SET_SIX}) {
        for (const int bits : DOT_BITS) {
            // The two classes keep their default, ANY_CLASS, so the ink set and the bit count are
            // what sets the blocks apart.
            HlcSource::Block block{ink_set, bits};
            // Each ink gets a row for each dot size, and each row holds the ink's own position.
            // That makes 6 rows for 1 bit and 18 for 2 bits, where ink 4 fills rows 12 to 14.
            for (int ink = 0; ink < INK_COUNT; ++ink) block.rows.insert(block.rows.end(), (1 << bits) - 1, {ink});
            table.blocks.push_back(block);
        }
    }
    sample.resources[HLC_TABLE_RESOURCE] = WriteHlcTable(table);
}

// One matrix serves all inks, each starting elsewhere in it; the second layer has it turned by half a circle.
void AddScreens(HalftoneResources& sample) {
    ScreenSource screen{BLUE_NOISE_SIZE, BLUE_NOISE_SIZE, MakeBlueNoise()};
    sample.resources[SAMPLE_SCREEN] = WritePlainScreen(screen, 12);
    // Thresholds lie row by row, so reversing the whole list moves the value at (x, y) to (width -
    // 1 - x, height - 1 - y). The new list is complete before it replaces the one it is read from.
    screen.thresholds = {screen.thresholds.rbegin(), screen.thresholds.rend()};
    sample.resources[SAMPLE_SCREEN + 1] = WritePlainScreen(screen, 12);

    constexpr int STEPS = INK_COUNT + 1;
    std::vector<TileStart> starts;
    starts.reserve(INK_COUNT);
    // With 7 steps for 6 inks, x takes the steps 0 to 5 and y the steps 0, 3, 6, 2, 5, 1. No step
    // repeats on either axis, because 7 is prime. Another INK_COUNT needs this checked again.
    for (int ink = 0; ink < INK_COUNT; ++ink) starts.push_back({{ink, STEPS}, {3 * ink % STEPS, STEPS}});
    sample.resources[SAMPLE_VINFO] = WriteVinfo(starts);
}

void AddModes(HalftoneResources& sample, int32_t media, int32_t intent) {
    // Gray has no colour set of its own and uses the RGB one, which has the gray tables.
    const int32_t colour_set = (intent == SAMPLE_INTENT_CMYK ? SAMPLE_CMYK_COLOUR_SET : SAMPLE_RGB_COLOUR_SET) + media;
    for (const int32_t ht_type : {SAMPLE_HT_SCREEN, SAMPLE_HT_DIFFUSION}) {
        for (const int bits : DOT_BITS) {
            // The sub type also picks the screen layer. AddScreens writes layers 0 and 1, so a
            // further sub type needs a further screen.
            for (int32_t sub_type = 0; sub_type < SAMPLE_SUB_TYPE_COUNT; ++sub_type) {
                sample.modes.push_back({.media_type = media,
                                        .intent_type = intent,
                                        .cm_sub_type = sub_type,
                                        .ht_type = ht_type,
                                        .bit_per_color = bits,
                                        .colour_set = colour_set,
                                        .dots = SAMPLE_DOTS + bits,
                                        .screen = SAMPLE_SCREEN + sub_type,
                                        .ink_resource = SAMPLE_INK_RESOURCE});
            }
        }
    }
}

// Plain media gets the four-ink tables and glossy media the six-ink ones, while dots, density
// correction and screens are shared. Modes are appended, so the loops decide their order in the
// list.
HalftoneResources MakeSampleResources() {
    HalftoneResources sample;
    AddColourSets(sample, SAMPLE_MEDIA_PLAIN, SampleInks::Four);
    AddColourSets(sample, SAMPLE_MEDIA_GLOSSY, SampleInks::Six);
    AddDots(sample);
    AddDensityCorrection(sample);
    AddScreens(sample);
    for (const int32_t media : {SAMPLE_MEDIA_PLAIN, SAMPLE_MEDIA_GLOSSY})
        for (const int32_t intent : {SAMPLE_INTENT_RGB, SAMPLE_INTENT_CMYK, SAMPLE_INTENT_GRAY})
            AddModes(sample, media, intent);
    return sample;
}

}  // namespace

// The first call builds the sample, and later calls return the same object. C++ makes this
// initialisation run once even with several threads.
const HalftoneResources& SampleHalftoneResources() {
    static const HalftoneResources sample = MakeSampleResources();
    return sample;
}

std::vector<uint8_t> BuildSampleHalftoneContainer() {
    // A copy, so that setting the packed flag leaves the shared sample as it was.
    HalftoneResources sample = SampleHalftoneResources();
    sample.packed = true;
    return sample.BuildContainer();
}

}  // namespace kova::samples
