// Printers in folders of every depth and name, created through relative INI paths from wherever the host stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/platform/path.h"
#include "tests/support/test_host.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/types.h>
#include <unistd.h>
#endif

namespace kova::test {
namespace {

using namespace samples;
namespace fs = std::filesystem;

// Every spool type whose instance opens files by paths that it derives from the INI file's.
constexpr int32_t SPOOL_TYPES[] = {KOVA_SPOOL_BYTES, KOVA_SPOOL_TAGGED, KOVA_SPOOL_INK_AMOUNT, KOVA_SPOOL_HALFTONE,
                                   KOVA_SPOOL_PAGE_IMAGE};

// What a host sees of a job: the creation's code, and what the job gave back.
struct Job {
    KovaErrorCode created = KOVA_OK;
    KovaErrorCode printed = KOVA_OK;
    std::vector<uint8_t> output;
    std::map<std::pair<int32_t, int32_t>, DotPlane> planes;

    bool operator==(const Job&) const = default;
};

// Creates the instance through `ini_path`, from the current folder, and prints one page.
Job PrintThrough(TestHost& host, int32_t spool_type, const std::string& ini_path) {
    host.ini_path = ini_path;
    Job job;
    job.created = host.Create(spool_type);
    if (job.created) return job;
    const TestPage page{{RgbPhotograph(96, 80)}};
    job.printed = host.Set(KOVA_PARAM_PRINT_MODE, {MODE_LAYERED});
    if (!job.printed) job.printed = host.StartJob();
    if (!job.printed) job.printed = host.PrintPage(page, {32});
    if (!job.printed) job.printed = host.EndJob();
    job.output = host.output;
    job.planes = host.planes;
    return job;
}

// What the sample printer gives, as its own folder names it.
const Job& Reference(int32_t spool_type) {
    static std::map<int32_t, Job> jobs;
    if (!jobs.contains(spool_type)) {
        TestHost host;
        jobs[spool_type] = PrintThrough(host, spool_type, "");
        EXPECT_EQ(jobs[spool_type].printed, KOVA_OK);
    }
    return jobs[spool_type];
}

// The printer in `folder` prints as the sample printer does on every spool type, created through `ini_path` from the
// current folder.
void ExpectToPrint(const SamplePrinter& printer, const fs::path& folder, const std::string& ini_path) {
    printer.Write(folder);
    for (const int32_t spool_type : SPOOL_TYPES) {
        TestHost host;
        const Job job = PrintThrough(host, spool_type, ini_path);
        EXPECT_EQ(job, Reference(spool_type)) << "spool type " << spool_type << " through " << ini_path << ": created "
                                              << job.created << ", printed " << job.printed;
    }
}

// A printer whose KOVA_HT is a copy in `library_folder`, named by a path relative to the INI file's folder.
SamplePrinter WithHalftoneLibraryIn(const fs::path& library_folder, const std::string& relative_folder) {
    SamplePrinter printer = BuiltSamplePrinter();
    const fs::path library = printer.ini.at("HT");
    if (!fs::exists(library_folder / library.filename())) fs::copy_file(library, library_folder / library.filename());
    printer.ini["HT"] = relative_folder + library.filename().string();
    return printer;
}

// A folder below `root` whose absolute path, with a separator at its end, has `length` characters.
fs::path FolderOfLength(const fs::path& root, size_t length) {
    fs::path folder = fs::absolute(root);
    while (folder.string().size() + 1 < length) {
        // The name that would end it here, with a separator before it and one after it; one of a single character
        // must remain possible.
        const size_t last = length - folder.string().size() - 2;
        folder /= std::string(last <= 100 ? last : last == 101 ? 99 : 100, 'd');
    }
    fs::create_directories(folder);
    return folder;
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

bool AnyEndsWith(const std::vector<std::string>& names, std::string_view suffix) {
    return std::ranges::any_of(names, [&](const std::string& name) { return name.ends_with(suffix); });
}

// Below the system's limit for a path, every derived path is formed: each log and dump lands in the log folder, the
// page-image commands are the ones of C3, and the bytes are those of a shallow printer. A path that a system cannot
// open fails the creation with KOVA_ERR_BUFFER.
TEST(FolderNames, GiveEveryLogAndKeyOfAPrinterFolderOfAnyDepth) {
    for (const int32_t spool_type : {KOVA_SPOOL_BYTES, KOVA_SPOOL_PAGE_IMAGE}) {
        const Job reference = Reference(spool_type);
        size_t printed_depths = 0;
        for (const size_t depth : {150, 200, 226, 228, 233, 238, 243, 248, 255, 300, 1000}) {
            SCOPED_TRACE(testing::Message() << "spool type " << spool_type << ", depth " << depth);
            const TempDirectory root;
            TestHost host;
            host.printer.ini["OR"] = "./logs";
            host.printer.ini["LogLevel"] = "2";
            fs::path folder;
            std::vector<std::string> printer_files;
            try {
                folder = FolderOfLength(root.Path(), depth);
                fs::create_directory(folder / "logs");
                host.printer.Write(folder);
                printer_files = Names(folder);
            } catch (const std::exception&) {
                continue;  // deeper than this system makes folders
            }
            const CurrentFolder current;
            current.MoveTo(folder);

            const Job job = PrintThrough(host, spool_type, "kova.ini");
            if (job.created == KOVA_ERR_BUFFER && platform::PATH_CAPACITY <= depth + 64) continue;
            ASSERT_EQ(job.created, KOVA_OK);
            ++printed_depths;
            EXPECT_EQ(job, reference);
            if (spool_type == KOVA_SPOOL_PAGE_IMAGE) {
                const std::vector<uint8_t> commands = host.Bytes(PARAM_COMMAND_RESOURCE_PATH);
                EXPECT_TRUE(std::string(commands.begin(), commands.end()).find("image_commands.res") !=
                            std::string::npos);
            }
            ASSERT_EQ(host.StartJob(), KOVA_OK);
            EXPECT_EQ(Kova().StartPage(host.handle, nullptr, 0, nullptr, 0, nullptr), KOVA_ERR_PARAM_NOT_SUPPORT);
            EXPECT_EQ(host.Message(), "base_info = NULL\n");
            EXPECT_EQ(host.EndJob(), KOVA_OK);
            EXPECT_EQ(Names(folder), printer_files);
            const std::vector<std::string> logs = Names(folder / "logs");
            for (const char* name : {"API.log", "TableInfo.log", "ErrStrInfo.log", "_p1_i0.dat"})
                EXPECT_TRUE(AnyEndsWith(logs, name)) << name;
        }
        // Windows opens 259 characters at most.
        EXPECT_GE(printed_depths, platform::PATH_CAPACITY > 1000 ? 11u : 1u);
    }
}

// An INI path of the longest length that the host may give prints. A path that the instance cannot form fails the
// creation, with a message that names its key where a log folder takes it, and so does a log folder without room for
// the names of its logs.
TEST(FolderNames, FailTheCreationForAPathThatCannotBeFormed) {
    const TempDirectory root;
    constexpr size_t LONGEST_INI_PATH = 259;  // as the host gives it
    const fs::path longest = FolderOfLength(root.Path(), LONGEST_INI_PATH - 8);
    // Its files lie elsewhere, since no name beside it would fit into a Windows path.
    TestHost at_the_limit;
    std::string ini = at_the_limit.directory.ReadText(at_the_limit.printer.Write(at_the_limit.directory.Path()));
    for (size_t at = ini.find("=./"); at != std::string::npos; at = ini.find("=./", at))
        ini.replace(at + 1, 1, at_the_limit.directory.Path());
    std::ofstream(longest / "kova.ini") << ini;
    ASSERT_EQ((longest / "kova.ini").string().size(), LONGEST_INI_PATH);
    EXPECT_EQ(PrintThrough(at_the_limit, KOVA_SPOOL_PAGE_IMAGE, (longest / "kova.ini").string()),
              Reference(KOVA_SPOOL_PAGE_IMAGE));

    const size_t depth = platform::PATH_CAPACITY > 1000 ? 3400 : 150;
    const fs::path folder = FolderOfLength(fs::path(root.Path()) / "key", depth);
    fs::create_directory(folder / "logs");
    TestHost too_long_a_key;
    too_long_a_key.printer.ini["OR"] = "./logs";
    too_long_a_key.printer.ini["JM"] = "./" + std::string(platform::PATH_CAPACITY - depth + 10, 'j');
    too_long_a_key.printer.Write(folder);
    {
        const CurrentFolder current;
        current.MoveTo(folder);
        EXPECT_EQ(PrintThrough(too_long_a_key, KOVA_SPOOL_PAGE_IMAGE, "kova.ini").created, KOVA_ERR_BUFFER);
    }
    std::string messages;
    for (const auto& entry : fs::directory_iterator(folder / "logs")) {
        if (entry.path().string().ends_with("ErrStrInfo.log"))
            messages += too_long_a_key.directory.ReadText(entry.path().string());
    }
    EXPECT_EQ(messages, "path of INI key JM is too long\n");

    // Folders for logs or dumps that exist, but whose files' paths would be too long. A line holds no path as long as
    // a Linux one, so the printer's folder is deep.
    const fs::path deep = FolderOfLength(fs::path(root.Path()) / "folders", platform::PATH_CAPACITY - 24);
    for (const auto& [key, name] : {std::pair("OR", "logs"), {"IB", "dumps123"}}) {
        fs::create_directory(deep / name);
        TestHost no_room;
        no_room.printer.ini[key] = std::string("./") + name;
        no_room.printer.Write(deep);
        const CurrentFolder current;
        current.MoveTo(deep);
        EXPECT_EQ(PrintThrough(no_room, KOVA_SPOOL_PAGE_IMAGE, "kova.ini").created, KOVA_ERR_BUFFER) << key;
        EXPECT_TRUE(Names(deep / name).empty()) << key;
    }
}

// More steps up than the INI file's folder has levels end at its root, where the rest of the path begins.
TEST(FolderNames, LeaveStepsUpPastTheRootAtTheRoot) {
    const TempDirectory root = LibraryFolder("kova-test-steps-past-the-root");
    const fs::path folder = fs::path(root.Path()) / "a" / "b" / "c" / "d";
    fs::create_directories(folder);
    std::string steps;
    for (const auto& level : fs::absolute(folder).relative_path()) steps += level.empty() ? "" : "../";
    const std::string from_root = fs::absolute(root.Path()).relative_path().generic_string() + "/";
    const CurrentFolder current;
    current.MoveTo(folder);
    ExpectToPrint(WithHalftoneLibraryIn(root.Path(), "../../" + steps + from_root), folder, "kova.ini");
}

// A doubled separator in the INI path names no level that a step up could take off.
TEST(FolderNames, CountNoLevelForADoubledSeparator) {
    const TempDirectory root = LibraryFolder("kova-test-doubled-separator");
    const fs::path folder = fs::path(root.Path()) / "b";
    fs::create_directories(folder);
    const SamplePrinter printer = WithHalftoneLibraryIn(root.Path(), "../");
    const CurrentFolder current;
    current.MoveTo(root.Path());
    ExpectToPrint(printer, folder, "b//kova.ini");
    ExpectToPrint(printer, folder, root.Path() + "/b//kova.ini");
}

#ifdef _WIN32
// The current folder's name is spelled with letters that the ANSI code page lacks.
TEST(FolderNames, PrintFromACurrentFolderOutsideTheCodePage) {
    const TempDirectory root;
    const fs::path folder = fs::path(root.Path()) / fs::path(L"\u0416\u0443\u043a");
    fs::create_directories(folder);
    char spelled[8] = {};
    BOOL unspelled = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, L"\u0416", 1, spelled, sizeof spelled, nullptr, &unspelled);
    if (GetACP() == CP_UTF8 || !unspelled) GTEST_SKIP() << "code page " << GetACP() << " spells the folder's name";
    const CurrentFolder current;
    current.MoveTo(folder);
    ExpectToPrint(BuiltSamplePrinter(), folder, "kova.ini");
    ExpectToPrint(BuiltSamplePrinter(), folder, "./kova.ini");
}
#else
// The host's separators become '/', the current folder's own name stays as it is.
TEST(FolderNames, PrintFromACurrentFolderWithABackslashInItsName) {
    const TempDirectory root;
    const fs::path folder = fs::path(root.Path()) / "a\\b";
    fs::create_directories(folder);
    const CurrentFolder current;
    current.MoveTo(folder);
    ExpectToPrint(BuiltSamplePrinter(), folder, "kova.ini");
    ExpectToPrint(BuiltSamplePrinter(), folder, ".\\kova.ini");
}

// Where the current folder has no name, the host's own relative path still leads to the printer.
TEST(FolderNames, PrintFromACurrentFolderThatCannotBeNamed) {
    const TempDirectory root;
    const fs::path printer = fs::path(root.Path()) / "p";
    const CurrentFolder current;
    current.MoveTo(printer / "removed");
    fs::remove(printer / "removed");
    ExpectToPrint(BuiltSamplePrinter(), printer, "../kova.ini");

    // Longer than a path can be: the folders are made and left step by step.
    current.MoveTo(root.Path());
    const std::string name(200, 'd');
    size_t depth = 0;
    for (; fs::absolute(".").string().size() <= 4236; ++depth) {
        ASSERT_TRUE(fs::create_directory(name));
        ASSERT_EQ(chdir(name.c_str()), 0);
    }
    ExpectToPrint(BuiltSamplePrinter(), ".", "kova.ini");
    for (; depth > 0; --depth) {
        ASSERT_EQ(chdir(".."), 0);
        fs::remove_all(name);
    }
}

// Below a folder that the process may not search, as for a host that runs as another user, the absolute path opens
// nothing, while the host's own relative one opens the printer. Root may search anything, so a child becomes nobody.
TEST(FolderNames, PrintBelowAFolderThatMayNotBeSearched) {
    constexpr uid_t NOBODY = 65534;
    for (const int32_t spool_type : SPOOL_TYPES) Reference(spool_type);
    const TempDirectory root;
    const fs::path locked = fs::path(root.Path()) / "locked";
    const fs::path folder = locked / "printer";
    fs::create_directories(folder);
    BuiltSamplePrinter().Write(folder);
    fs::permissions(root.Path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    const CurrentFolder current;
    current.MoveTo(folder);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_write);
    const auto print_as_another_user = [&] {
        if (geteuid() == 0 && setuid(NOBODY) != 0) std::_Exit(2);
        bool printed = true;
        for (const int32_t spool_type : SPOOL_TYPES) {
            TestHost host;
            printed = printed && PrintThrough(host, spool_type, "kova.ini") == Reference(spool_type);
        }
        std::_Exit(printed ? 0 : 1);
    };
    EXPECT_EXIT(print_as_another_user(), testing::ExitedWithCode(0), "");
    fs::permissions(locked, fs::perms::owner_all);
}
#endif

}  // namespace
}  // namespace kova::test
