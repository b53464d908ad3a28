// A calibration resource as the host hands it in: checked against a media profile, then its device link applied to a
// small colour set. The input is a byte that chooses whether to convert, and the resource, which is also tried as the
// media profile beside a sound one.

#include "base/util/calibration_check.h"
#include "cmm/codec/packed_table.h"
#include "cmm/converter/colour_converter.h"
#include "fuzz/fuzz_target.h"
#include "halftone/frontend/resource/calibration_payload.h"
#include "samples/calibration_resource.h"
#include "samples/halftone/colour_set_builder.h"
#include "samples/icc_profile_builder.h"
#include "samples/icc_profiles.h"

namespace kova::fuzz {
namespace {

using namespace samples;

constexpr std::string_view MEDIA_NAME = "plain paper";
// A conversion takes a hundred times as long as the rest, so the checks get inputs of their own.
constexpr uint8_t CONVERT = 0;
constexpr uint8_t ONLY_CHECK = 1;
// A packed link is taken only when it is longer than the header of a block.
constexpr size_t BLOCK_HEADER_SIZE = 768;

const Input& SoundLink() {
    static const Input link = CmykLinkProfile([](const UnitColour& inks) { return inks; }, 2);
    return link;
}

void Check(std::span<const uint8_t> resource, std::span<const uint8_t> profile) {
    CalibrationCheck check;
    check.SetResource(resource);
    check.IsValidResource();
    check.CheckMediaProfile(profile, true, true);
    check.MatchProfile(profile);
    check.TakeMessage();
}

void Calibrate(std::span<const uint8_t> resource, bool convert) {
    static const Input colour_set = ColourSetBuilder().Grid(CmykSeparationTable(SampleInks::Four, 3)).Rstp().Build();
    const std::optional<std::span<const uint8_t>> payload = halftone::GetPayload(resource);
    if (!payload || payload->empty() || !convert) return;

    cmm::ColourConverter converter;
    Expect(converter.Open(colour_set) == KOVA_OK);
    if (converter.SetParam(cmm::ConverterParam::Calibration, static_cast<int32_t>(payload->size()), payload->data()) !=
        KOVA_OK)
        return;
    int32_t size = 0;
    if (converter.Convert(cmm::CONVERT_COLOUR_SET, size, nullptr) != KOVA_OK) return Expect(size == 0);
    Input converted(static_cast<size_t>(size));
    Expect(converter.Convert(cmm::CONVERT_COLOUR_SET, size, converted.data()) == KOVA_OK);
}

}  // namespace

std::vector<Input> Seeds() {
    Input packed;
    Expect(cmm::PackTable(CmykLinkProfile(SmoothInkCorrection, 5), packed) == 0 && packed.size() > BLOCK_HEADER_SIZE);
    std::vector<Input> seeds;
    for (const Input& resource : {CalibrationResource(SoundLink(), MEDIA_NAME), packed, MediaProfile(MEDIA_NAME)}) {
        for (const uint8_t choice : {CONVERT, ONLY_CHECK}) {
            seeds.push_back({choice});
            seeds.back().insert(seeds.back().end(), resource.begin(), resource.end());
        }
    }
    return seeds;
}

void Run(std::span<const uint8_t> input) {
    if (input.empty()) return;
    const bool convert = input[0] == CONVERT;
    input = input.subspan(1);
    static const Input media = MediaProfile(MEDIA_NAME);
    static const Input sound = CalibrationResource(SoundLink(), MEDIA_NAME);
    Check(input, media);
    Check(sound, input);
    Calibrate(input, convert);
}

}  // namespace kova::fuzz
