/*
 * Runs jobs on the simple transform path and judges them by what they emit: the printer stream is
 * read back into ink planes and compared with the dots drawn, or single commands and return codes
 * are checked. A job gets its table as a resource, is started, takes its values, and then has
 * pages started, drawn and ended. Output gathers in the rig until ExpectPrinted() takes it away,
 * which lets one job print several pages that are judged one by one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "samples/microweave_container.h"
#include "tests/support/dot_pages.h"

namespace kova::microweave {
namespace {

using Bytes = std::vector<uint8_t>;
using samples::SimpleTransformTable;
using test::DotPage;

// Out of order on purpose of the check: the page's ink 0 has code 3 and must come out as 0x13, so
// an ink matched by its position lands in the wrong plane.
const Bytes PAGE_INKS = {3, 1, 2};

// Codes 1 to 3 go out as 0x11 to 0x13. ExpectPrinted() relies on that distance of 0x10.
SimpleTransformTable Table(int32_t band_rasters, int8_t compression) {
    return {band_rasters, compression, {1, 2, 3, 0x81, 0x82, 0x83}, {0x11, 0x12, 0x13, 0x21, 0x22, 0x23}};
}

// The table is in place from construction on, so a test can still spoil it, or change the
// identifier, before Start().
struct SimpleJob : test::TaviRig {
    explicit SimpleJob(const SimpleTransformTable& table = Table(4, 0)) {
        resources[SIMPLE_TRANSFORM_TABLE_KEY] = BuildSimpleTransformTable(table);
    }

    Code Start(const DotPage& page) {
        const Code code = StartJob(page, INSTRUCTION_SIMPLE_TRANSFORM);
        return code ? code : Set(SetKind::BITLEN, page.bits);
    }

    void ExpectPrinted(const DotPage& page, int layer, int32_t left_offset) {
        // The exchange empties the output for the next page. Only the first page in the stream is
        // looked at, and at() throws if there is none.
        const auto printed = samples::ReadPrinterStream(std::exchange(output, {})).pages.at(0);
        // The count catches planes too many, and at() below throws for one under a wrong layer or
        // ink.
        EXPECT_EQ(std::ssize(printed.planes), page.inks);
        for (int32_t ink = 0; ink < page.inks; ++ink) {
            const samples::PlaneId id{layer, static_cast<uint8_t>(0x10 + PAGE_INKS[ink])};
            EXPECT_TRUE(test::ShowsInk(printed.planes.at(id), page, ink, left_offset));
        }
    }
};

TEST(SimpleTransform, PrintsEveryDotInItsPlace) {
    int trial = 0;
    for (const int32_t band_rasters : {1, 7, 90}) {
        for (const int8_t compression : {0, 1, 2, -2, 5, -128}) {
            for (const int32_t left_offset : {0, 3, 14, 21, 64}) {
                SCOPED_TRACE(++trial);
                DotPage page = test::RandomDots({1 + trial % 2, 5 + trial * 7 % 40, 3, 45}, trial);
                // Changes every second trial while the bits per dot change every trial, so all
                // four pairs come up.
                const auto long_form = static_cast<uint8_t>(trial / 2 % 2);
                SimpleJob job(Table(band_rasters, compression));
                ASSERT_EQ(job.Start(page), 0);
                job.Set(SetKind::ESCi_FORM, long_form);
                // The head number is expected in the stream as the layer in the long form only;
                // the short form gives layer 0.
                job.Set(SetKind::HEAD_NO, uint8_t{2});
                job.Set(SetKind::COMMAND_OPTION, CommandOption{.blank_data = trial % 7 == 0});

                // Rasters 10 to 29 are never handed over.
                ASSERT_EQ(MW_StartPage(job.job, left_offset, PAGE_INKS.data()), 0);
                ASSERT_EQ(job.Draw(page, 0, 10, 3), 0);
                ASSERT_EQ(job.Draw(page, 30, 45, 4), 0);
                ASSERT_EQ(MW_EndPage(job.job), 0);
                // The skipped rasters have to print blank. The inks of a raster lie next to each
                // other in the page, so one fill from ink 0 of raster 10 covers all inks of the 20
                // rasters.
                std::fill_n(page.Raster(0, 10).data(), 20 * page.inks * page.line_bytes, 0);
                job.ExpectPrinted(page, long_form ? 2 : 0, left_offset);
            }
        }
    }
}

TEST(SimpleTransform, FollowsABitLengthThatChangesBetweenPages) {
    SimpleJob job(Table(8, 1));
    ASSERT_EQ(job.Start({1, 16, 3, 20}), 0);
    for (const int32_t bits : {1, 2, 1}) {
        const DotPage page = test::SolidDots({bits, 16, 3, 20});
        ASSERT_EQ(job.Set(SetKind::BITLEN, bits), 0);
        // An offset of 15 dots is 15 bits at one bit per dot and 30 at two, so a bit length kept
        // from the page before would shift the dots.
        ASSERT_EQ(job.PrintPage(page, PAGE_INKS, 15), 0);
        job.ExpectPrinted(page, 0, 15);
    }
}

TEST(SimpleTransform, SendsOnlyTheColumnsAndBandsThatHoldDots) {
    DotPage page{2, 12, 2, 10};
    // Ink 1 of the page has code 1, hence 0x11 below. Raster 9 lies in the third band, which holds
    // just rasters 8 and 9: a move of 8, then two rows of three bytes. Shifted by two bits, 0xFF
    // becomes 0x3F, 0xC0 in the second row.
    page.Raster(1, 9)[4] = 0xFF;
    SimpleJob job(Table(4, 0));
    ASSERT_EQ(job.Start(page), 0);
    job.Set(SetKind::ESCi_FORM, uint8_t{0});
    ASSERT_EQ(job.PrintPage(page, PAGE_INKS, 21), 0);
    // 21 dots are one unit of 16, one byte and two bits; byte 5 lies in the unit that starts at dot 32.
    EXPECT_EQ(job.output, (Bytes{0x1B, '(', 'v',  4, 0,    8,    0,   0, 0,  //
                                 0x1B, '(', '$',  4, 0,    32,   0,   0, 0,  //
                                 0x1B, 'i', 0x11, 0, 2,    3,    0,   2, 0,  //
                                 0,    0,   0,    0, 0x3F, 0xC0, '\r'}));
}

TEST(SimpleTransform, CodesABandOnlyWhenThatIsShorterAndThenAtAnEvenWidth) {
    const auto sent = [](const Bytes& raster) {
        const DotPage page{1, static_cast<int32_t>(raster.size()), 1, 1, raster};
        SimpleJob job(Table(4, 2));
        job.Start(page);
        job.PrintPage(page, PAGE_INKS);
        const auto rows = samples::ParsePrinterCommands(job.output).at(0).raster;
        return std::pair(rows.coded, rows.row_bytes);
    };
    // At a width of six, the five 9s take a packet of two bytes and the byte after them a literal
    // of two, four in all.
    EXPECT_EQ(sent({9, 9, 9, 9, 9}), std::pair(true, size_t{6}));
    EXPECT_EQ(sent({9, 9, 9}), std::pair(false, size_t{3}));  // four bytes either way
}

TEST(SimpleTransform, SendsBlankInksWhenAskedTo) {
    const DotPage page{1, 6, 1, 8};
    SimpleJob job;
    ASSERT_EQ(job.Start(page), 0);
    job.Set(SetKind::COMMAND_OPTION, CommandOption{OPTION_NO_VERTICAL_MOVE, 1});
    ASSERT_EQ(MW_StartPage(job.job, 0, PAGE_INKS.data()), 0);
    // Rasters 0 to 3 are skipped, and without vertical moves they go out as blank rows of the full
    // six bytes. Raster 7 fills the band of four, so the drawn lines are sent without waiting for
    // MW_EndPage().
    ASSERT_EQ(job.Draw(page, 4, 8), 0);
    const auto commands = samples::ParsePrinterCommands(job.output);
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].raster.row_bytes, 6u);  // the gap
    EXPECT_EQ(commands[2].raster.row_bytes, 1u);  // the blank lines
}

TEST(SimpleTransform, GivesEachRefusedWriteItsCodeAndTakesNoMoreData) {
    const DotPage page = test::SolidDots({1, 2, 1, 8});
    size_t accepted = 0;
    // Each code belongs to the write that follows 0, 1, 2 and so on accepted ones. The offset of 8
    // and the start at raster 4 make the job send moves as well as data.
    for (const int code : {4016, 4017, 4025, 4026, 4026, 4026, 4026, 4020}) {
        SimpleJob job;
        ASSERT_EQ(job.Start(page), 0);
        ASSERT_EQ(MW_StartPage(job.job, 8, PAGE_INKS.data()), 0);
        job.writes_left = accepted++;
        EXPECT_EQ(job.Draw(page, 4, 8), code);
        // After the failure the job stays refused: drawing gives 7218 and a new page 7221, while
        // ending the page still succeeds.
        EXPECT_EQ(job.Draw(page, 4, 8), 7218);
        EXPECT_EQ(MW_EndPage(job.job), 0);
        EXPECT_EQ(MW_StartPage(job.job, 0, PAGE_INKS.data()), 7221);
    }
}

TEST(SimpleTransform, RefusesAJobThatItCannotPrint) {
    using Change = std::function<void(SimpleJob&, DotPage&, Bytes & table)>;
    const std::pair<int, Change> cases[] = {
        {1029, [](auto& job, auto&, auto&) { job.identifier.version_minor = 6; }},
        {1029, [](auto& job, auto&, auto&) { job.identifier.version_major = 0; }},
        {7203, [](auto&, auto& page, auto&) { page.line_bytes = 0; }},
        {7203, [](auto&, auto& page, auto&) { page.rasters = 0; }},
        {7203, [](auto&, auto& page, auto&) { page.inks = 33; }},
        {7203, [](auto& job, auto&, auto&) { job.correction = 1; }},
        {7203, [](auto& job, auto&, auto&) { job.shifts[2] = 1; }},
        {7203, [](auto& job, auto&, auto&) { job.identifier.paper_source = 1; }},
        {7304, [](auto&, auto&, auto& table) { table.clear(); }},
        {7303, [](auto&, auto&, auto& table) { table[1] = 1; }},
        {7303, [](auto&, auto&, auto& table) { table[5] = 0; }},
        {7303, [](auto&, auto&, auto& table) { table.pop_back(); }},
        {7301, [](auto&, auto&, auto& table) { table[10] = 0; }},
        {7205, [](auto&, auto&, auto& table) { table[8] = 0x7F; }},
        {7210, [](auto&, auto& page, auto&) { page.bits = 3; }},
        {7225, [](auto&, auto& page, auto&) { page.line_bytes = INT32_MAX; }},
        {7211, [](auto&, auto&, auto& table) { table[13] = 9; }},
    };
    for (const auto& [code, change] : cases) {
        SimpleJob job;
        DotPage page{1, 4, 3, 8};
        change(job, page, job.resources[SIMPLE_TRANSFORM_TABLE_KEY]);
        const int started = job.Start(page);
        // Some faults show when the job starts and others only at the page, so the first code that
        // is not 0 counts.
        EXPECT_EQ(started ? started : MW_StartPage(job.job, 0, PAGE_INKS.data()), code);
        // A refused job must have given back the resources that it borrowed.
        EXPECT_EQ(job.resources_on_loan, 0);
    }
    EXPECT_EQ(SimpleJob().StartJob({1, 4, 3, 8}, INSTRUCTION_SIMPLE_TRANSFORM | INSTRUCTION_FORBIDDEN), 1001);
}

TEST(SimpleTransform, AppendsLinesThatComeAgainWithinTheBandAndRefusesEarlierOnes) {
    const DotPage page = test::SolidDots({1, 2, 3, 8});
    SimpleJob job;
    ASSERT_EQ(job.Start(page), 0);
    ASSERT_EQ(MW_StartPage(job.job, 0, PAGE_INKS.data()), 0);
    ASSERT_EQ(job.Draw(page, 0, 6), 0);
    // With bands of four, rasters 4 and 5 are still waiting. The two lines that come again are put
    // behind them as rasters 6 and 7, which the solid page cannot tell apart from its own. That
    // completes the band, so raster 7 is refused below.
    ASSERT_EQ(job.Draw(page, 4, 6), 0);
    job.ExpectPrinted(page, 0, 0);
    EXPECT_EQ(job.Draw(page, 7, 8), 7216);
}

TEST(SimpleTransform, AnswersValuesInTheirOwnStatesOnly) {
    SimpleJob job;
    ASSERT_EQ(job.Start({1, 4, 3, 8}), 0);
    Bytes base = {1, 2, 3};
    Bytes layered(9);
    const auto layers = [&](int32_t count, int16_t inks) {
        LayersInkCode query{count, 3, base.data(), inks, layered.data()};
        return MW_GetValue(job.job, GetKind::LAYERS_INK_CODE, &query);
    };
    EXPECT_EQ(layers(2, 6), 0);
    EXPECT_EQ(layered, (Bytes{1, 2, 3, 0x81, 0x82, 0x83, 0, 0, 0}));
    // The size fits, 3 layers of 3 inks, but the table has codes for two layers only.
    EXPECT_EQ(layers(3, 9), 7305);
    EXPECT_EQ(layers(5, 15), 7228);
    EXPECT_EQ(layers(2, 5), 7229);
    base[2] = 32;
    EXPECT_EQ(layers(1, 3), 7231);

    ZeroPosition value{};
    EXPECT_EQ(job.Set(SetKind::ESCi_FORM, uint8_t{2}), 7232);
    EXPECT_EQ(job.Set(SetKind::UNITRASTER, 0), 1025);
    EXPECT_EQ(job.Set(SetKind::LENGTH, 9), 1064);
    EXPECT_EQ(job.Set(SetKind::OFFAREA, AreaSet{}), 1006);
    EXPECT_EQ(MW_GetValue(job.job, GetKind::START_POSITION, &value), 1005);
    EXPECT_EQ(MW_GetValue(job.job, GetKind::MINIMUM_LENGTH, &value), 1063);
    EXPECT_EQ(MW_GetValue(job.job, GetKind::USE_HEAD, &value), 7226);

    ASSERT_EQ(MW_StartPage(job.job, 0, PAGE_INKS.data()), 0);
    MW_EndJob(job.job);  // leaves a job that is inside a page
    // Ending the job turns the answers round: LENGTH was refused with 1064 before and is taken
    // now, and BITLEN is refused instead.
    EXPECT_EQ(job.Set(SetKind::LENGTH, 9), 0);
    EXPECT_EQ(job.Set(SetKind::BITLEN, 1), 1064);
    EXPECT_EQ(MW_GetValue(job.job, GetKind::BAND_RASTERS, &value), 1063);
    EXPECT_EQ(MW_GetValue(job.job, GetKind::ZERO_STARTPAGE, &value), 7227);

    SimpleJob older;
    // Has to be set before Start(). The older version gets the codes that OFFAREA and
    // START_POSITION got above.
    older.identifier.version_minor = 4;
    ASSERT_EQ(older.Start({1, 4, 3, 8}), 0);
    EXPECT_EQ(older.Set(SetKind::HEAD_NO, uint8_t{1}), 1006);
    EXPECT_EQ(MW_GetValue(older.job, GetKind::BAND_RASTERS, &value), 1005);
}

TEST(SimpleTransform, NamesEachBufferThatCannotBeAllocated) {
    const DotPage page = test::SolidDots({1, 4, 3, 8});
    std::set<int> codes;
    // Each round allows one allocation more, on a fresh job, until one prints its page and adds
    // the 0 that ends the loop.
    for (int allowed = 0; !codes.contains(0); ++allowed) {
        SimpleJob job(Table(4, 2));
        job.LimitAllocations(allowed);
        const int started = job.Start(page);
        codes.insert(started ? started : job.PrintPage(page, PAGE_INKS));
    }
    EXPECT_EQ(codes, (std::set{0, 4009, 7204, 7205, 7206, 7225, 7301}));
}

}  // namespace
}  // namespace kova::microweave
