/*
 * Runs the calibration check against resources and profiles built as matching pairs, then damaged
 * or cut at chosen places. A resource is set first and judged or matched afterwards, and a refusal
 * can leave one message, which taking it clears. The expected texts are compared exactly, with
 * their spelling.
 */
#include "base/util/calibration_check.h"

#include <gtest/gtest.h>

#include "tests/support/calibration_pair.h"

namespace kova {
namespace {

using test::CalibrationPair;

TEST(CalibrationCheck, TakesResourcesWithAWholeHeaderAndASignature) {
    CalibrationPair pair;
    CalibrationCheck check;
    // 768 bytes are refused, so the header needs at least one byte after it.
    check.SetResource(std::span(pair.resource).first(769));
    EXPECT_TRUE(check.IsValidResource());

    check.SetResource(std::span(pair.resource).first(768));
    EXPECT_FALSE(check.IsValidResource());
    EXPECT_EQ(check.TakeMessage(), "");

    pair.resource[3] = 'X';
    check.SetResource(pair.resource);
    EXPECT_FALSE(check.IsValidResource());
    EXPECT_EQ(check.TakeMessage(), "CALIB:Calib Resource is illegal data.!\n");
    EXPECT_EQ(check.TakeMessage(), "");
}

TEST(CalibrationCheck, TakesPrinterProfilesInAColourSpaceOfThePrinter) {
    CalibrationCheck check;
    // CMYK passes with the first flag set but not with the second alone, and GRAY passes with
    // neither.
    EXPECT_TRUE(check.CheckMediaProfile(CalibrationPair("CMYK").profile, true, false));
    EXPECT_TRUE(check.CheckMediaProfile(CalibrationPair("GRAY").profile, false, false));
    EXPECT_FALSE(check.CheckMediaProfile(CalibrationPair("CMYK").profile, false, true));
    EXPECT_FALSE(check.CheckMediaProfile(CalibrationPair("RGB ").profile, true, false));
    // Two refusals came before this, yet the text is there once.
    EXPECT_EQ(check.TakeMessage(), "CALIB:Media Profile is illegal data(color spase).!\n");

    const CalibrationPair pair;
    EXPECT_FALSE(check.CheckMediaProfile(std::span(pair.profile).first(127), true, true));
    EXPECT_EQ(check.TakeMessage(), "CALIB:Media Profile is illegal data.!\n");
}

TEST(CalibrationCheck, NamesTheFirstDifferenceFromTheProfile) {
    const struct {
        size_t offset;
        uint8_t value;
        const char* field;
    } CHANGES[] = {
        {16, 'X', "Color Space"}, {3, 1, "File size"},      {35, 59, "Create date"},
        {156, 'x', "File name"},  {155, 5, "File name"},    {132, 'x', "File name"},   // text, its length, the tag
        {128, 0xFF, "File name"}, {136, 0xFF, "File name"}, {152, 0xFF, "File name"},  // counts beyond the profile
    };
    for (const auto& [offset, value, field] : CHANGES) {
        CalibrationPair pair;
        CalibrationCheck check;
        check.SetResource(pair.resource);
        // The untouched pair has to match first, so that the refusal below can come only from the
        // one changed byte.
        ASSERT_TRUE(check.MatchProfile(pair.profile));

        // Numbers in the profile are big-endian: 0xFF at offset 152 raises the text length to at
        // least 0xFF000000, while 5 at offset 155 changes only its low byte.
        pair.profile[offset] = value;
        EXPECT_FALSE(check.MatchProfile(pair.profile)) << offset;
        EXPECT_EQ(check.TakeMessage(),
                  "CALIB:" + std::string(field) + " of Profile is different in Calib Resouce and Profile!\n");
    }
}

TEST(CalibrationCheck, MatchesAPackedTableWithEveryProfile) {
    std::vector<uint8_t> packed = {0x7A, 0xCF, 0x86, 0x5C, 0x7D, 0x90, 0x3C, 0xBA};
    // The zeros carry the resource past the 768 bytes that are too few.
    packed.resize(800);
    CalibrationCheck check;
    check.SetResource(packed);
    EXPECT_TRUE(check.MatchProfile(CalibrationPair().profile));
    // The mark excuses the resource from comparison, but an empty profile still fails.
    EXPECT_FALSE(check.MatchProfile({}));
}

}  // namespace
}  // namespace kova
