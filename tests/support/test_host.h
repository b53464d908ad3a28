// A printer driver for tests: loads KOVA_KG by path, gives it the sample printer, and keeps what comes back.
// Its users link kova_test_host.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/platform/module.h"
#include "include/kova/kova.h"
#include "samples/printer_stream.h"
#include "samples/sample_printer.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_page.h"

namespace kova::test {

// KOVA_KG's exports, without their prefix.
class KovaLibrary {
    template <typename Function>
    Function Bind(const char* name) const {
        Function function = nullptr;
        if (!m_Modules.rendering.Bind(name, function)) throw std::runtime_error(std::string("no export ") + name);
        return function;
    }

    // The other two stay loaded as well, so that a sanitizer can still name their functions at exit.
    struct Modules {
        Modules();
        platform::Module rendering, halftone, microweave;
    } m_Modules;

public:
#define KOVA_FUNCTION(name) const decltype(&KOVA_##name) name = Bind<decltype(&KOVA_##name)>("KOVA_" #name)
    KOVA_FUNCTION(CreateInstance);
    KOVA_FUNCTION(CreateInstance2);
    KOVA_FUNCTION(DeleteInstance);
    KOVA_FUNCTION(StartJob);
    KOVA_FUNCTION(EndJob);
    KOVA_FUNCTION(StartPage);
    KOVA_FUNCTION(EndPage);
    KOVA_FUNCTION(BandOut);
    KOVA_FUNCTION(BandOut2);
    KOVA_FUNCTION(HtBandOutIA);
    KOVA_FUNCTION(StartRepeatMode);
    KOVA_FUNCTION(DoRepeat);
    KOVA_FUNCTION(EndRepeatMode);
    KOVA_FUNCTION(SetValue);
    KOVA_FUNCTION(GetValue);
    KOVA_FUNCTION(EnumPmIndex);
    KOVA_FUNCTION(EnumPmInfoID);
    KOVA_FUNCTION(GetPmInfoValue);
    KOVA_FUNCTION(GetErrDetails);
    KOVA_FUNCTION(PrvSetValue);
    KOVA_FUNCTION(PrvGetValue);
    KOVA_FUNCTION(PrvGetIDFData1);
    KOVA_FUNCTION(PrvGetIDFData2);
    KOVA_FUNCTION(PrvPrepareReqResource);
    KOVA_FUNCTION(PrvReqResourece);
    KOVA_FUNCTION(SetOutputBufferIA);
    KOVA_FUNCTION(GetNozzleNoIA);
    KOVA_FUNCTION(NozzleDataOutIA);
#undef KOVA_FUNCTION
};

const KovaLibrary& Kova();

// KOVA_StartPage with the records of a page.
KovaErrorCode StartRecordedPage(KovaHandle handle, PageRecords& records);

// The sample printer with the libraries of this build.
const samples::SamplePrinter& BuiltSamplePrinter();

// The helpers return the first code that is not KOVA_OK.
class TestHost {
public:
    TestHost() = default;
    // For a printer that keeps copies of the libraries in `directory`, which is then LibraryFolder(name).
    explicit TestHost(std::string_view library_folder_name) : directory(LibraryFolder(library_folder_name)) {}
    TestHost(const TestHost&) = delete;
    ~TestHost();

    // ---- Before Create() ----

    samples::SamplePrinter printer = BuiltSamplePrinter();
    // Logs, and with them Message(), and dumps all go to `directory`.
    void EnableLogs() { printer.ini["OR"] = directory.Path(); }
    void EnableDumps() { printer.ini["IB"] = directory.Path(); }
    // How Create() names the INI file; empty for its full path.
    std::string ini_path;

    // Writes the printer into `directory` and creates the instance, with the callback that the type takes.
    KovaErrorCode Create(int32_t spool_type = KOVA_SPOOL_BYTES);
    // The same, then selects the mode and starts a job.
    KovaErrorCode Begin(int32_t mode, int32_t spool_type = KOVA_SPOOL_BYTES);
    KovaErrorCode Delete();

    // ---- Calls ----

    KovaErrorCode Set(int32_t param_id, const Values& values);
    // By internal number. Both throw when the parameter cannot be read.
    Values Ints(ParamID id) const;
    std::vector<uint8_t> Bytes(ParamID id) const;

    KovaErrorCode StartPage(PageRecords& records);
    KovaErrorCode StartPage(const TestPage& page);
    // Lines top to bottom - 1: through KOVA_BandOut2 when an image is planar, else through KOVA_BandOut.
    KovaErrorCode Band(const TestPage& page, int32_t top, int32_t bottom);
    // Start, bands of these heights in turn, and end.
    KovaErrorCode PrintPage(const TestPage& page, const Values& band_heights = {64});
    KovaErrorCode EndPage(int32_t terminate = 1) { return Kova().EndPage(handle, terminate); }
    KovaErrorCode StartJob() { return Kova().StartJob(handle); }
    KovaErrorCode EndJob() { return Kova().EndJob(handle); }

    // Of the last call.
    std::string Message() const;
    KovaErrorCode OriginAndDetail() const;
    // The content of the log or dump whose name ends like this; empty when there is none. Logs (".log") are read as
    // text.
    std::string Log(std::string_view suffix) const;

    // ---- What came back. With a spool buffer, look only between jobs. ----

    struct TaggedBytes {
        int32_t tag;
        std::vector<uint8_t> bytes;

        bool operator==(const TaggedBytes&) const = default;
    };

    samples::PrintedJob Printed() const { return samples::ReadPrinterStream(output); }

    std::vector<uint8_t> output;
    std::vector<TaggedBytes> tagged;  // KOVA_SPOOL_TAGGED: `output`, cut where the tag changes
    // KOVA_SPOOL_HALFTONE: by out group and ink code.
    std::map<std::pair<int32_t, int32_t>, samples::DotPlane> planes;
    std::atomic<int64_t> callbacks_left = std::numeric_limits<int64_t>::max();  // later ones refuse
    std::atomic<int64_t> callbacks_made = 0;

    TempDirectory directory;
    KovaHandle handle = nullptr;

private:
    struct Callbacks;
};

}  // namespace kova::test
