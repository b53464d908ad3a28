/*
 * Checks how the text of a mode table becomes records and how a key then selects one of them. Text
 * holds a small valid table line by line; a test replaces one or two of its lines, and Bytes joins
 * them in the order the parser expects. Names in the records turn into numbers through the name
 * lines at the end of the table, and those numbers are what a key is compared with. The remaining
 * tests move single lines to either side of a limit and compare the verdicts.
 */
#include "halftone/resources/mode_table.h"

#include "tests/halftone/resources/resource_checks.h"

namespace kova::halftone {
namespace {

// The lines of a table, which a test changes one at a time.
struct Text {
    std::string marker = "//1";
    std::string header =
        "CMM-ID cSMB-ID mSMB-ID SMB-ID bSMB-ID ink_set Halftone media H-RES V-RES DocType subType OUT_BIT "
        "cDbG0 cDbG255 mDbg0 mDbg255 CMM-ID";
    // The header names CMM-ID twice, and the first column counts: the selection gets 10, not the
    // 99 at the end. "12k" gives ink set number 12.
    std::string records = " 10\t 21  22 0 0 12k screen glossy 720 360 photo 5 2 150 90 160 80 99 ";
    std::string halftones = "a b c screen";
    std::string media = "plain glossy";
    std::string doc_types = "text photo\r\nphoto";

    // Each line ends in CR LF, and the order matters, as the "//" closes the records and the name
    // lines follow it. A member may contain CR LF itself and then makes several lines, as
    // doc_types does.
    samples::Resource Bytes() const {
        std::string text;
        for (const std::string& line : {std::string("remark"), marker, std::string("not read"), header, records,
                                        std::string("//"), halftones, media, doc_types}) {
            text += line + "\r\n";
        }
        return {text.begin(), text.end()};
    }

