// What a Windows host meets when its INI file names libraries that do not load, or folders by drive letter.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/test_host.h"

namespace kova::test {
namespace {

// The logs in `folder` and below whose names end in `suffix`, one after the other.
std::string ReadLogs(const TempDirectory& directory, const std::string& folder, std::string_view suffix) {
    std::string content;
    if (!std::filesystem::is_directory(folder)) return content;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        if (path.ends_with(suffix)) content += directory.ReadText(path);
    }
    return content;
}

TEST(WindowsHost, NamesTheLibraryThatDoesNotLoadOrLacksAnEntryPoint) {
    const TempDirectory elsewhere;
    const struct {
        const char* key;
        std::string library;
        KovaErrorCode code;
        const char* message;
    } CASES[] = {
        {"HT", elsewhere.Path("KOVA_HT.dll"), KOVA_ERR_FILE_OPEN, "Halftone module path wrong [%s]\n"},
        {"MW", elsewhere.Path("KOVA_MW.dll"), KOVA_ERR_FILE_OPEN, "Microweave module path wrong [%s]\n"},
        {"HT", HALFTONE_WITHOUT_ONE_EXPORT, KOVA_ERR_FILE_INVALID, "Halftone module wrong [%s]\n"},
        {"MW", MICROWEAVE_WITHOUT_ONE_EXPORT, KOVA_ERR_FILE_INVALID, "Microweave module wrong [%s]\n"},
    };
    for (const auto& [key, library, code, message] : CASES) {
        SCOPED_TRACE(library);
        TestHost host;
        const std::string logs = host.directory.Path("logs");
        std::filesystem::create_directory(logs);
        host.printer.ini["OR"] = logs;
        host.printer.ini[key] = library;

        EXPECT_EQ(host.Create(), code);
        EXPECT_EQ(host.handle, nullptr);
        char expected[512];
        std::snprintf(expected, sizeof expected, message, library.c_str());
        EXPECT_EQ(ReadLogs(host.directory, logs, "ErrStrInfo.log"), expected);
        EXPECT_EQ(host.Log(".log"), "");
    }
}

TEST(WindowsHost, WritesItsLogsIntoTheFolderThatTheIniFileNames) {
    const struct {
        const char* folder;  // as the INI file gives it, in the host's directory
        bool exists;
    } CASES[] = {
        {"logs", true},
        {".\\logs", true},
        {"absent", false},
    };
    for (const auto& [folder, exists] : CASES) {
        SCOPED_TRACE(folder);
        TestHost host;
        const std::string logs = host.directory.Path("logs");
        if (exists) std::filesystem::create_directory(logs);
        host.printer.ini["OR"] = folder[0] == '.' ? std::string(folder) : host.directory.Path(folder);

        ASSERT_EQ(host.Create(), KOVA_OK);
        EXPECT_EQ(host.Delete(), KOVA_OK);
        const std::string written = ReadLogs(host.directory, host.directory.Path(), ".log");
        EXPECT_EQ(ReadLogs(host.directory, logs, "API.log").find("[CreateInstance2]") != std::string::npos, exists)
            << written;
        if (!exists) {
            EXPECT_EQ(written, "");
        }
        EXPECT_EQ(std::filesystem::exists(host.directory.Path("absent")), false);
    }
}

}  // namespace
}  // namespace kova::test
