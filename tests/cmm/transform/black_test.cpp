// Black point compensation and black preservation.

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "cmm/icc/icc_profile.h"
#include "cmm/transform/black/black_point.h"
#include "cmm/transform/black/black_preservation.h"
#include "cmm/transform/black/cmy_search.h"
#include "cmm/transform/black/colorimetric_black.h"
#include "cmm/transform/black/ink_exchange.h"
#include "cmm/transform/cmm_transform.h"
#include "samples/icc_profiles.h"
#include "tests/support/cmm_rig.h"
#include "tests/support/icc_reference.h"

namespace kova::cmm {
namespace {

using namespace samples;
using enum RenderingIntent;
using test::CmmRig;
using test::Samples;

using FindBlack = BlackPointRecord (*)(IccProfile&, RenderingIntent);

double BlackLightness(FindBlack find, const IccBytes& bytes, RenderingIntent intent) {
    IccProfile profile(test::InMemory(bytes));
    const BlackPointRecord black = find(profile, intent);
    EXPECT_NEAR(test::ReferenceLab({0, black.y / 65536.0, 0})[0], black.lightness / 655.36, 0.05);
    return black.lightness / 655.36;
}

TEST(BlackPoint, OfAPrinterIsItsDarkestPrint) {
    for (const PrinterModel& model : {PrinterModel{.input_points = 9},
                                      {.major_version = 4, .input_points = 9},
                                      {.connection_space = "XYZ ", .input_points = 9}}) {
        const IccBytes printer = PrinterProfile(model).Build();
        EXPECT_NEAR(BlackLightness(SourceBlackPoint, printer, RelativeColorimetric), 15, 0.6);
        EXPECT_NEAR(BlackLightness(DestinationBlackPoint, printer, RelativeColorimetric), 15, 0.6);
        // The same printer that gives 15 for the relative intent must give exactly zero for the
        // absolute one.
        EXPECT_EQ(BlackLightness(DestinationBlackPoint, printer, AbsoluteColorimetric), 0);
        // This one is fitted to the dark end of the ramp, where a table over XYZ has too few nodes.
        if (model.connection_space == "XYZ ") continue;
        EXPECT_NEAR(BlackLightness(DestinationBlackPoint, printer, Perceptual), 15, 3);
    }
}

TEST(BlackPoint, FallsBackOnATableCornerOrOnTrueBlack) {
    // All outputs follow the first input alone, from `first` at 0 to `last` at 1. The fractions
    // used below fit 8 bits exactly (0.2 is 51, 0.4 is 102, 0.8 is 204), which is what permits a
    // tolerance of 0.01.
    const auto scanner = [](const char* space, int inputs, int outputs, double first, double last) {
        const auto ramp = [=](const UnitColour& in) { return UnitColour(outputs, std::lerp(first, last, in[0])); };
        const IccBytes table = Lut8Tag({{std::vector(inputs, 3), outputs, ramp}});
        return IccProfileBuilder("scnr", space, "Lab ").Set("A2B0", table).Set("B2A0", table).Build();
    };
    EXPECT_NEAR(BlackLightness(SourceBlackPoint, scanner("RGB ", 3, 3, 0.2, 1), Perceptual), 20, 0.01);
    // The dark corner of this table is at L* 80, but the answer stops at 50.
    EXPECT_NEAR(BlackLightness(SourceBlackPoint, scanner("RGB ", 3, 3, 0.8, 1), Perceptual), 50, 0.01);
    // This table has two inputs and one output although the header says CMYK and Lab. The expected
    // 40 is the value at its last corner, where the inks are full.
    EXPECT_NEAR(BlackLightness(SourceBlackPoint, scanner("CMYK", 2, 1, 1, 0.4), Perceptual), 40, 0.01);
    // The table that gave 20 for the perceptual intent counts for nothing with saturation, and the
    // CMYK one counts for nothing as a destination.
    EXPECT_EQ(BlackLightness(SourceBlackPoint, scanner("RGB ", 3, 3, 0.2, 1), Saturation), 0);
    EXPECT_EQ(BlackLightness(DestinationBlackPoint, scanner("CMYK", 2, 1, 1, 0.4), Perceptual), 0);
    EXPECT_EQ(BlackLightness(DestinationBlackPoint, StandardRgbProfile().Build(), RelativeColorimetric), 0);

    // Black points stored in a tag of another type count as none.
    const IccBytes mistyped = StandardRgbProfile().Set("ebbp", XyzTag(0.2, 0.2, 0.2)).Build();
    EXPECT_EQ(BlackLightness(SourceBlackPoint, mistyped, RelativeColorimetric), 0);
    EXPECT_EQ(BlackLightness(DestinationBlackPoint, mistyped, RelativeColorimetric), 0);
}

// Eight XYZ triples, the i-th with all three numbers at i/128. In a record that is i * 512, so `y`
// alone tells which triple was taken.
IccBytes StoredBlackPoints() {
    std::vector<double> numbers;
    for (int i = 1; i <= 8; ++i) numbers.insert(numbers.end(), 3, i / 128.0);
    return FixedNumbersTag("ebbp", numbers);
}

// The first four triples belong to the source and the next four to the destination, in the same
// order of intents. That order is not the one of the list below: saturation is fourth and absolute
// colorimetric third.
TEST(BlackPoint, StoredInTheProfileIsTakenByIntent) {
    const IccBytes bytes = StandardRgbProfile().Set("ebbp", StoredBlackPoints()).Build();
    IccProfile profile(test::InMemory(bytes));
    for (const auto& [intent, number] :
         {std::pair{Perceptual, 1}, {RelativeColorimetric, 2}, {Saturation, 4}, {AbsoluteColorimetric, 3}}) {
        EXPECT_EQ(SourceBlackPoint(profile, intent).y, number * 512);
        EXPECT_EQ(DestinationBlackPoint(profile, intent).y, (number + 4) * 512);
    }
}

TEST(BlackPoint, RootIsThatOfTheRisingBranch) {
    // Samples the response at x = 20, 21 and so on, to the right of the root at 12, so the fit has
    // to extrapolate.
    const auto root = [](double (*response)(double), int points = 10) {
        std::vector<RampPoint> ramp;
        for (int x = 20; x < 20 + points; ++x) ramp.push_back({static_cast<double>(x), response(x)});
        return FitQuadraticRoot(ramp);
    };
    // The other root, -30, lies on the falling branch and must not be returned.
    EXPECT_NEAR(root([](double x) { return (x - 12) * (x + 30) / 1000; }), 12, 1e-4);
    EXPECT_NEAR(root([](double x) { return (x - 12) / 100; }), 12, 1e-2);
    // The line crosses zero at 70, and the result is held at 50.
    EXPECT_EQ(root([](double x) { return (x - 70) / 100; }), 50);
    // A curve that stays above zero, a flat ramp and a ramp of only three points all give 0
    // instead of a root, the last although its points lie exactly on a line through 12.
    EXPECT_EQ(root([](double x) { return x * x + 1; }), 0);
    EXPECT_EQ(root([](double) { return 0.0; }), 0);
    EXPECT_EQ(root([](double x) { return x - 12; }, 3), 0);
}

TEST(BlackPointCompensation, MapsBlackToBlackAndKeepsWhite) {
    const IccBytes rgb = StandardRgbProfile().Build();
    const IccBytes printer = PrinterProfile({.input_points = 9}).Build();
    const test::CmmChainSettings compensated = {CmmQuality::High, {CMM_OPTION_BLACK_POINT_COMPENSATION}};

    // Black, a dark grey and white go to inks, and the printer's own profile then tells what those
    // inks look like. The first of each three results is L* in 8 bits, hence the division by 2.55.
    const Samples inks = CmmRig({rgb, printer}, compensated).Convert({0, 0, 0, 24, 24, 24, 255, 255, 255});
    const Samples printed = CmmRig({printer}, {CmmQuality::Unsampled}).Convert(inks);
    EXPECT_NEAR(printed.at(0) / 2.55, 15, 1.5);
    // Without compensation, L* 8 would be lost in the black.
    EXPECT_NEAR(printed.at(3) / 2.55, 19, 1);
    EXPECT_NEAR(printed.at(6), 255, 2);

    const Samples black_and_paper = {inks[0], inks[1], inks[2], inks[3], 0, 0, 0, 0};
    // Uncompensated, the printer's black of L* 15 shows as 38 in the standard RGB; compensated, it
    // must come close to 0 while bare paper stays 255.
    EXPECT_NEAR(CmmRig({printer, rgb}).Convert(black_and_paper).at(1), 38, 2);
    const Samples shown = CmmRig({printer, rgb}, compensated).Convert(black_and_paper);
    EXPECT_LE(shown.at(1), 6);
    EXPECT_EQ(shown.at(4), 255);

    // Between two matrices too: Y 6/128 is 61.
    const IccBytes raised = StandardRgbProfile().Set("ebbp", StoredBlackPoints()).Build();
    // The sixth stored triple is the destination black for the relative colorimetric intent.
    EXPECT_NEAR(CmmRig({rgb, raised}, compensated).Convert({0, 0, 0}).at(1), 61, 1);
}

// Links two printers that differ in black and dot gain. Link() reads the destination when it is
// called, so a test that wants another one must replace it first.
class BlackPreservingLink : public testing::Test {
protected:
    CmmRig Link(uint32_t bits, BlackPreservation kind = BlackPreservation::Colorimetric) const {
        return CmmRig({m_Source, m_Destination}, {CmmQuality::Normal, {.bits = bits, .black_preservation = kind}});
    }

