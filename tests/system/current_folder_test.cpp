// A host that moves its current folder on after it has created an instance through a relative INI path.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/platform/path.h"
#include "tests/support/test_host.h"

namespace kova::test {
namespace {

using namespace samples;

int32_t KOVA_CALL Discard(void*, const uint8_t*, int32_t) {
    return 1;
}

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Sorted, by their paths below `folder`.
std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::ranges::sort(files);
    return files;
}

KovaErrorCode PrintJob(TestHost& host) {
    const TestPage page{{RgbPhotograph(96, 80)}};
    if (const KovaErrorCode code = host.StartJob()) return code;
    if (const KovaErrorCode code = host.PrintPage(page, {32})) return code;
    return host.EndJob();
}

// The page-image instance also loads KOVA_HT afresh at its page, for the layers that the print mode selected since.
TEST(CurrentFolder, LeavesAnInstanceWithTheFilesThatItsRelativeIniPathNamedAtTheCreation) {
    const std::string halftone_library = BuiltSamplePrinter().ini.at("HT");
    for (const int32_t spool_type :
         {KOVA_SPOOL_BYTES, KOVA_SPOOL_TAGGED, KOVA_SPOOL_INK_AMOUNT, KOVA_SPOOL_HALFTONE, KOVA_SPOOL_PAGE_IMAGE}) {
        // From the printer's folder, or from the one above it with the printer's folder in the path.
        for (const auto& [logs, from_above] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
            SCOPED_TRACE(testing::Message() << "spool type " << spool_type << (logs ? " with logs" : "")
                                            << (from_above ? " from above" : ""));
            TestHost unmoved;
            if (logs) unmoved.EnableLogs();
            ASSERT_EQ(unmoved.Create(spool_type), KOVA_OK);
            ASSERT_EQ(unmoved.Set(KOVA_PARAM_PRINT_MODE, {MODE_LAYERED}), KOVA_OK);
            ASSERT_EQ(PrintJob(unmoved), KOVA_OK);
            ASSERT_EQ(PrintJob(unmoved), KOVA_OK);

            const std::string name =
                std::to_string(spool_type) + (logs ? "-logs" : "") + (from_above ? "-from-above" : "");
            TestHost moved("kova-test-moved-printer-" + name);
            const std::filesystem::path printer_folder = moved.directory.Path();
            moved.ini_path = from_above ? (printer_folder.filename() / "kova.ini").string() : "./kova.ini";
            std::filesystem::copy_file(halftone_library, moved.directory.Path(FileName(halftone_library)));
            moved.printer.ini["HT"] = "./" + FileName(halftone_library);
            const std::string log_folder = moved.directory.Path("logs");
            if (logs) {
                std::filesystem::create_directory(log_folder);
                moved.printer.ini["OR"] = "./logs";
            }
            const TempDirectory empty;
            const CurrentFolder current;
            current.MoveTo(from_above ? printer_folder.parent_path() : printer_folder);
            ASSERT_EQ(moved.Create(spool_type), KOVA_OK);
            const std::filesystem::path ini_folder = from_above
                                                         ? std::filesystem::current_path() / printer_folder.filename()
                                                         : std::filesystem::current_path();
            EXPECT_EQ(reinterpret_cast<const char*>(moved.Bytes(PARAM_INI_DIRECTORY).data()),
                      ini_folder.string() + platform::PATH_SEPARATOR);
            ASSERT_EQ(moved.Set(KOVA_PARAM_PRINT_MODE, {MODE_LAYERED}), KOVA_OK);
            for (const char* folder : {"before the first job", "after it"}) {
                current.MoveTo(empty.Path(folder));
                ASSERT_EQ(PrintJob(moved), KOVA_OK) << folder;
            }

            EXPECT_EQ(moved.output, unmoved.output);
            // The halftone callback gets dots, the ink-amount one nothing, and the spool callbacks bytes.
            if (spool_type == KOVA_SPOOL_HALFTONE) {
                EXPECT_FALSE(unmoved.planes.empty());
            } else if (spool_type != KOVA_SPOOL_INK_AMOUNT) {
                EXPECT_FALSE(unmoved.output.empty());
            }
            EXPECT_EQ(moved.planes, unmoved.planes);
            EXPECT_EQ(FilesBelow(empty.Path()), (std::vector<std::string>{"after it", "before the first job"}));
            if (!logs) continue;
            std::string api_log;
            for (const auto& entry : std::filesystem::directory_iterator(log_folder)) {
                if (entry.path().string().ends_with("API.log"))
                    api_log += moved.directory.ReadText(entry.path().string());
            }
            EXPECT_NE(api_log.rfind("[KOVA_EndJob]"), api_log.find("[KOVA_EndJob]")) << api_log;
        }
    }
}

// Folder B's KOVA_MW is no library, which must fail B's creations also after A's have loaded the one of A.
TEST(CurrentFolder, GivesEachOfTwoPrintersThatAreNamedAlikeTheLibrariesOfItsOwnFolder) {
    const SamplePrinter& built = BuiltSamplePrinter();
    const TempDirectory root = LibraryFolder("kova-test-printers-named-alike");
    for (const std::string folder : {"A", "B"}) {
        const std::filesystem::path place = root.Path(folder);
        std::filesystem::create_directory(place);
        SamplePrinter printer = built;
        for (const char* key : {"HT", "MW"}) {
            const std::string name = FileName(built.ini.at(key));
            printer.ini[key] = "./" + name;
            if (folder == "B" && std::string(key) == "MW") {
                root.Write(folder + "/" + name, "no library");
            } else {
                std::filesystem::copy_file(built.ini.at(key), place / name);
            }
        }
        printer.Write(place);
    }

    const CurrentFolder current;
    std::vector<KovaHandle> kept;
    for (const std::string folder : {"A", "B", "A", "B"}) {
        current.MoveTo(root.Path(folder));
        KovaHandle handle = nullptr;
        EXPECT_EQ(Kova().CreateInstance2(&handle, "./kova.ini", KOVA_SPOOL_BYTES,
                                         reinterpret_cast<KovaCallback>(Discard), nullptr),
                  folder == "A" ? KOVA_OK : KOVA_ERR_FILE_OPEN)
            << folder;
        if (handle) kept.push_back(handle);
    }
    for (const KovaHandle handle : kept) EXPECT_EQ(Kova().DeleteInstance(handle), KOVA_OK);
}

}  // namespace
}  // namespace kova::test
