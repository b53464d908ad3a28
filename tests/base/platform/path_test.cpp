#include "base/platform/path.h"

#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace kova::platform
