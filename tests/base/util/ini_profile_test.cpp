#include "base/util/ini_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "base/platform/path.h"
#include "tests/support/refused_open.h"
#include "tests/support/temp_directory.h"

namespace kova {
namespace {

TEST(IniFile, FollowsTheRulesForLines) {
    const struct {
        std::string text;
        const char* section;
        const char* key;
        const char* value;
    } CASES[] = {
        {" \tk = v  // comment\r\n", "", "k", "v"},
        {"a=b=c", "", "a=b", "c"},
        {"k=", "", "k", ""},
        {"K=v", "", "k", "none"},
        {"=x=y", "", "=x", "none"},
        {"x [s] z\rk=v", "s", "k", "v"},
        {"x [s] z\rk=v", "", "k", "none"},
        {"]x[s]\nk=v", "", "k", "v"},
        {"[s]\na=1\n[t]\nk=2\n[s]\nk=3\nk=4", "s", "k", "3"},
        {"[s]\n[]\nk=v", "", "k", "v"},
        {std::string(1023, 'x') + "\nk=v", "", "k", "v"},
        {std::string(1024, 'x') + "\nk=v", "", "k", "none"},
        {"k=0123456789", "", "k", "01234567"},
        {"\xEF\xBB\xBFk=v", "", "k", "v"},
        {"\xEF\xBB\xBF[s]\nk=v", "s", "k", "v"},
        {"\xEF\xBBk=v", "", "\xEF\xBBk", "v"},
        {"k=v\n\xEF\xBB\xBFj=w", "", "\xEF\xBB\xBFj", "w"},
    };
    const test::TempDirectory directory;
    for (const auto& c : CASES) {
        EXPECT_EQ(ReadIniString(directory.Write("a.ini", c.text).c_str(), c.section, c.key, 8, "none"), c.value)
            << c.text;
    }
}

TEST(IniFile, KeepsLinesWithoutAKeyApart) {
    const test::TempDirectory directory;
    IniProfile profile;
    EXPECT_EQ(profile.Load(directory.Path().c_str()), KOVA_ERR_FILE_OPEN);
    ASSERT_EQ(profile.Load(directory.Write("a.ini", "x\n// comment\nplain\n=y\n").c_str()), KOVA_OK);
    ASSERT_EQ(profile.NoKeyEntries().size(), 2u);
    EXPECT_EQ(profile.NoKeyEntries()[1].key + profile.NoKeyEntries()[1].value, "NOKEY1=y");
    EXPECT_FALSE(profile.Find("", "NOKEY0"));
}

// A file that the system had no memory to open is there, and must not read as one without keys.
TEST(IniFile, FailsForMemoryWhenTheFileDoesNotOpenForWantOfIt) {
    if (!test::CanRefuseOpens()) GTEST_SKIP() << "the run-time's fopen() cannot be replaced here";
    const test::TempDirectory directory;
    const std::string path = directory.Write("a.ini", "PM=./x\nLogLevel=3\n");
    IniProfile profile;
    test::RefuseOpenAfter("a.ini", 0);
    EXPECT_EQ(profile.Load(path.c_str()), KOVA_ERR_MEMORY);
    test::RefuseOpenAfter("a.ini", 0);
    EXPECT_THROW(ReadIniString(path.c_str(), "", "PM", 8), std::bad_alloc);
    test::RefuseOpenAfter("a.ini", 0);
    EXPECT_THROW(ReadIniInt(path.c_str(), "", "LogLevel", -1), std::bad_alloc);
    test::RefuseOpenAfter("a.ini", 0);
    EXPECT_THROW(ReadIniPath(path.c_str(), "", "PM"), std::bad_alloc);
    test::RefuseOpenAfter("a.ini", -1);
    EXPECT_EQ(profile.Load(directory.Path("none.ini").c_str()), KOVA_ERR_FILE_OPEN);
}

TEST(IniFile, GivesNumbersOrTheFallback) {
    const test::TempDirectory directory;
    const std::string path = directory.Write("a.ini", "a=-12x\nb=\nc=99999999999\nd=x\n");
    for (const auto& [key, value] : {std::pair("a", -12), {"b", 7}, {"c", INT32_MAX}, {"d", 0}, {"e", 7}}) {
        EXPECT_EQ(ReadIniInt(path.c_str(), "", key, 7), value) << key;
    }
    EXPECT_EQ(ReadIniInt(nullptr, "", "a", 7), 7);
}

TEST(IniFile, ResolvesPathsAgainstItsOwnDirectory) {
    const test::TempDirectory directory;
    std::filesystem::create_directories(directory.Path("b/c"));
    const std::pair<std::string, std::optional<std::string>> CASES[] = {
        {"C:\\pmi.tdf", "C:\\pmi.tdf"},
        {"\"/with blank/x\"", "/with blank/x"},
        {".\\lib\\x", directory.Path("b/c/lib\\x")},
        {"./x", directory.Path("b/c/x")},
        {"..\\../x.tdf", directory.Path("x.tdf")},
        // Every step takes a level off, and only what follows the last one is kept.
        {"../t4/../t4/x", directory.Path("t4/x")},
        {"../a/./x", directory.Path("b/x")},
        {".hidden", "hidden"},
        {"", ""},
        // Too long for the 259 characters asked for: no path, which is not an absent one.
        {std::string(259, 'x'), std::string(259, 'x')},
        {std::string(260, 'x'), std::nullopt},
        {"./" + std::string(257, 'x'), std::nullopt},
    };
    for (const auto& [value, resolved] : CASES) {
        EXPECT_EQ(ReadIniPath(directory.Write("b/c/a.ini", "PM=" + value).c_str(), "", "PM", 259), resolved) << value;
    }

    // However large the caller's buffer, a path never takes more than a path buffer holds.
    const std::string long_value = directory.Write("b/c/a.ini", "PM=" + std::string(300, 'x'));
    EXPECT_EQ(ReadIniPath(long_value.c_str(), "", "PM", 1000),
              platform::PATH_CAPACITY > 300 ? std::optional(std::string(300, 'x')) : std::nullopt);
    // An INI path may be as long as the size asked for.
    const std::string short_value = directory.Write("b/c/a.ini", "PM=x");
    EXPECT_EQ(ReadIniPath(short_value.c_str(), "", "PM", short_value.size() - 1), std::nullopt);
    EXPECT_EQ(ReadIniPath(short_value.c_str(), "", "PM", short_value.size()), "x");
}

// A path value beside an INI path, and what it resolves to.
struct ResolvedPath {
    const char* ini;
    const char* value;
    const char* resolved;
};

// A step up at the root stays there, and a doubled separator or a "./" is no level, as the file system has them.
TEST(IniFile, StepsUpNoFurtherThanTheRootAndOverLevelsThatAreNone) {
    const ResolvedPath CASES[] = {
        {"/kova.ini", "../x", "/x"},
        {"/a/kova.ini", "../../../x", "/x"},
        {"C:\\kova.ini", "..\\x", "C:\\x"},
        {"C:\\a\\kova.ini", "..\\..\\..\\x", "C:\\x"},
        {"/a/b//kova.ini", "../x", "/a/x"},
        {"/a//b/kova.ini", "../../x", "/x"},
        {"b//kova.ini", "../x", "x"},
        {"/a/./b/kova.ini", "../../x", "/x"},
#ifdef _WIN32
        {"\\\\server\\share\\kova.ini", "..\\x", "\\\\server\\share\\x"},
        {"\\\\server\\share\\a\\kova.ini", "..\\..\\x", "\\\\server\\share\\x"},
#endif
    };
    const test::TempDirectory directory;
    for (const auto& c : CASES) {
        IniProfile profile;
        ASSERT_EQ(profile.Load(directory.Write("a.ini", std::string("PM=") + c.value).c_str()), KOVA_OK);
        EXPECT_EQ(ReadIniPath(profile, c.ini, "", "PM"), c.resolved) << c.ini << " " << c.value;
    }
}

// The comparable form of a path that names a file in a tree without links.
std::string Normal(const std::filesystem::path& folder, std::string path) {
    std::ranges::replace(path, '\\', '/');
    return (folder / path).lexically_normal().string();
}

// And the INI path made absolute first, as an instance does, gives the same file.
TEST(IniFile, KeepsTheStepsThatGoAboveARelativeDirectory) {
    const test::TempDirectory directory;
    const ResolvedPath CASES[] = {
        {"a.ini", "../lib/x", "../lib/x"},
        {"./a.ini", "../x", "../x"},
        {"b/a.ini", "../x", "x"},
        {"b/a.ini", "../../x", "../x"},
        {"b\\a.ini", "..\\..\\..\\x", "..\\..\\x"},
        {"b/c/a.ini", "../x", "b/x"},
        {"b/c/a.ini", "../../x", "x"},
        {"b/c/a.ini", "../../../x", "../x"},
        {"./b/./c/a.ini", "../../../x", "../x"},
        {"../w/a.ini", "../x", "../x"},
        {"../w/a.ini", "../../x", "../../x"},
    };
    std::filesystem::create_directories(directory.Path("w/b/c"));
    const auto working_directory = std::filesystem::current_path();
    std::filesystem::current_path(directory.Path("w"));
    for (const auto& c : CASES) {
        std::string ini = c.ini;
        std::ranges::replace(ini, '\\', '/');
        directory.Write(std::filesystem::path("w").append(ini).lexically_normal().string(),
                        std::string("PM=") + c.value);
        EXPECT_EQ(ReadIniPath(c.ini, "", "PM"), c.resolved) << c.ini << " " << c.value;
        char absolute_ini[platform::PATH_CAPACITY];
        ASSERT_EQ(platform::MakeAbsolutePath(c.ini, absolute_ini), platform::AbsolutePathResult::Made);
        EXPECT_EQ(Normal({}, ReadIniPath(absolute_ini, "", "PM").value()),
                  Normal(std::filesystem::current_path(), c.resolved))
            << absolute_ini << " " << c.value;
    }
    // An INI path without a directory is in the current one, which the value's step keeps, with this platform's
    // separator.
    directory.Write("w/a.ini", "PM=.\\x");
    EXPECT_EQ(ReadIniPath("a.ini", "", "PM"), std::string({'.', platform::PATH_SEPARATOR, 'x'}));
    std::filesystem::current_path(working_directory);
}

}  // namespace
}  // namespace kova
