/*
 * Checks a converter that returns a CMYK lookup table unchanged, reads it through a calibration
 * link profile, or fills one output channel from the others. A test opens a colour set, sets
 * parameters, calls Convert with a null buffer to run it and learn the size, then calls it again
 * to fetch the bytes. Expected tables come from a formula and are compared after unpacking. The
 * fixture holds the converter and the size that the first call writes and the second reads. The
 * refusal tests pin which error code a misuse gives.
 */
#include "cmm/converter/colour_converter.h"

#include <gtest/gtest.h>

#include "samples/icc_profile_builder.h"
#include "samples/icc_profiles.h"
#include "tests/support/colour_set_bytes.h"

namespace kova::cmm {
namespace {

using samples::UnitColour;
using test::CmykColourSet;
using test::Numbers;

const Numbers AXIS = {0, 40, 128, 200, 255};
const std::vector<uint8_t> INKS = {1, 2, 3, 0};

// Not linear, and different for each input.
Numbers Separate(const Numbers& node) {
    // Integer arithmetic keeps the results within a byte: an input of 255 gives 108 + 127 = 235 in
    // the first channel, and node {128, 40, 200, 255} gives {91, 20, 151, 191}.
    return {node[0] * node[0] / 600 + node[0] / 2, node[1] / 2, (node[2] + node[3]) / 3, node[3] * 3 / 4};
}

ByteBuffer Link(const samples::ColourFunction& function) {
    return samples::CmykLinkProfile(function, 3);
}

const ByteBuffer& IdentityLink() {
    static const ByteBuffer link = Link([](const UnitColour& colour) { return colour; });
    return link;
}

Numbers LutOf(const ByteBuffer& colour_set) {
    ByteBuffer unpacked;
    // EXPECT is used because gtest's ASSERT macros need a function that returns void. Plain sets
    // pass through here too, so UnpackTable has to accept a table that is not packed.
    EXPECT_EQ(UnpackTable(colour_set, unpacked), 0);
    return ColourSetDocument::Parse(unpacked).value().LutTable();
}

void ExpectWithinOne(const Numbers& values, const Numbers& expected) {
    // The sizes must agree before the loop indexes both. A failed ASSERT leaves only this helper,
    // and the calling test runs on.
    ASSERT_EQ(values.size(), expected.size());
    for (size_t i = 0; i < values.size(); ++i) ASSERT_NEAR(values[i], expected[i], 1) << i;
}

class ColourConverterTest : public testing::Test {
protected:
    // The converter takes sizes in bytes, so three int32_t values are announced as 12 and three
    // doubles as 24.
    template <typename T>
    KovaErrorCode Set(ConverterParam kind, const std::vector<T>& values) {
        return converter.SetParam(kind, static_cast<int32_t>(values.size() * sizeof(T)), values.data());
    }

    KovaErrorCode Run() { return converter.Convert(CONVERT_COLOUR_SET, size, nullptr); }

    ByteBuffer RunAndFetch() {
        EXPECT_EQ(Run(), KOVA_OK);
        ByteBuffer result(size);
        EXPECT_EQ(converter.Convert(CONVERT_COLOUR_SET, size, result.data()), KOVA_OK);
        return result;
    }

    // Inks 200 and 224 with weights of 1.46 and 2, the derived ink, and no dot gain; the ratio is 1 : 4.
    void SetUpDerivedInk(const Numbers& codes = {224, DERIVED_INK_CODE, 200}) {
        // The set stores its channels as 200, 224, derived, but the parameter arrays run in the
        // order of codes: weight 2048 belongs to 224 and 1500 to 200. The constant 99 shows up in
        // the result if a run fails to overwrite the derived channel.
        const auto outputs = [](const Numbers& node) { return Numbers{node[0], node[1], 99}; };
        ASSERT_EQ(converter.Open(CmykColourSet(AXIS, {200, 224, DERIVED_INK_CODE}, outputs)), KOVA_OK);
        // The count comes first because arrays are measured against it, and the codes come before
        // the ratios, which are refused without them.
        ASSERT_EQ(Set(ConverterParam::InkCount, Numbers{3}), KOVA_OK);
        // The results go unchecked from here, since one test passes codes that do not fit the
        // channels and looks for the error at Run.
        Set(ConverterParam::InkCodes, codes);
        Set(ConverterParam::InkWeights, Numbers{2048, 1024, 1500});
        Set(ConverterParam::GammaA, Numbers(3, 100));
        Set(ConverterParam::GammaB, Numbers(3, 100));
        Set(ConverterParam::RatioNumerator, std::vector{9.0, 9.0, 1.25});
        Set(ConverterParam::RatioDenominator, std::vector{0.0, 9.0, 9.0});
        Set(ConverterParam::DerivedScale, Numbers{150});
    }