    // Only for tables that should be accepted, because value() throws on a refusal.
    ModeTable Parse() const { return ParseModeTable(Bytes(), NQM_BUILD).value(); }
};

std::string Repeat(const std::string& text, int count) {
    std::string repeated;
    while (count-- > 0) repeated += text;
    return repeated;
}

// Matches the record in Text by positions counted from 0: "screen" is 3 among the halftones,
// "glossy" is 1 among the media and "photo" is 1 in the first line of document types.
constexpr NqmHalftone KEY{.output_type = 1,
                          .media_type = 1,
                          .intent_type = 1,
                          .cm_sub_type = 5,
                          .ht_type = 3,
                          .h_resolution = 720,
                          .v_resolution = 360,
                          .bit_per_color = 2};

TEST(ModeTable, SelectsTheColourOrMonochromeColumnsOfTheMatchingRecord) {
    const ModeTable table = Text().Parse();
    const ModeSelection colour = MakeModeSelection(table, ModeKey::Of(KEY), 1).value();
    EXPECT_EQ(colour.colour_set_id, 10);
    EXPECT_EQ(colour.dot_description_ids, (std::array{21, -1}));
    EXPECT_EQ(colour.double_gamma, (DoubleGammaPair{150, 90}));
    EXPECT_EQ(colour.ink_set_number, 12);
    EXPECT_EQ(colour.ink_id, -1);
    // Matches are numbered from 1, and the key has a single one.
    for (const int32_t n : {0, 2}) EXPECT_FALSE(MakeModeSelection(table, ModeKey::Of(KEY), n));

    NqmHalftone mono_key = KEY;
    // Output type 0 reads the second line of document types, where "photo" is 0, so both fields
    // have to change together.
    mono_key.output_type = mono_key.intent_type = 0;
    const ModeSelection mono = MakeModeSelection(table, ModeKey::Of(mono_key), 1).value();
    EXPECT_EQ(mono.dot_description_ids[0], 22);
    EXPECT_EQ(mono.double_gamma, (DoubleGammaPair{160, 80}));

    for (int32_t NqmHalftone::*field :
         {&NqmHalftone::media_type, &NqmHalftone::intent_type, &NqmHalftone::cm_sub_type, &NqmHalftone::ht_type,
          &NqmHalftone::h_resolution, &NqmHalftone::v_resolution, &NqmHalftone::bit_per_color}) {
        NqmHalftone other = KEY;
        --(other.*field);
        EXPECT_EQ(CountModeRecords(table, ModeKey::Of(other)), 0);
    }
}

TEST(ModeTable, NumbersMediaFromTheBaseAndAcrossContinuedLines) {
    // A leading 100 is a base, so "glossy" is 100 + 1, but a leading 0 counts as a name and pushes
    // "glossy" to 2. An @ joined to a name continues the line; standing alone it takes a number as
    // well. A name that is not listed gives -1, as does a base too large for 32 bits.
    const std::pair<const char*, int32_t> cases[] = {
        {"100 plain glossy", 101}, {"0 plain glossy", 2},   {"plain@\r\n  glossy", 1},       {"plain @\r\nglossy", 2},
        {"a@\r\nb@\r\nglossy", 2}, {"100 plain matte", -1}, {"99999999999 plain glossy", -1}};
    for (const auto& [line, number] : cases) EXPECT_EQ(Text{.media = line}.Parse().at(0).media, number) << line;
}

TEST(ModeTable, ReadsOnlyPlainDigitsAsNumbersAndOnlyShortNames) {
    const ModeTable table =
        Text{.header = "CMM-ID Micro H-RES", .records = "7x " + Repeat("m", 32) + "\r\n-7 " + Repeat("m", 31) + " 007"}
            .Parse();
    // "7x" and "-7" are not plain digits and give -1, as does the column missing from the first
    // record, while "007" is 7. A name of 32 characters is dropped, not cut short.
    EXPECT_EQ((std::array{table[0].cmm_id, table[0].h_resolution, table[1].cmm_id, table[1].h_resolution}),
              (std::array{-1, -1, -1, 7}));
    EXPECT_EQ(table[0].micro_name.size(), 0u);
    EXPECT_EQ(table[1].micro_name.size(), 31u);
}

TEST(ModeTable, KeepsToTheLimitsOfItsText) {
    // Pairs mark both sides of a limit: 1022 characters pass, with trailing blanks not counted,
    // and 1023 do not. The last two cases hold 503 and 504 records, since the final "1" is a
    // record too. A CR or LF alone does not end a line.
    const std::pair<Text, int32_t> cases[] = {
        {{.marker = "//"}, ACCEPTED},
        {{.marker = "//" + Repeat("1", 15) + "x1"}, ACCEPTED},
        {{.marker = "//" + Repeat("1", 16)}, 0},
        {{.marker = "/"}, 0},
        {{.halftones = "a\nb"}, 0},
        {{.halftones = "a\rb"}, 0},
        {{.doc_types = "only one line"}, 0},
        {{.records = Repeat("x", 1022) + "  "}, ACCEPTED},
        {{.records = Repeat("x", 1023)}, 0},
        {{.records = Repeat("1 ", 63)}, ACCEPTED},
        {{.records = Repeat("1 ", 64)}, 4252},
        {{.media = Repeat("m ", 255)}, ACCEPTED},
        {{.media = Repeat("m ", 256)}, 4253},
        {{.doc_types = "d\r\n" + Repeat("d ", 36)}, 4254},
        {{.records = Repeat("1\r\n", 502) + "1"}, ACCEPTED},
        {{.records = Repeat("1\r\n", 503) + "1"}, 4251},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(Verdict(ParseModeTable, entry.first.Bytes()), entry.second) << &entry - cases;
    // The last byte is the LF of the last line, so even a table that lacks only this is refused.
    ExpectEveryTruncationRefused(ParseModeTable, Text().Bytes());
}

TEST(ModeTable, TakesOneWayToTheInkResourceInTheCprBuild) {
    // Both columns name a way to the ink resource; only the CPR build refuses to have the two
    // together.
    const samples::Resource both = Text{.header = "INK-ID CorrectExe-ID", .records = "1 2"}.Bytes();
    EXPECT_EQ(Verdict(ParseModeTable, both, NQM_BUILD), ACCEPTED);
    EXPECT_EQ(Verdict(ParseModeTable, both, CPR_BUILD), 420055);
}

}  // namespace
}  // namespace kova::halftone
