#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "base/platform/path.h"
#include "base/tdff/document.h"
#include "base/tdff/resource_ids.h"
#include "samples/command_resource_builder.h"
#include "samples/print_mode_container.h"
#include "tests/support/refused_open.h"
#include "tests/support/test_host.h"

extern "C" int32_t PrintFromC(const char* ini_path);

namespace kova::test {
namespace {

using namespace samples;

int32_t KOVA_CALL Discard(void*, const uint8_t*, int32_t) {
    return 1;
}

// Of a path parameter.
std::string FileName(const std::vector<uint8_t>& path) {
    return std::filesystem::path(reinterpret_cast<const char*>(path.data())).filename().string();
}

TEST(Creation, ServesAHostWrittenInC) {
    const TempDirectory directory;
    EXPECT_GT(PrintFromC(BuiltSamplePrinter().Write(directory.Path()).c_str()), 0);
}

TEST(Creation, SaysWhichPartOfThePrinterIsMissingOrWrong) {
    using Spoil = std::function<void(SamplePrinter&)>;
    const auto without = [](const char* key) -> Spoil { return [=](SamplePrinter& p) { p.ini[key] = ""; }; };
    const auto missing = [](const char* key) -> Spoil { return [=](SamplePrinter& p) { p.ini[key] = "./none"; }; };
    const auto swapped = [](const char* key, const char* other) -> Spoil {
        return [=](SamplePrinter& p) { p.files[key] = p.files[other]; };
    };
    const auto undefined = [](ParamID id) -> Spoil { return [=](SamplePrinter& p) { p.print_modes.Undefine(id); }; };

    const struct {
        Spoil spoil;
        KovaErrorCode code;
        std::string message;
    } FAULTS[] = {
        {without("PM"), KOVA_ERR_FILE_OPEN, "PMI path is not in the INI file\n"},
        {missing("PM"), KOVA_ERR_FILE_OPEN, "PMI path or PMI file analysis error\n"},
        {swapped("PM", "MR"), KOVA_ERR_FILE_INVALID, "PMI path or PMI file analysis error\n"},
        {swapped("PM", "CR"), KOVA_ERR_FILE_INVALID, "PMI path or PMI file analysis error\n"},
        {undefined(PARAM_INI_DIRECTORY), KOVA_ERR_INTERNAL, "Initialize Parameter Error! : SetValue(id=105h, path="},
        {undefined(PARAM_SPOOL_TYPE), KOVA_ERR_INTERNAL, ""},
        {without("HT"), KOVA_ERR_FILE_OPEN, "HalftoneModule path = KV_NULL\n"},
        {missing("HT"), KOVA_ERR_FILE_OPEN, "Halftone module path wrong ["},
        {[](SamplePrinter& p) { p.ini["HT"] = p.ini["MW"]; }, KOVA_ERR_FILE_INVALID, "Halftone module wrong ["},
        {without("HR"), KOVA_ERR_FILE_OPEN, "Halftone resource path = KV_NULL\n"},
        {swapped("HR", "MR"), KOVA_ERR_FILE_INVALID, "Halftone resource file or path wrong ["},
        {without("CR"), KOVA_ERR_FILE_OPEN, "Command Resource path = KV_NULL\n"},
        {swapped("CR", "MR"), KOVA_ERR_FILE_INVALID, "Command resource file wrong ["},
        {without("MW"), KOVA_ERR_FILE_OPEN, "MicroweaveModule path = KV_NULL\n"},
        {swapped("MR", "HR"), KOVA_ERR_FILE_INVALID, "Microweave resource file or path wrong ["},
        {[](SamplePrinter& p) { p.print_modes.modes[1].values[PARAM_LAYER_COUNT] = {0}; }, KOVA_ERR_INTERNAL, ""},
    };
    for (const auto& [spoil, code, message] : FAULTS) {
        SCOPED_TRACE(message);
        TestHost host;
        host.EnableLogs();
        spoil(host.printer);
        EXPECT_EQ(host.Create(), code);
        EXPECT_EQ(host.handle, nullptr);
        EXPECT_EQ(host.Log("ErrStrInfo.log").substr(0, message.size()), message);
    }
}

// Where the list of entries of each table that a print mode is looked up in begins.
std::vector<size_t> EntryLists(const std::vector<uint8_t>& container) {
    using namespace tdff;
    const std::vector<int32_t> TABLES[] = {
        {ID_PRINT_MODE_AREA}, {ID_PRINT_MODE_AREA, ID_PRINT_MODES},    {ID_PRINT_MODE_AREA, ID_GROUPS},
        {ID_RULES},           {ID_PRINT_MODE_AREA, ID_SHARED_GROUPS},  {ID_DEFINITION_AREA, ID_DEFINITIONS},
        {ID_DEFINITION_AREA}, {ID_PRINT_MODE_AREA, ID_PRINT_MODES, 1},
    };
    TdffDocument document;
    EXPECT_EQ(document.OpenMemory(container, AccessMode::OnFile), TDFF_OK);
    std::vector<size_t> lists;
    for (const auto& table : TABLES) {
        TableHandle handle = ROOT_TABLE;
        EXPECT_EQ(document.FindTable(std::span(table), handle), TDFF_OK);
        lists.push_back(handle + ENTRY_COUNT_SIZE);
    }
    return lists;
}

// An empty or cut print-mode file is a file of the wrong content, at creation or where the cut part is first read;
// also when the cut lies in a list of entries, where a lookup would otherwise take what it seeks as missing.
TEST(Creation, TakesADamagedPrintModeFileForAWrongFile) {
    const std::vector<uint8_t> whole = MakePrintModeContainer(SamplePrintModes()).Build();
    const size_t n = whole.size();
    std::vector<size_t> sizes = {0, 1, 27, 28, n / 4, n / 2, n * 3 / 4, n - 300, n - 4};
    for (const size_t list : EntryLists(whole)) {
        for (const size_t into : {0, 8, 15, 20}) sizes.push_back(list + into);
    }
    for (const size_t size : sizes) {
        TestHost host;
        host.printer.files["PM"].assign(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(size));
        KovaErrorCode code = host.Begin(MODE_SCREENED);
        if (code == KOVA_OK) code = host.PrintPage(TestPage{{FlatRgb(16, 16, 10, 20, 30)}});
        EXPECT_EQ(code, KOVA_ERR_FILE_INVALID) << size;
        EXPECT_TRUE(!host.handle || host.OriginAndDetail() == 0x00601200) << size;
    }
}

TEST(Creation, RefusesBadArguments) {
    const TempDirectory directory;
    const std::string ini = BuiltSamplePrinter().Write(directory.Path());
    std::string long_path = directory.Path();
    while (long_path.size() < 260) long_path += "/.";

    KovaHandle handle = nullptr;
    EXPECT_EQ(Kova().CreateInstance(nullptr, ini.c_str(), Discard, nullptr), KOVA_ERR_PARAM_NOT_SUPPORT);
    EXPECT_EQ(Kova().CreateInstance(&handle, nullptr, Discard, nullptr), KOVA_ERR_PARAM_NOT_SUPPORT);
    EXPECT_EQ(Kova().CreateInstance(&handle, ini.c_str(), nullptr, nullptr), KOVA_ERR_PARAM_NOT_SUPPORT);
    EXPECT_EQ(Kova().CreateInstance(&handle, (ini + "x").c_str(), Discard, nullptr), KOVA_ERR_FILE_OPEN);
    EXPECT_EQ(Kova().CreateInstance(&handle, (long_path + "/kova.ini").c_str(), Discard, nullptr), KOVA_ERR_BUFFER);
    EXPECT_EQ(handle, nullptr);

#ifdef _WIN32
    // Too long with the current folder in front, which a Windows current folder can still be, and which Windows opens
    // by no 8-bit path.
    std::filesystem::path deep = directory.Path();
    while (deep.string().size() < platform::PATH_CAPACITY - 9) deep /= "d";
    const CurrentFolder current;
    current.MoveTo(deep);
    std::ofstream("kova.ini").close();
    EXPECT_EQ(Kova().CreateInstance(&handle, "kova.ini", Discard, nullptr), KOVA_ERR_BUFFER);
    EXPECT_EQ(handle, nullptr);
    EXPECT_TRUE(std::filesystem::remove("kova.ini"));  // not left open
#endif
}

// As a Windows editor may save it: a byte-order mark, and the print-mode container's key first.
TEST(Creation, ReadsAnIniFileThatBeginsWithAByteOrderMark) {
    const TempDirectory directory;
    const std::string ini = BuiltSamplePrinter().Write(directory.Path());
    std::string others = directory.Read(ini);
    const size_t pm_start = others.find("\nPM=") + 1;
    const size_t pm_size = others.find('\n', pm_start) + 1 - pm_start;
    const std::string pm = others.substr(pm_start, pm_size);
    directory.Write("kova.ini", "\xEF\xBB\xBF" + pm + others.erase(pm_start, pm_size));

    KovaHandle handle = nullptr;
    ASSERT_EQ(Kova().CreateInstance(&handle, ini.c_str(), Discard, nullptr), KOVA_OK);
    EXPECT_EQ(Kova().DeleteInstance(handle), KOVA_OK);
}

TEST(Creation, ChoosesTheSpoolTypeFromThePrintersList) {
    constexpr int32_t REFUSED = -1;
    const struct {
        Values listed;
        int32_t asked;
        int32_t chosen;
    } CASES[] = {
        {{}, KOVA_SPOOL_DEFAULT, 0},
        {{}, 3, 3},
        {{}, 5, REFUSED},
        {{0, 7, 6}, KOVA_SPOOL_DEFAULT, 7},
        {{1, 0}, KOVA_SPOOL_DEFAULT, 0},
        {{1}, KOVA_SPOOL_DEFAULT, REFUSED},
        {{0, 6}, 1, REFUSED},
    };
    for (const auto& [listed, asked, chosen] : CASES) {
        TestHost host;
        host.printer.print_modes.Parameter(PARAM_SUPPORTED_SPOOL_TYPES).default_value = listed;
        ASSERT_EQ(host.Create(asked), chosen == REFUSED ? KOVA_ERR_PARAM_OUTRANGE : KOVA_OK);
        EXPECT_TRUE(chosen == REFUSED || host.Ints(PARAM_SPOOL_TYPE) == Values{chosen}) << chosen;
    }
}

// Whichever open of the INI file the system has no memory for, the creation fails for memory, and never goes on
// without a key: the page-image commands of C3, or the paths of a layered printer.
TEST(Creation, FailsForMemoryWhereverTheIniFileDoesNotOpenForWantOfIt) {
    if (!CanRefuseOpens()) GTEST_SKIP() << "the run-time's fopen() cannot be replaced here";
    for (const int32_t spool_type : {KOVA_SPOOL_BYTES, KOVA_SPOOL_PAGE_IMAGE}) {
        TestHost fault_free;
        ASSERT_EQ(fault_free.Create(spool_type), KOVA_OK);
        int64_t refused = 0;
        for (;; ++refused) {
            SCOPED_TRACE(testing::Message() << "spool type " << spool_type << ", open " << refused);
            TestHost host;
            RefuseOpenAfter("kova.ini", refused);
            const KovaErrorCode code = host.Create(spool_type);
            const bool was_refused = OpensOfRefusedPath() > refused;
            RefuseOpenAfter("kova.ini", -1);
            if (!was_refused) {
                ASSERT_EQ(code, KOVA_OK);
                for (const ParamID id : {PARAM_COMMAND_RESOURCE_PATH, PARAM_HALFTONE_RESOURCE_PATH})
                    EXPECT_EQ(FileName(host.Bytes(id)), FileName(fault_free.Bytes(id))) << id;
                EXPECT_EQ(host.Ints(PARAM_THREAD_COUNT), fault_free.Ints(PARAM_THREAD_COUNT));
                break;
            }
            EXPECT_EQ(code, KOVA_ERR_MEMORY);
            EXPECT_EQ(host.handle, nullptr);
        }
        EXPECT_GE(refused, 1);
    }
}

TEST(Creation, TakesItsSettingsFromTheIniFile) {
    constexpr int32_t OPENING_GROUP = 0;
    TestHost host;
    host.printer.print_modes.Parameter(PARAM_SUPPORTED_SPOOL_TYPES).default_value = {KOVA_SPOOL_BYTES_CD};
    host.printer.print_modes.Parameter(PARAM_SPOOL_BUFFER_SIZE).default_value = {7};
    host.printer.files["CD"] =
        BuildCommandResource({{OPENING_GROUP, {{ParameterElement(PARAM_LIBRARY_VERSION, ElementWidth::ByteString)}}}});
    host.printer.ini["HT_ThreadNum"] = "5";
    host.printer.ini["MW_SpoolBufferSize"] = "-1";
    ASSERT_EQ(host.Create(KOVA_SPOOL_DEFAULT), KOVA_OK);

    EXPECT_EQ(std::string(host.output.begin(), host.output.end()), "2.0.1.10391");
    EXPECT_EQ(host.Ints(PARAM_THREAD_COUNT), Values({5}));
    EXPECT_EQ(host.Ints(PARAM_SPOOL_BUFFER_SIZE), Values({7}));
    EXPECT_EQ(reinterpret_cast<const char*>(host.Bytes(PARAM_INI_DIRECTORY).data()),
              host.directory.Path() + platform::PATH_SEPARATOR);
}

}  // namespace
}  // namespace kova::test
