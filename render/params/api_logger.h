#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/util/host_reads.h"
#include "base/util/log_core.h"
#include "base/util/record_dump.h"
#include "include/kova/kova.h"
#include "include/kova/parameters.h"

namespace kova::render {

// The arguments of a raster callback.
struct RasterPlanes {
    const uint8_t* const* pp_data;
    int32_t ink_num;
    const int32_t* p_ink_order;
    KOVA_RECT data_rect;
    int32_t bit_per_pixel;
    int32_t bytes_for_next_line;
    int32_t layer_number;
};

// The arguments of a band call, as the host gave them: nothing has been checked.
template <typename Record>
struct HostBand {
    int32_t area_num;
    const area_info* areas;
    int32_t record_num;
    const Record* records;
};

// How a band's pixels go to the data dump: for KOVA_BandOut in one file for each image; for KOVA_BandOut2 so, or in one
// for each channel, as the image lays its channels out; for KOVA_HtBandOutIA not at all.
enum class BandDump { None, Interleaved, AsLaidOut };

// A list that a call has filled by the two-call protocol.
struct FilledList {
    const int32_t* values;
    const int32_t* count;
    bool filled;  // the call succeeded, so `values` holds *count elements
};

// An instance's diagnostics: the log of the host's calls, the dumps of band data, and the reporter through which all of
// KOVA_KG writes its error messages. Nothing here throws or changes a call's result. Report() and ReportFormat() may be
// called from any thread.
class ApiLogger {
public:
    // Each succeeds only when the directory exists.
    bool SetLogFolder(const char* directory);
    bool SetDumpFolder(const char* directory) { return m_Core.CreateDumpFolders(directory); }
    void AddLevel(int32_t bits) { m_Core.AddLevel(bits); }
    bool IsLevel(int32_t mask) const { return m_Core.IsLevel(mask); }

    void Report(const char* message) { m_Core.Report(message); }
    void ReportFormat(const char* format, ...) KOVA_PRINTF_FORMAT(2, 3);
    void ClearMessage() { m_Core.ClearMessage(); }
    const char* GetMessage() const { return m_Core.GetMessage(); }

    // For KOVA_HT and KOVA_MW, which log beside this object.
    LogCore* GetLogCore() { return &m_Core; }
    // The file-name prefix of page dumps; empty without a dump folder.
    const char* GetDumpFolder() const { return m_Core.GetDumpFolder(); }
    // For LogCore::AppendText; empty without a log folder.
    const char* GetOperationLogPath() const { return m_OperationLogPath.CStr(); }
    std::optional<FileObject> OpenTableLog() { return m_Core.OpenLogFile(m_TableLogPath.CStr()); }

    // ---- Raster callbacks ----

    void LogHalftoneCallback(const RasterPlanes& planes) const;
    void LogInkAmountCallback(const RasterPlanes& planes) const;

    // ---- The host's calls. The page and repeat counters, which name the dumps, run whether or not logging is on. ----

    // For a call without arguments.
    void LogCall(const char* name) const;
    void LogCreateInstance(const char* ini_path) const;
    void LogCreateInstance2(const char* ini_path, int32_t spool_func_type) const;
    void LogStartJob();
    // Before the records are checked.
    void CountStartPage(const BASE_INFO* base_info, const IMAGE_INFO* image_info, const CONV_INFO* conv_info);
    // After the checks: the records as the host gave them, as far as the checks read them.
    void LogStartPage(const BASE_INFO* base_info, int32_t image_info_num, const IMAGE_INFO* image_info,
                      int32_t conv_info_num, const CONV_INFO* conv_info, const RecordSource& source) const;
    void LogEndPage(int32_t terminate) const;
    void LogStartRepeatMode();
    void LogDoRepeat();
    void LogEndRepeatMode();
    // After the band's checks, and no further than `reads` say that they read it. `images` are those of the stored
    // page.
    void LogBandOut(const HostBand<bandbmp_info>& band, const HostReads& reads) const;
    void LogBandOut2(const HostBand<bandbmp_info2>& band, std::span<const IMAGE_INFO> images,
                     const HostReads& reads) const;
    // Only once the band has passed its checks, which are all that say how much of the host's memory it may be read
    // for. `images` are those of the stored page with the host's sizes and pixel steps.
    void DumpBand(BandDump how, const HostBand<bandbmp_info2>& band, std::span<const IMAGE_INFO> images) const;
    // The values are shown from the first as far as `reads` say that the write reads them.
    void LogSetValue(int32_t param_id, ParamType type, const void* value, int32_t count, const HostReads& reads) const;
    void LogGetValue(int32_t param_id, ParamType type, const void* value, const int32_t* count, bool filled) const;
    void LogEnumPmIndex(const FilledList& list) const;
    void LogEnumPmInfoID(const FilledList& list) const;
    void LogGetPmInfoValue(int32_t pmindex, int32_t param_id, const FilledList& list) const;
    void LogReturnCode(KovaErrorCode code) const;

private:
    class Entry;

    Entry OpenEntry(const PathText& path) const;
    void LogRasterCallback(const PathText& path, const char* name, const RasterPlanes& planes) const;
    // Appends to "<prefix>_p<page>[_r<repeat>]_<kind><index>[_c<channel>].dat" `lines` of `stride` bytes each: the
    // first `line_bytes` of each line, and zeros for the rest, but for the last line, which the host's memory may end
    // with.
    void DumpLines(const PathText& prefix, char kind, int32_t index, std::optional<int32_t> channel,
                   const uint8_t* first_line, int32_t stride, int64_t lines, int64_t line_bytes) const;

    LogCore m_Core;
    int32_t m_PageCounter = 0;
    int32_t m_RepeatCounter = 0;
    bool m_InRepeatMode = false;
    PathText m_ApiLogPath;
    PathText m_HalftoneLogPath;
    PathText m_InkAmountLogPath;
    PathText m_TableLogPath;
    PathText m_OperationLogPath;
    PathText m_BandDumpPrefix;
    PathText m_HalftoneDumpPrefix;
};

}  // namespace kova::render
