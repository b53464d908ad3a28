// An ICC profile from its bytes to converted pixels. The last bytes of the input choose the chain and its settings.

#include "cmm/icc/profile_inspection.h"
#include "cmm/transform/cmm_transform.h"
#include "fuzz/fuzz_target.h"
#include "samples/icc_profiles.h"
#include "tests/support/cmm_rig.h"

namespace kova::fuzz {
namespace {

using namespace cmm;

// The last four bytes of the input, in this order. With single-byte members there is no padding,
// so the struct can be copied straight from the input, and Seeds() appends the same four bytes.
struct Choices {
    uint8_t chain;
    uint8_t quality_and_intent;
    uint8_t options;
    uint8_t converter;
};

// The intent sits in bits 2 and 3, above the two bits of the quality, so this is intent 1 there.
constexpr uint8_t RELATIVE_INTENT = 1 << 2;
constexpr uint32_t CURVE_OPTIONS = CMM_OPTION_INPUT_CURVES | CMM_OPTION_OUTPUT_CURVES;
// The options byte is taken modulo the nine sets, so 10 picks the second. New sets belong at the
// end, or existing inputs change their meaning.
constexpr uint32_t OPTION_SETS[] = {
    0,
    CMM_OPTION_BLACK_POINT_COMPENSATION | CMM_OPTION_TETRAHEDRAL,
    CMM_OPTION_INK_LIMIT | CURVE_OPTIONS,
    CMM_OPTION_PRESERVE_BLACK | CMM_OPTION_PURE_CYAN,
    CMM_OPTION_GAMUT_CHECK,
    CMM_OPTION_TO_CONNECTION_SPACE | CURVE_OPTIONS,
    CMM_OPTION_TO_CONNECTION_SPACE | CMM_OPTION_LAB_CONNECTION,
    CMM_OPTION_FROM_CONNECTION_SPACE | CMM_OPTION_BLACK_POINT_COMPENSATION | CURVE_OPTIONS,
    CMM_OPTION_FROM_CONNECTION_SPACE | CMM_OPTION_LAB_CONNECTION | CURVE_OPTIONS,
};

// Grids of four inputs and more take seconds at most settings, and run no code that smaller ones do not.
bool IsSlow(const IccProfile& profile, const test::CmmChainSettings& settings) {
    // Unsampled chains build no large grid unless black is preserved, so they pass whatever their
    // channel count.
    if (settings.quality == CmmQuality::Unsampled && !settings.options.HasAny(CMM_OPTION_PRESERVE_BLACK)) return false;
    const int32_t channels = ChannelCountOfSpaceCode(ProfileDataSpace(profile));
    const bool small_grid = settings.quality == CmmQuality::Normal && !settings.options.HasAny(CMM_OPTION_GAMUT_CHECK);
    // In a device link this field holds the output space, which can have more than three channels.
    // A CMYK link thus passes at Normal quality, 4 being within the limit, but is slow once the
    // gamut check lowers it to 3.
    return ChannelCountOfSpaceCode(ProfileConnectionSpace(profile)) > (small_grid ? 4 : 3) ||
           (channels > 3 && !small_grid);
}

// The tag count comes from the input, so it is capped at 32. A tag that fails to load is no error
// here.
void ParseEveryTag(IccProfile& profile) {
    constexpr int32_t ENOUGH = 32;
    for (int32_t i = 0; i < std::min(profile.GetTagCount(), ENOUGH); ++i)
        LoadTagBySignature(profile, profile.GetTagInfo(i).signature);
}

// Five chains, taken modulo: a choice of 7 gives the third, from the profile to the display. The
// display profile is sound, so a bad profile is also tried on either side of a good one.
std::vector<Input> ChooseChain(const Input& profile, uint8_t choice) {
    static const Input display = samples::StandardRgbProfile().Build();
    const std::vector<Input> chains[] = {
        {profile}, {profile, profile}, {profile, display}, {display, profile}, {display, profile, display}};
    return chains[choice % std::size(chains)];
}

// Stores each type under a signature of the same name, so that ParseEveryTag comes to it. The body
// is 24 zeros, a plain start for the search.
Input Described(samples::IccProfileBuilder profile) {
    for (const char* type : {"chrm", "clro", "clrt", "crdi", "devs", "mluc", "ncol", "ncl2", "pseq", "rcs2", "scrn",
                             "bfd ", "desc", "grdi", "ebbp"})
        profile.Set(type, samples::FixedNumbersTag(type, std::vector(24, 0.0)));
    return profile.Build();
}

}  // namespace

std::vector<Input> Seeds() {
    using namespace samples;
    const ColourFunction same = [](const UnitColour& colour) { return colour; };
    const std::vector curves = {CurveEntriesTag({0, 9000, 65535}), CurveFormulaTag(4, {2, 1, 0, 1, 0.1, 0, 0}),
                                CurveEntriesTag({})};
    const MultiLutContent stages = {3, 3, curves, {{{2, 3, 2}, 3, same}}, 1, curves, std::vector(12, 0.3), curves};
    const Input profiles[] = {
        Described(StandardRgbProfile().Set("rTRC", curves[0])),
        GrayProfile("Lab ").Build(),
        PrinterProfile({.input_points = 2, .output_points = 2}).Build(),
        PrinterProfile({.major_version = 4, .connection_space = "XYZ ", .input_points = 2, .output_points = 2}).Build(),
        IccProfileBuilder("spac", "RGB ", "XYZ ", 4)
            .Set("A2B0", LutAToBTag(stages))
            .Set("B2A0", LutBToATag(stages))
            .Build(),
        IccProfileBuilder("abst", "Lab ", "Lab ").Set("A2B0", Lut8Tag({{{2, 2, 2}, 3, same}})).Build(),
        CmykLinkProfile(same, 2),
    };
    std::vector<Input> seeds;
    for (const Input& profile : profiles) {
        for (uint8_t options = 0; options < std::size(OPTION_SETS); ++options) {
            // Seven profiles by nine option sets make variants 0 to 62. The number also serves as
            // the converter byte: variant 12 is the gray profile with option set 3 at Normal
            // quality, in 8 bits (bit 1 clear) and with curves (bit 2 set).
            const auto variant = static_cast<uint8_t>(seeds.size());
            // One-sided options get chain 0, the profile alone.
            const uint8_t chain = OPTION_SETS[options] & ONE_SIDED_OPTIONS ? 0 : variant;
            // Most are unsampled, which reaches all the arithmetic a hundred times sooner.
            const auto quality = static_cast<uint8_t>(variant % 4 == 0 ? CmmQuality::Normal : CmmQuality::Unsampled);
            seeds.push_back(profile);
            seeds.back().insert(seeds.back().end(),
                                {chain, static_cast<uint8_t>(quality | RELATIVE_INTENT), options, variant});
        }
    }
    return seeds;
}

void Run(std::span<const uint8_t> input) {
    if (input.size() < sizeof(Choices)) return;
    Choices choices;
    // Copied because the bytes may lie at any alignment. An input of exactly four bytes leaves an
    // empty profile, which goes to CmmOpenProfile like any other.
    std::memcpy(&choices, input.last(sizeof choices).data(), sizeof choices);
    const Input bytes(input.begin(), input.end() - sizeof choices);
    CmmProfileHandle profile;
    if (CmmOpenProfile(test::InMemory(bytes), &profile) != CmmError::None) return;
    ParseEveryTag(*profile);

    const test::CmmChainSettings settings = {
        .quality = static_cast<CmmQuality>(choices.quality_and_intent & 3),
        .options = {OPTION_SETS[choices.options % std::size(OPTION_SETS)],
                    {{90, 90, 90, 90}, 250},
                    static_cast<BlackPreservation>(choices.converter >> 7)},
        .intent = static_cast<RenderingIntent>(choices.quality_and_intent >> 2 & 3)};
    // Has to come before the rig is built, where the costly work would start. Only the input's own
    // profile is looked at.
    if (IsSlow(*profile, settings)) return;

    test::CmmRig rig(ChooseChain(bytes, choices.chain), settings);
    const int bits = choices.converter & 2 ? 16 : 8;
    const uint32_t flags = (choices.converter & CMM_CONVERT_DITHER) |
                           (choices.converter & 4 ? CMM_CONVERT_INPUT_CURVES | CMM_CONVERT_OUTPUT_CURVES : 0);
    // The channel count comes from the rig, since the chain may start with the display profile
    // instead of the input's.
    rig.Convert(test::TestPixels(24, rig.SourceChannels(), bits), bits, flags);
    // Anything else would be a stage that the converter described wrongly, or an exception of another kind.
    Expect(rig.Error() != CmmError::BadPixelLayout);
    // An error of kind Other is tolerated only when the chosen options preserve black.
    Expect(rig.Error() != CmmError::Other || settings.options.HasAny(CMM_OPTION_PRESERVE_BLACK));
}

}  // namespace kova::fuzz
