// What a Windows host meets when its INI file names libraries that do not load, or folders by drive letter.
#include <gtest/gtest.h>

#include <windows.h>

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

int32_t KOVA_CALL Discard(void*, const uint8_t*, int32_t) {
    return 1;
}

// Creates and deletes an instance through this INI path, and returns the creation's code.
KovaErrorCode CreateAndDelete(const std::string& ini_path) {
    KovaHandle handle = nullptr;
    const KovaErrorCode code = Kova().CreateInstance2(&handle, ini_path.c_str(), KOVA_SPOOL_BYTES,
                                                      reinterpret_cast<KovaCallback>(Discard), nullptr);
    if (code == KOVA_OK) {
        EXPECT_EQ(Kova().DeleteInstance(handle), KOVA_OK) << ini_path;
    }
    return code;
}

// A host that prints in one folder after another of its root, naming the INI file by the same relative path in each.
class FolderHost {
public:
    std::filesystem::path Path(const std::string& folder) const { return m_Root.Path(folder); }

    // Creates and deletes an instance in `folder`, and returns the creation's code.
    KovaErrorCode CreateIn(const std::string& folder) const {
        m_Current.MoveTo(Path(folder));
        return CreateAndDelete(".\\kova.ini");
    }

private:
    const TempDirectory m_Root = LibraryFolder("kova-test-relative-libraries");
    const CurrentFolder m_Current;
};

TEST(WindowsHost, LoadsTheLibrariesThatARelativePathNamesInTheCurrentFolderOfEachCreation) {
    const samples::SamplePrinter& built = BuiltSamplePrinter();
    FolderHost host;
    // A printer in `folder` whose INI file names its libraries in `libraries` below it, KOVA_MW by `microweave`.
    const auto install = [&](const std::string& folder, const std::string& libraries, const std::string& microweave) {
        const std::filesystem::path place = host.Path(folder) / libraries;
        std::filesystem::create_directories(place);
        samples::SamplePrinter printer = built;
        printer.ini["HT"] = ".\\" + libraries + "KOVA_HT.dll";
        printer.ini["MW"] = ".\\" + libraries + "KOVA_MW.dll";
        printer.Write(host.Path(folder));
        if (microweave.empty()) return;
        std::filesystem::copy_file(built.ini.at("HT"), place / "KOVA_HT.dll");
        std::filesystem::copy_file(microweave, place / "KOVA_MW.dll");
    };
    // Each round names its libraries by paths that are new to the process, so that its first creation loads them.
    install("whole", "", built.ini.at("MW"));
    install("lacking", "", MICROWEAVE_WITHOUT_ONE_EXPORT);
    for (const char* folder : {"lacking", "whole", "lacking", "whole"})
        EXPECT_EQ(host.CreateIn(folder), std::string(folder) == "whole" ? KOVA_OK : KOVA_ERR_FILE_INVALID) << folder;

    install("whole", "lib\\", built.ini.at("MW"));
    install("lacking", "lib\\", MICROWEAVE_WITHOUT_ONE_EXPORT);
    for (const char* folder : {"whole", "lacking", "whole"})
        EXPECT_EQ(host.CreateIn(folder), std::string(folder) == "whole" ? KOVA_OK : KOVA_ERR_FILE_INVALID) << folder;

    // A library that is not there yet, and then is.
    install("late", "lib\\", "");
    EXPECT_EQ(host.CreateIn("late"), KOVA_ERR_FILE_OPEN);
    install("late", "lib\\", built.ini.at("MW"));
    EXPECT_EQ(host.CreateIn("late"), KOVA_OK);
}

// Windows looks for a library of a relative path, folders and all, first beside the host program.
TEST(WindowsHost, LoadsTheLibrariesBesideARelativeIniPathRatherThanThoseOfTheSamePathBesideTheProgram) {
    const samples::SamplePrinter& built = BuiltSamplePrinter();
    const std::string printer_folder = "kova-test-printer-with-a-decoy";
    char program[MAX_PATH] = {};
    ASSERT_NE(GetModuleFileNameA(nullptr, program, MAX_PATH), 0u);
    const TempDirectory decoy(std::filesystem::path(program).parent_path() / printer_folder);
    std::filesystem::copy_file(MICROWEAVE_WITHOUT_ONE_EXPORT, decoy.Path("KOVA_MW.dll"));

    const TempDirectory host_folder = LibraryFolder("kova-test-host-of-a-decoy");
    const std::filesystem::path place = host_folder.Path(printer_folder);
    std::filesystem::create_directory(place);
    samples::SamplePrinter printer = built;
    for (const char* key : {"HT", "MW"}) {
        const std::filesystem::path library = built.ini.at(key);
        std::filesystem::copy_file(library, place / library.filename());
        printer.ini[key] = ".\\" + library.filename().string();
    }
    printer.Write(place);

    const CurrentFolder current;
    current.MoveTo(host_folder.Path());
    for (const std::string& ini_path : {printer_folder + "\\kova.ini", ".\\" + printer_folder + "\\kova.ini"})
        EXPECT_EQ(CreateAndDelete(ini_path), KOVA_OK) << ini_path;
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
