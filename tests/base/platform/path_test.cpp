#include "base/platform/path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_directory.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace kova::platform {
namespace {

// Only a folder of this process's user, or of root, may collect the logs and dumps of every instance.
TEST(TrustedDirectory, IsAFolderOfTheUserOrOfRoot) {
    const test::TempDirectory directory;
    const std::string own = directory.Path("own");
    std::filesystem::create_directory(own);
    EXPECT_TRUE(IsTrustedDirectory(own.c_str()));
    EXPECT_FALSE(IsTrustedDirectory(directory.Write("file", "").c_str()));
    EXPECT_FALSE(IsTrustedDirectory(directory.Path("missing").c_str()));
    EXPECT_FALSE(IsTrustedDirectory(nullptr));

#ifndef _WIN32
    const std::string link = directory.Path("link");
    std::filesystem::create_directory_symlink(own, link);
    EXPECT_TRUE(IsTrustedDirectory(link.c_str()));
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";

    constexpr uid_t OTHER_USER = 65534;
    const std::string others = directory.Path("others");
    std::filesystem::create_directory(others);
    ASSERT_EQ(chown(others.c_str(), OTHER_USER, OTHER_USER), 0);
    EXPECT_FALSE(IsTrustedDirectory(others.c_str()));
    // Neither what the name leads to nor the name itself may be another user's.
    const std::string others_link = directory.Path("others_link");
    std::filesystem::create_directory_symlink(own, others_link);
    ASSERT_EQ(lchown(others_link.c_str(), OTHER_USER, OTHER_USER), 0);
    EXPECT_FALSE(IsTrustedDirectory(others_link.c_str()));
    const std::string link_to_others = directory.Path("link_to_others");
    std::filesystem::create_directory_symlink(others, link_to_others);
    EXPECT_FALSE(IsTrustedDirectory(link_to_others.c_str()));
#endif
}

// The absolute path must name the file that the relative one named, also after the current folder has moved on.
TEST(AbsolutePath, NamesWhatTheRelativePathNamedWhereverTheCurrentFolderGoes) {
    const test::TempDirectory directory;
    std::filesystem::create_directories(directory.Path("a/b"));
    const std::vector<std::string> relative_paths = {
        "one.ini",          "./two.ini", "a/./b/three.ini", "a/b/../four.ini",
#ifndef _WIN32
        "link/../five.ini",  // beside the folder that the link leads to
#endif
    };
#ifndef _WIN32
    std::filesystem::create_directory_symlink(directory.Path("a/b"), directory.Path("link"));
#endif
    const test::CurrentFolder current;
    current.MoveTo(directory.Path());
    const std::filesystem::path started = std::filesystem::current_path();
    std::vector<std::string> absolute_paths;
    for (const std::string& path : relative_paths) {
        std::ofstream(path) << path;
        char absolute[PATH_CAPACITY];
        EXPECT_EQ(MakeAbsolutePath(path.c_str(), absolute), AbsolutePathResult::Made) << path;
        absolute_paths.emplace_back(absolute);
    }
    current.MoveTo(directory.Path("a"));
    for (size_t i = 0; i < relative_paths.size(); ++i) {
        EXPECT_TRUE(std::filesystem::path(absolute_paths[i]).is_absolute()) << absolute_paths[i];
        std::string read;
        std::getline(std::ifstream(absolute_paths[i]), read);
        EXPECT_EQ(read, relative_paths[i]) << absolute_paths[i];
    }
    EXPECT_EQ(absolute_paths[1], (started / "two.ini").string());

    char small[12] = "x";
    EXPECT_EQ(MakeAbsolutePath("kova.ini", small), AbsolutePathResult::TooLong);
    EXPECT_STREQ(small, "");
    for (const char* nothing : {"", static_cast<const char*>(nullptr)})
        EXPECT_EQ(MakeAbsolutePath(nothing, small), AbsolutePathResult::Unresolved);
}

// A current folder whose name an 8-bit path of this system would change is no name for it.
TEST(AbsolutePath, NamesACurrentFolderOnlyAsTheSystemOpensIt) {
    const test::TempDirectory directory;
#ifdef _WIN32
    const std::filesystem::path folder =
        std::filesystem::path(directory.Path()) / std::filesystem::path(L"\u0416\u0443\u043a");
#else
    const std::filesystem::path folder = std::filesystem::path(directory.Path()) / "a\\b";
#endif
    const test::CurrentFolder current;
    current.MoveTo(folder);
    std::ofstream("x.ini") << "x";
    char absolute[PATH_CAPACITY];
    const AbsolutePathResult result = MakeAbsolutePath("x.ini", absolute);
#ifdef _WIN32
    // By its short name, where the code page lacks its letters.
    ASSERT_EQ(result, AbsolutePathResult::Made);
    EXPECT_EQ(std::string_view(absolute).find('?'), std::string_view::npos) << absolute;
    current.MoveTo(directory.Path());
    std::string read;
    std::getline(std::ifstream(absolute), read);
    EXPECT_EQ(read, "x") << absolute;
#else
    EXPECT_EQ(result, AbsolutePathResult::Unresolved);
    EXPECT_STREQ(absolute, "");
#endif
}

}  // namespace
}  // namespace kova::platform
