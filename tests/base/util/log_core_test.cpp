/*
 * Drives the log object and the record dumps through files in a temporary directory and compares
 * what was written. The log must first be given a folder; that sets its prefix and level, and from
 * then on reports reach both the stored message and the log file. The stored message keeps the
 * first report until it is cleared, while the file collects them all. The dump functions are
 * checked for their exact layout, their limits and their treatment of null pointers.
 */
#include "base/util/log_core.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>

#include "base/util/record_dump.h"
#include "tests/support/temp_directory.h"

namespace kova {
namespace {

TEST(LogCore, TakesItsLevelFromTheHighestMarkerAndAFreePrefix) {
    const test::TempDirectory directory;
    LogCore log;
    EXPECT_FALSE(log.EnableErrStrInfo(directory.Path("none").c_str()));
    ASSERT_TRUE(log.EnableErrStrInfo((directory.Path() + "\\").c_str()));
    // The level is a set of bits, and the complement shows that no bit besides the API one is on.
    EXPECT_TRUE(log.IsLevel(LOG_LEVEL_API) && !log.IsLevel(~LOG_LEVEL_API));
    const std::string first = log.GetLogPrefix();
    EXPECT_TRUE(first.starts_with(directory.Path("PXQ2_")) && first.ends_with("h_1_")) << first;

    // The first name occupies the current prefix, so the next setup has to choose another. The
    // files named 2 and 5 are level markers.
    for (const std::string& name : {first + "API.log", std::string("2"), std::string("5")}) directory.Write(name, "");
    ASSERT_TRUE(log.CreateLogFolder(directory.Path().c_str()));
    EXPECT_NE(log.GetLogPrefix(), first);
    EXPECT_TRUE(log.IsLevel(LOG_LEVEL_LIBRARY_API) && !log.IsLevel(LOG_LEVEL_DATA));
}

TEST(LogCore, KeepsTheFirstMessageAndLogsEveryOneFromAnyThread) {
    const test::TempDirectory directory;
    LogCore log;
    // Without a folder the report is dropped, not kept for later.
    log.Report("lost\n");
    EXPECT_STREQ(log.GetMessage(), "");

    ASSERT_TRUE(log.EnableErrStrInfo(directory.Path().c_str()));
    // With its terminator this text needs one character more than the capacity. It is left out of
    // both message and file, so "no. 1" becomes the first message.
    log.ReportFormat("%s", std::string(MESSAGE_CAPACITY, 'x').c_str());
    log.ReportFormat("no. %d\n", 1);
    {
        // The vector's end joins the threads, so the checks after the block see every report
        // finished.
        std::vector<std::jthread> threads;
        for (int i = 0; i < 3; ++i) threads.emplace_back([&] { log.Report("more\n"); });
    }
    EXPECT_STREQ(log.GetMessage(), "no. 1\n");
    EXPECT_EQ(directory.ReadText(directory.Find("ErrStrInfo.log").at(0)), "no. 1\nmore\nmore\nmore\n");

    // Threads of the other two libraries report into the same object, all wanting to be first.
    log.ClearMessage();
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < 4; ++i) threads.emplace_back([&log, i] { log.ReportFormat("thread %d\n", i); });
    }
    const std::string first = log.GetMessage();
    // Any of the four may win, so only the form is checked: "thread 0\n" and its like have 9
    // characters.
    EXPECT_TRUE(first.size() == 9 && first.starts_with("thread ") && first.ends_with("\n")) << first;
    const std::string text = directory.ReadText(directory.Find("ErrStrInfo.log").at(0));
    for (int i = 0; i < 4; ++i) EXPECT_NE(text.find("thread " + std::to_string(i) + "\n"), text.npos) << text;
    // The earlier text has 6 + 3 x 5 = 21 characters. The exact total shows that nothing was lost
    // or written twice.
    EXPECT_EQ(text.size(), 21 + 4 * 9u);
}