    ColourConverter converter;
    int32_t size = -1;
};

TEST_F(ColourConverterTest, HandsBackTheSourceWhenThereIsNothingToDo) {
    const ByteBuffer source = CmykColourSet(AXIS, INKS, Separate);
    ASSERT_EQ(converter.Open(source), KOVA_OK);
    // Null data is accepted for the calibration and leaves no step to run, so the bytes come back
    // exactly, not even packed.
    EXPECT_EQ(converter.SetParam(ConverterParam::Calibration, 10, nullptr), KOVA_OK);
    EXPECT_EQ(RunAndFetch(), source);
}

TEST_F(ColourConverterTest, AnIdentityLinkLeavesTheNodes) {
    const ByteBuffer source = CmykColourSet(AXIS, INKS, Separate);
    ASSERT_EQ(converter.Open(source), KOVA_OK);
    ASSERT_EQ(Set(ConverterParam::Calibration, IdentityLink()), KOVA_OK);
    const ByteBuffer result = RunAndFetch();
    EXPECT_EQ(codec::ReadTableWrapper(result).kind, codec::WrapperKind::Planar);
    ExpectWithinOne(LutOf(result), LutOf(source));
}

TEST_F(ColourConverterTest, APackedLinkThatSwapsCyanAndMagentaTransposesTheLut) {
    ByteBuffer packed;
    ASSERT_EQ(PackTable(Link([](const UnitColour& c) { return UnitColour{c[1], c[0], c[2], c[3]}; }), packed), 0);
    ASSERT_EQ(converter.Open(CmykColourSet(AXIS, INKS, Separate)), KOVA_OK);
    ASSERT_EQ(Set(ConverterParam::Calibration, packed), KOVA_OK);
    // The link acts on the inputs of the LUT: node {40, 128, 0, 0} receives what the source holds
    // at {128, 40, 0, 0}, which is {91, 20, 0, 0}. The four axes are equal, so a swapped node is
    // again a node.
    const auto swapped = [](const Numbers& n) { return Separate({n[1], n[0], n[2], n[3]}); };
    ExpectWithinOne(LutOf(RunAndFetch()), LutOf(CmykColourSet(AXIS, INKS, swapped)));
}

TEST_F(ColourConverterTest, ALinkThatHalvesEveryInkSamplesBetweenTheNodes) {
    const auto scaled = [](int divisor) {
        // Captured by value because divisor is gone once scaled returns.
        return [=](const Numbers& n) {
            return Numbers{n[0] / divisor, n[1] / divisor, n[2] / divisor, n[3] / divisor};
        };
    };
    ASSERT_EQ(converter.Open(CmykColourSet(AXIS, INKS, scaled(1))), KOVA_OK);
    Set(ConverterParam::Calibration, Link([](const UnitColour& c) {
            return UnitColour{c[0] / 2, c[1] / 2, c[2] / 2, c[3] / 2};
        }));
    // Node 40 is looked up at 20, between the nodes 0 and 40. The source is linear, so
    // interpolation returns 20 itself; odd values such as 255 / 2 = 127 need the tolerance of one.
    ExpectWithinOne(LutOf(RunAndFetch()), LutOf(CmykColourSet(AXIS, INKS, scaled(2))));
}

TEST_F(ColourConverterTest, NeverReportsAnUncalibratedResultAsCalibrated) {
    const ByteBuffer sound = CmykColourSet(AXIS, INKS, Separate);
    const auto one_ink = [](const Numbers&) { return Numbers{0}; };
    const ByteBuffer rgb =
        test::ColourSetBytes({test::GridTag("clut", {AXIS, AXIS, AXIS}, {0}, one_ink), test::Tag("rstp", {1})});
    const struct {
        const char* what;
        ByteBuffer source;
        ByteBuffer calibration;
    } cases[] = {
        {"three inputs", rgb, IdentityLink()},
        {"flat axis", CmykColourSet({9, 9}, INKS, Separate), IdentityLink()},
        {"16-bit grid", CmykColourSet({0, 0xFF00}, {0}, one_ink, "wlut"), IdentityLink()},
        {"16-bit values, which do not pack", CmykColourSet(AXIS, INKS, Separate, "wlut"), IdentityLink()},
        {"cut profile", sound, ByteBuffer(IdentityLink().begin(), IdentityLink().end() - 100)},
        {"no profile", sound, ByteBuffer(500, 1)},
        {"printer profile, which leads to Lab", sound, samples::PrinterProfile().Build()},
    };
    for (const auto& test : cases) {
        // Each source opens, so the error has to come from the calibration. The answer of Set is
        // ignored, and Run must fail whatever it was.
        ASSERT_EQ(converter.Open(test.source), KOVA_OK) << test.what;
        Set(ConverterParam::Calibration, test.calibration);
        EXPECT_EQ(Run(), KOVA_ERR_RESOURCE) << test.what;
        EXPECT_EQ(size, 0) << test.what;

        // With a buffer as large as the source, a size check alone could let the fetch pass. It is
        // refused as a misplaced call, since the failed run left nothing to hand out.
        ByteBuffer fetched(test.source.size());
        size = static_cast<int32_t>(fetched.size());
        EXPECT_EQ(converter.Convert(CONVERT_COLOUR_SET, size, fetched.data()), KOVA_ERR_PARAM) << test.what;
    }
}

TEST_F(ColourConverterTest, AFetchWithTheSizeOfTheSourceDoesNotGetTheSource) {
    ByteBuffer source = CmykColourSet(AXIS, INKS, Separate);
    ASSERT_EQ(converter.Open(source), KOVA_OK);
    Set(ConverterParam::Calibration, IdentityLink());
    ASSERT_EQ(Run(), KOVA_OK);
    // The calibrated result is packed and differs in length from the plain source, so this size
    // must not fit.
    size = static_cast<int32_t>(source.size());
    EXPECT_EQ(converter.Convert(CONVERT_COLOUR_SET, size, source.data()), KOVA_ERR_BUFFER);
}

TEST_F(ColourConverterTest, DerivesAnInkFromTheWeightedSumOfTheOthers) {
    SetUpDerivedInk();
    const auto expected = [](const Numbers& node) {
        // Ink 200 counts once and ink 224 twice, with the doubled value capped at 255 before the
        // sum. Values 40 and 128 give 40 + 255 = 295 and an ink of (885 + 2) / 4 = 221, where the
        // 2 rounds to the nearest. Values 200 and 200 would give 341, which the outer limit brings
        // to 255.
        const int32_t sum = node[0] + std::min(2 * node[1], 255);
        return Numbers{node[0], node[1], std::min((3 * sum + 2) / 4, 255)};
    };
    EXPECT_EQ(LutOf(RunAndFetch()), LutOf(CmykColourSet(AXIS, {200, 224, DERIVED_INK_CODE}, expected)));
}

TEST_F(ColourConverterTest, FailsADerivedInkRunThatLacksAnything) {
    // Each block starts from a complete setup and spoils one thing, so an earlier fault cannot
    // cause a later error. Here code 225 leaves channel 224 without parameters.
    SetUpDerivedInk({225, DERIVED_INK_CODE, 200});
    EXPECT_EQ(Run(), KOVA_ERR_PARAM) << "a channel without its ink";
    SetUpDerivedInk();
    // The count grows to 4 while the arrays still hold three values.
    Set(ConverterParam::InkCount, Numbers{4});
    EXPECT_EQ(Run(), KOVA_ERR_PARAM) << "more inks than values";
    SetUpDerivedInk();
    Set(ConverterParam::RatioNumerator, std::vector{1.0, 1.0, 0.0});
    EXPECT_EQ(Run(), KOVA_ERR_PARAM) << "no ratio";
    SetUpDerivedInk();
    // Opening another set keeps the parameters: if they were dropped, the run would have nothing
    // to do and would succeed.
    ASSERT_EQ(converter.Open(CmykColourSet(AXIS, INKS, Separate)), KOVA_OK);
    EXPECT_EQ(Run(), KOVA_ERR_RESOURCE) << "no channel for the derived ink";
}

TEST_F(ColourConverterTest, RefusesADamagedColourSetAndKeepsTheOneItHas) {
    const ByteBuffer plain = CmykColourSet(AXIS, INKS, Separate);
    ByteBuffer packed;
    ASSERT_EQ(PackTable(plain, packed), 0);
    ByteBuffer garbled_stream = packed;
    // The first 24 bytes stay intact, so the damage lies only in what follows them.
    std::fill(garbled_stream.begin() + 24, garbled_stream.end(), 0xFF);
    const struct {
        const char* what;
        ByteBuffer bytes;
    } cases[] = {
        {"cut plain", ByteBuffer(plain.begin(), plain.end() - 4)},  // into the rstp tag, past its padding
        {"cut packed", ByteBuffer(packed.begin(), packed.end() - 8)},
        {"garbled packed", garbled_stream},
        {"no rstp", test::ColourSetBytes({test::GridTag("clut", {AXIS, AXIS, AXIS, AXIS}, INKS, Separate)})},
    };
    for (const auto& test : cases) {
        // Both ways in are tried: a fresh converter, and a new source for one that is already
        // open.
        EXPECT_EQ(ColourConverter().Open(test.bytes), KOVA_ERR_RESOURCE) << test.what;
        ASSERT_EQ(converter.Open(packed), KOVA_OK);
        EXPECT_EQ(
            converter.SetParam(ConverterParam::Source, static_cast<int32_t>(test.bytes.size()), test.bytes.data()),
            KOVA_ERR_RESOURCE)
            << test.what;
        // Getting the packed bytes back as they were given shows that the refused source replaced
        // nothing.
        EXPECT_EQ(RunAndFetch(), packed) << test.what;
    }
}

TEST_F(ColourConverterTest, RefusesCallsOutOfOrderAndBadValues) {
    // A failed Open leaves nothing to work on, so setting and running are refused as well.
    EXPECT_EQ(converter.Open(ByteBuffer(100, 'K')), KOVA_ERR_RESOURCE);
    EXPECT_EQ(Set(ConverterParam::InkCount, Numbers{3}), KOVA_ERR_PARAM);
    EXPECT_EQ(Run(), KOVA_ERR_PARAM);

    ASSERT_EQ(converter.Open(CmykColourSet(AXIS, INKS, Separate)), KOVA_OK);
    // An array does not fit before InkCount is set; afterwards these two values fail against a
    // count of 3.
    EXPECT_EQ(Set(ConverterParam::InkWeights, Numbers{1, 2}), KOVA_ERR_BUFFER);
    ASSERT_EQ(Set(ConverterParam::InkCount, Numbers{3}), KOVA_OK);
    EXPECT_EQ(Set(ConverterParam::InkWeights, Numbers{1, 2}), KOVA_ERR_BUFFER);
    EXPECT_EQ(Set(ConverterParam::RatioDenominator, std::vector(3, 1.0)), KOVA_ERR_PARAM);
    ASSERT_EQ(Set(ConverterParam::InkCodes, Numbers{1, 2, 3}), KOVA_OK);
    EXPECT_EQ(Set(ConverterParam::RatioNumerator, std::vector(3, 1.0)), KOVA_ERR_PARAM);
    EXPECT_EQ(converter.SetParam(ConverterParam::DerivedScale, 4, nullptr), KOVA_ERR_PARAM_NOT_SUPPORT);
    EXPECT_EQ(converter.SetParam(ConverterParam::Calibration, -1, &size), KOVA_ERR_BUFFER);
    EXPECT_EQ(Set(ConverterParam{10}, Numbers{1}), KOVA_ERR_PARAM);
    EXPECT_EQ(converter.Convert(5, size, nullptr), KOVA_ERR_PARAM_NOT_SUPPORT);
    EXPECT_EQ(converter.Convert(7, size, nullptr), KOVA_ERR_PARAM);
    converter.Close();
    EXPECT_EQ(Run(), KOVA_ERR_PARAM);
}

}  // namespace
}  // namespace kova::cmm
