/*
 * Exercises file access on real files in a temporary directory: what each mode lets a write
 * change, which error a failed open gives, and how paths and write failures are handled. The last
 * test covers bounded text, which becomes empty when a result does not fit.
 */
#include "base/util/file_object.h"

#include <gtest/gtest.h>

#include "base/util/text.h"
#include "tests/support/refused_open.h"
#include "tests/support/temp_directory.h"

namespace kova {
namespace {

TEST(FileObject, WritesOnlyWhereItsModeAllows) {
    const std::pair<FileMode, const char*> CASES[] = {
        {FileMode::ReadBinary, "old"}, {FileMode::WriteText, "N"},       {FileMode::Update, "Nld"},
        {FileMode::Truncate, ""},      {FileMode::AppendBinary, "oldN"},
    };
    const test::TempDirectory directory;
    for (const auto& [mode, content] : CASES) {
        // Every mode starts from the same three bytes, because the case before may have changed
        // them.
        const std::string path = directory.Write("file", "old");
        FileObject file(path.c_str(), mode);
        ASSERT_TRUE(file.Open());
        file.Write("N", 1);
        // Closing succeeds even in the read mode, where the write had no effect.
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(directory.Read("file"), content);
    }
}

TEST(FileObject, TellsAFileThatDidNotOpenForWantOfMemoryFromAMissingOne) {
    if (!test::CanRefuseOpens()) GTEST_SKIP() << "the run-time's fopen() cannot be replaced here";
    const test::TempDirectory directory;
    const std::string path = directory.Write("file", "abc");
    std::vector<uint8_t> bytes;
    test::RefuseOpenAfter("file", 0);
    EXPECT_EQ(ReadWholeFile(path.c_str(), bytes), KOVA_ERR_MEMORY);
    // -1 lifts the refusal, so the errors that follow come from the paths themselves.
    test::RefuseOpenAfter("file", -1);
    EXPECT_EQ(ReadWholeFile((path + "x").c_str(), bytes), KOVA_ERR_FILE_OPEN);
    EXPECT_EQ(ReadWholeFile(directory.Path().c_str(), bytes), KOVA_ERR_FILE_OPEN);
    ASSERT_EQ(ReadWholeFile(path.c_str(), bytes), KOVA_OK);
    EXPECT_EQ(bytes.size(), 3u);
}

TEST(FileObject, AcceptsEitherSeparatorAndRefusesDirectories) {
    const test::TempDirectory directory;
    ASSERT_TRUE(AppendToFile((directory.Path() + "\\file").c_str(), "abc", 3));
    // Finding the file under the native path shows that the backslash was taken as a separator,
    // not as part of the name.
    EXPECT_EQ(QueryFileSize(directory.Path("file").c_str()), 3u);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(ReadWholeFile(directory.Path().c_str(), bytes), KOVA_ERR_FILE_OPEN);
    // On Linux this device opens but fails writes for lack of space, so success cannot be judged
    // by the open alone.
    EXPECT_FALSE(AppendToFile("/dev/full", "abc", 3));
}

TEST(BoundedText, IsLeftEmptyAndNeverCut) {
    // Four characters include the terminator: "123" fits and "1234" does not.
    FixedText<4> text;
    EXPECT_TRUE(text.Format("%d", 123));
    EXPECT_FALSE(text.Format("%d", 1234));
    EXPECT_TRUE(text.Empty());
    text.Assign("ab");
    text.Append("c");
    EXPECT_EQ(text.View(), "abc");
    text.Append("d");
    EXPECT_TRUE(text.Empty());
}

}  // namespace
}  // namespace kova