    const IccBytes m_Source = PrinterProfile({.black_lightness = 18, .input_points = 9, .output_points = 2}).Build();
    IccBytes m_Destination =
        PrinterProfile({.major_version = 4, .dot_gain = 2.0, .input_points = 9, .output_points = 17}).Build();
};

TEST_F(BlackPreservingLink, KeepsBlackAloneAndTheColoursAsTheyWere) {
    for (const char* connection_space : {"Lab ", "XYZ "}) {
        m_Destination =
            PrinterProfile(
                {.connection_space = connection_space, .dot_gain = 2.0, .input_points = 9, .output_points = 17})
                .Build();
        CmmRig preserving = Link(CMM_OPTION_PRESERVE_BLACK), plain = Link(0);
        Samples black_ramp;
        for (int k = 0; k <= 255; k += 15) black_ramp.insert(black_ramp.end(), {0, 0, 0, k});
        // Makes sure that the comparison means something: the plain link prints K 120 with a
        // visible amount of cyan.
        ASSERT_GT(plain.Convert(black_ramp).at(4 * 8), 20);
        const Samples blacks = preserving.Convert(black_ramp);
        // Starts at the second pixel, because the first has no black and could not satisfy the
        // demand for some. From there black may not fall and the other three inks must be zero.
        for (size_t i = 4; i < black_ramp.size(); ++i)
            EXPECT_TRUE(i % 4 == 3 ? blacks.at(i) >= blacks[i - 4] && blacks[i] > 0 : blacks.at(i) == 0) << i;

        Samples source = test::TestPixels(300, 4);
        // Takes the black out of every other pixel; those must come back without black as well.
        for (size_t i = 3; i < source.size(); i += 8) source[i] = 0;
        const Samples inks = preserving.Convert(source);
        for (size_t i = 3; i < source.size(); i += 8) EXPECT_EQ(inks.at(i), 0);

        CmmRig proof({m_Destination},
                     {CmmQuality::Unsampled, {CMM_OPTION_TO_CONNECTION_SPACE | CMM_OPTION_LAB_CONNECTION}});
        const Samples wanted = proof.Convert(plain.Convert(source)), printed = proof.Convert(inks);
        const auto distance = [](int32_t a, int32_t b) { return std::abs(a - b); };
        // The mean absolute difference over all Lab samples, in 8-bit steps. Single pixels may
        // differ by more.
        EXPECT_LT(std::transform_reduce(wanted.begin(), wanted.end(), printed.begin(), 0.0, std::plus{}, distance) /
                      wanted.size(),
                  1.0);
    }
}

TEST_F(BlackPreservingLink, StaysWithinTheInkOfTheDarkestNode) {
    for (const auto kind : {BlackPreservation::InkExchange, BlackPreservation::ColorimetricAlt}) {
        const CmmRig rig = Link(CMM_OPTION_PRESERVE_BLACK, kind);
        ASSERT_EQ(rig.Error(), CmmError::None);
        const GridStage& stage = std::get<GridStage>(rig.Transform()->stage);
        EXPECT_EQ(stage.grid.points[0], kind == BlackPreservation::InkExchange ? 9 : 17);
        // The separation prints its deepest black with 75 % of the other inks.
        EXPECT_NEAR(stage.darkest.sum / 65535.0, 3.3, 0.1);
        // std::reduce without a start value sums in the type of the entries, so these must hold
        // more than 16 bits: the total passes 3 * 65535. The 2 leaves room for rounding.
        for (auto node = stage.grid.entries.begin(); node != stage.grid.entries.end(); node += 4)
            ASSERT_LE(std::reduce(node, node + 4), stage.darkest.sum + 2);
    }
}

TEST_F(BlackPreservingLink, KeepsTheChosenPrimariesPure) {
    const Samples primaries = {160, 0, 0, 0, 0, 160, 0, 0, 0, 0, 160, 0};
    m_Destination = PrinterProfile({.dot_gain = 3, .black_start = 0, .input_points = 5, .output_points = 9}).Build();
    const auto pure = [&](uint32_t bits) {
        const Samples inks = Link(bits).Convert(primaries);
        std::vector<bool> answers;
        // Sample 5 * i is ink i of pixel i. It is pure when the sum of the pixel's four inks is no
        // more than that ink.
        for (size_t i = 0; i < 3; ++i)
            answers.push_back(inks.at(5 * i) > 100 && inks[5 * i] == std::reduce(&inks[4 * i], &inks[4 * i] + 4));
        return answers;
    };
    EXPECT_EQ(pure(CMM_OPTION_PURE_MAGENTA), (std::vector{false, true, false}));
    // Preserving black at the same time must not make magenta pure, which was not asked for.
    EXPECT_EQ(pure(CMM_OPTION_PURE_CYAN | CMM_OPTION_PURE_YELLOW | CMM_OPTION_PRESERVE_BLACK),
              (std::vector{true, false, true}));
}

// Fills a CMYK grid from its node indices.
ColourGrid MakeGrid(int32_t points, int32_t outputs, const std::function<Samples(int c, int m, int y, int k)>& node) {
    ColourGrid grid = {std::vector(4, points), outputs};
    // Reads i as a number of four digits to the base `points`, black being the last and fastest.
    // With 9 points, node 3280 is (4, 4, 4, 4).
    for (int i = 0; i < points * points * points * points; ++i)
        for (const int32_t value :
             node(i / points / points / points, i / points / points % points, i / points % points, i % points))
            grid.entries.push_back(value);
    return grid;
}

TEST(CmySearch, InvertsTheProofOrSaysThatItCameOnlyClose) {
    const ColourGrid proof = MakeGrid(17, 3, [](int c, int m, int y, int k) {
        return Samples{60000 - 2000 * c - 500 * k, 1000 * m + 100 * c, 3000 * y};
    });
    // Nodes are about 4096 apart in ink. The second argument bounds the inks: four full ones here
    // leave the search free.
    const CmySearch search(proof, 4 * 65536);
    // The black has to be the same in both calls, since the lightness depends on it too.
    const CmySearch::Result inside = search.SearchCmyForLab(10000, search.LabOf({20000, 33333, 50000, 10000}));
    EXPECT_TRUE(inside.exact);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(inside.inks[i], (Cmy{20000, 33333, 50000})[i], 40);

    // At full black the lightest colour is 60000 - 16 * 500 = 52000, without cyan, so 60000 is out
    // of reach. The search must say so and still stay in the first cell of cyan.
    const CmySearch::Result too_light = search.SearchCmyForLab(65535, {60000, 8000, 24000});
    EXPECT_FALSE(too_light.exact);
    EXPECT_LT(too_light.inks[0], 4096);
    // Lightness 30000 would take 15 nodes of cyan. With a bound of 0 the answer must remain within
    // the first cell.
    EXPECT_LE(CmySearch(proof, 0).SearchCmyForLab(0, {30000, 8000, 24000}).inks[0], 4096);

    // Every other cell is flat along yellow, so only the larger cells can hold the target.
    const ColourGrid stepped = MakeGrid(17, 3, [](int c, int m, int y, int) {
        return Samples{2000 * c, 1000 * m, y / 4 * 8000};
    });
    // Integer division gives 0 at yellow nodes 0 to 3 and 8000 at node 4, so the wanted 500 lies
    // between nodes 3 and 4.
    const CmySearch::Result coarse = CmySearch(stepped, 4 * 65536).SearchCmyForLab(0, {9000, 5500, 500});
    EXPECT_TRUE(coarse.exact);
}

TEST(UnsolvedNodes, TakeTheirInksFromSolvedNeighbours) {
    // In an affine grid a node is the exact middle of its opposite neighbours, so the repair can
    // be compared for equality.
    const auto affine = [](int c, int m, int y, int k) {
        return Samples{1000 * c + 10 * k, 500 * m, 300 * y + 7 * c, 77};
    };
    const ColourGrid sound = MakeGrid(9, 4, affine);
    ColourGrid link = sound;
    std::vector<bool> unsolved(link.entries.size() / 4);
    // The first three are (4, 4, 4, 4) and its next neighbours in black and yellow, so unsolved
    // nodes touch each other. Node 4 is (0, 0, 0, 4), at the edge of three axes.
    for (const size_t node : {3280, 3281, 3289, 4}) {
        unsolved[node] = true;
        // Spoils only the first three inks; black keeps its 77, as a solved black would.
        std::fill_n(&link.entries[4 * node], 3, 60000);
    }
    SmoothUnsolvedNodes(link, unsolved);
    EXPECT_TRUE(link.entries == sound.entries);
}

TEST(InkExchange, StartsBlackEarlyAndPaysForItWithTheOtherInks) {
    // Black sets in at the third step; cyan then rises by half as much.
    ColourGrid link = MakeGrid(5, 4, [](int, int, int, int k) {
        const int32_t black = std::max(k - 2, 0) * 6144;
        return Samples{30000 + black / 2, 20000, 10000, black};
    });
    PreserveBlackGrid(link);
    EXPECT_EQ(InksOf(NodeAt(link, {0, 0, 0, 2})), (Cmyk{30000, 20000, 10000, 0}));
    // Black of 4096 is two thirds of the 6144 at the next step, as on a straight ramp from step 0.
    // Cyan pays half of it, 2048, the rate at which the two rise together (3072 for 6144). The
    // node without any other ink, checked above, stays as it was.
    EXPECT_EQ(InksOf(NodeAt(link, {1, 0, 0, 2})), (Cmyk{30000 - 2048, 20000, 10000, 4096}));
    EXPECT_EQ(InksOf(NodeAt(link, {1, 0, 0, 3})), (Cmyk{33072, 20000, 10000, 6144}));
}

TEST(ProofGrid, OfXyzBecomesLab) {
    for (const auto& [encoding, scale] :
         {std::pair{LabEncoding::Version4, 1.0}, {LabEncoding::Version2, 256.0 / 257}}) {
        // One axis with two nodes. XYZ has 32767 for 1.0, and the slightly negative Y of the first
        // node must come out as plain black.
        CmmGrid grid = {{{2}, 3, {0, -5, 0, 17610, 6035, 40000}}, SpaceId::Cmyk, SpaceId::Xyz};
        ConvertGridXyzToLab(grid, encoding);
        const UnitColour lab = test::ReferenceLab({17610 / 32767.0, 6035 / 32767.0, 40000 / 32767.0});
        // L* has 655.35 steps per unit, a* and b* have 256 around 32767. The version 2 encoding is
        // smaller by 256/257, so that 65535 becomes 65280.
        const UnitColour expected = {0, 32767, 32767, lab[0] * 655.35, 32767 + 256 * lab[1], 32767 + 256 * lab[2]};
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(grid.entries[i], expected[i] * scale, 8) << i;
        EXPECT_EQ(grid.output_space, SpaceId::Lab);
    }
}

}  // namespace
}  // namespace kova::cmm
