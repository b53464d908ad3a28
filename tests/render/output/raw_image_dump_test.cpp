/*
 * Writes small images through the raw dump into a temporary folder and compares the files byte by
 * byte, along with their names and the description beside them. The planes are short letter
 * strings, so the expected bytes show where each piece of a plane went. Pages are numbered by the
 * calls that open them.
 */
#include "render/output/raw_image_dump.h"

#include <gtest/gtest.h>

#include "tests/support/temp_directory.h"

namespace kova::render {
namespace {

using namespace std::string_literals;

const uint8_t* Bytes(const char* text) {
    return reinterpret_cast<const uint8_t*>(text);
}

TEST(RawImageDump, WritesHeadsInItsOwnInkOrderAndPadsThePage) {
    const test::TempDirectory folder;
    const DumpImage image = {720, 360, 5, 4, {201, 202, 203}};
    RawImageDump dump;
    dump.Enable(true);
    ASSERT_EQ(dump.Open(folder.Path("HT"), image, 2, 2), KOVA_OK);
    // The second opening starts page 2, which is the page that the file names and the description
    // below carry.
    ASSERT_EQ(dump.Open(folder.Path("HT"), image, 2, 2), KOVA_OK);

    const GroupPlanes heads[] = {{Bytes("aabb..ccdd"), 2, 2, 6}, {Bytes("AABB..CCDD"), 2, 2, 6}};
    const int32_t inks[] = {203, 201};
    EXPECT_EQ(dump.WriteHeads(heads, inks, 1, 2), KOVA_OK);
    EXPECT_EQ(dump.Close(), KOVA_OK);

    const std::string blank(6, '\0');
    EXPECT_EQ(folder.Read("HT5x4_2bit_3c_0h_2p.RAW"), blank + "cc\0\0aadd\0\0bb"s + blank);
    EXPECT_EQ(folder.Read("HT5x4_2bit_3c_1h_2p.RAW"), blank + "CC\0\0AADD\0\0BB"s + blank);
    EXPECT_EQ(folder.ReadText("HT5x4_2bit_3c.ini"),
              "[Information_Page_2]\n\ndata_type=0\nh_resolution=720\nv_resolution=360\nh_size=5\nv_size=4\n"
              "head_num=2\nbit_p_pixel=2\nbyte_p_next_color=2\nbytes_for_next_pixel=0\nbyte_p_next_line=6\n"
              "byte_width_p_color=2\nink_num=3\nink_code[0]=201\nink_code[1]=202\nink_code[2]=203\n\n\n"
              "head0_page2_filename=" +
                  folder.Path("HT5x4_2bit_3c_0h_2p.RAW") +
                  "\n"
                  "head1_page2_filename=" +
                  folder.Path("HT5x4_2bit_3c_1h_2p.RAW") + "\n\n");
}

TEST(RawImageDump, WritesConvertedPlanesLineByLine) {
    const test::TempDirectory folder;
    RawImageDump dump;
    dump.Enable(true);
    ASSERT_EQ(dump.OpenConverted(folder.Path("INK"), {720, 720, 3, 2, {201, 202}}, 4), KOVA_OK);
    EXPECT_EQ(dump.WriteConverted({Bytes("abcdefABCDEF"), 2, 3, 6}, 0, 2), KOVA_OK);
    // The dump is still open here, so a write must have reached the file when the call returns.
    EXPECT_EQ(folder.Read("INK3x2_8bit_2c_4_1p.RAW"), "abcABCdefDEF");
}

TEST(RawImageDump, FailsOnlyWhileEnabled) {
    const test::TempDirectory folder;
    RawImageDump dump;
    EXPECT_EQ(dump.Open(folder.Path("missing/HT"), {}, 1, 1), KOVA_OK);
    dump.Enable(true);
    EXPECT_EQ(dump.Open(folder.Path("missing/HT"), {}, 1, 1), KOVA_ERR_OUTPUT);
    EXPECT_EQ(dump.Open(folder.Path("HT"), {}, 21, 1), KOVA_ERR_OUTPUT);
}

}  // namespace
}  // namespace kova::render