TEST(LogCore, WaitsASecondInAllForLogsThatDoNotOpen) {
    const test::TempDirectory directory;
    // Even root cannot create a file in a folder that is a file.
    const std::string blocked = directory.Write("file", "") + "/log";
    LogCore log;
    const auto start = std::chrono::steady_clock::now();
    // A wait of one second for each of the 20 failures would take 20 seconds and break the limit
    // of five.
    for (int entry = 0; entry < 20; ++entry) EXPECT_FALSE(log.OpenLogFile(blocked.c_str()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Failures before this do not stop a log that can be opened.
    EXPECT_TRUE(log.OpenLogFile(directory.Path("log").c_str()));
}

TEST(LogCore, DumpsAtMost32Bytes) {
    const test::TempDirectory directory;
    const std::vector<uint8_t> bytes(40, 0x0A);
    // The log object is a temporary that ends with this condition, so the file must remain usable
    // without it. The file is closed after the block, before its text is read.
    if (auto file = LogCore().OpenLogFile(directory.Path("log").c_str())) {
        DumpHex(nullptr, 1, *file);
        DumpBytes(bytes.data(), 40, *file);
    }
    std::string expected = "NULL";
    for (int i = 0; i < 32; ++i) expected += "0a ";
    EXPECT_EQ(directory.ReadText("log"), expected + "... more data exist* [40]");
}

TEST(RecordDump, IndentsEveryLineAndPassesOverNullLists) {
    const test::TempDirectory directory;
    const int32_t values[] = {0, 3};
    // A count of 2 with a null list must print an empty list instead of following the pointer.
    const OUTGROUP group = {2, nullptr, 2, values};
    // The same values print differently here: the 0 that is a plain number in the group's list
    // appears as (NULL).
    const CCC ccc = {1, 2, values, nullptr};
    const BASE_INFO base = {9, 10, 20, 1, &group, 1, &ccc};
    DumpBaseInfo(directory.Path("log").c_str(), &base, 1);
    EXPECT_EQ(directory.ReadText("log"),
              "\t\t p_base_info\n\t\t\t paper_size_id = 9\n\t\t\t paper_size_x = 10\n\t\t\t paper_size_y = 20\n"
              "\t\t\t out_group_info_num = 1\n\t\t\t p_out_group_info\n\t\t\t\t [0]\n\t\t\t\t\t out_ink_num = 2\n"
              "\t\t\t\t\t p_out_ink_code = \n\t\t\t\t\t use_conv_num = 2\n\t\t\t\t\t p_use_conv_index = 0 3 \n"
              "\t\t\t color_conv_ch_info_num = 1\n\t\t\t p_color_conv_ch_info[0]\n\t\t\t\t image_index = 1\n"
              "\t\t\t\t color_conv_index_value_num = 2\n\t\t\t\t p_conv_info_index = (NULL) 3 \n"
              "\t\t\t\t p_color_conv_ch_value = \n");
}

TEST(RecordDump, ShowsTenLinesOfACustomValueInItsOwnElementSize) {
    const test::TempDirectory directory;
    // Ten lines of 16 bytes show 0 to 159; the 161st byte is there to bring out the note about
    // more data.
    std::vector<uint8_t> bytes(161);
    std::iota(bytes.begin(), bytes.end(), 0);
    const KOVA_CUSTOM_PARAM custom = {KOVA_PARAM_CALIB_TABLE, 161, bytes.data()};
    const CONV_INFO conversion = {.custom_param_num = 1, .p_custom_param = &custom};
    DumpConvInfo(directory.Path("log").c_str(), 1, &conversion, 0);
    const std::string log = directory.ReadText("log");
    EXPECT_NE(log.find("the_value = 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 \n\t\t\t\t\t\t 16 17"), log.npos) << log;
    EXPECT_TRUE(log.ends_with("158 159 \n\t\t\t\t\t\t ...(more data exist)\n")) << log;
}

}  // namespace
}  // namespace kova
