// The colour-set document: reading, writing, the change of depth, and calibration of whatever LUT it holds.

#include "cmm/converter/lut_calibration.h"
#include "fuzz/fuzz_target.h"
#include "samples/icc_profile_builder.h"
#include "tests/support/colour_set_bytes.h"

namespace kova::fuzz {

std::vector<Input> Seeds() {
    const auto two_inks = [](const test::Numbers& node) { return test::Numbers{node[0], node[3]}; };
    return {test::ColourSetOfEveryKind(false), test::CmykColourSet({0, 128, 255}, {1, 2}, two_inks),
            test::CmykColourSet({0, 255}, {1, 2}, two_inks, "wlut")};
}

void Run(std::span<const uint8_t> input) {
    using namespace cmm;
    std::optional<ColourSetDocument> document = ColourSetDocument::Parse(input);
    if (!document) return;

    const Input written = document->Write();
    const std::optional<ColourSetDocument> reread = ColourSetDocument::Parse(written);
    Expect(reread && reread->Write() == written);

    static const Input link = samples::CmykLinkProfile(
        [](const samples::UnitColour& c) {
            return samples::UnitColour{1 - c[1], c[0] / 2, c[3], c[2]};
        },
        2);
    ApplyCalibration(link, *document);
    Expect(document->Write().size() == written.size());

    if (document->ConvertTo(document->Depth() == TableDepth::Bits8 ? TableDepth::Bits16 : TableDepth::Bits8))
        Expect(ColourSetDocument::Parse(document->Write()).has_value());
}

}  // namespace kova::fuzz
