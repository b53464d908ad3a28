#pragma once

#include <cstdint>

#include "base/util/log_core.h"
#include "include/kova/microweave.h"
#include "microweave/tavi/tavi.h"

namespace kova::microweave {

// Writes one context's API log: a record for each export and each engine call, closed by a line with its result.
// Records opened in between stand one tab further in. Nothing is written without LOG_LEVEL_LIBRARY_API.
class MwApiLogger {
public:
    // Borrows the log; null turns logging off. The first log fixes the file: the first unused <prefix>API_MW<n>.log.
    void SetLog(LogCore* log);
    LogCore* Log() const { return m_Log; }

    // Opens a record that is only the call's name.
    void Call(const char* name);
    void Initialize(const MwInitParam* init);
    void DoMicroWeave(const MwDoParam* param);

    void StartJob(const JobIdentifier* identifier, const PrintDataInfo* data, const JobOption* option,
                  const OffArea* area);
    void StartPage(int32_t left_offset, const uint8_t* inks);
    void DrawData(const RasterData* data);
    void SetValue(SetKind kind, const void* value);
    // After the call, so that the record shows the answer.
    void GetValue(GetKind kind, const void* value);
    void GetResourceDataSize(const uint8_t* source, int32_t source_size, const int32_t* size);
    void DecompressResource(const uint8_t* source, int32_t source_size, const uint8_t* destination,
                            int32_t destination_size, const void* id_code);

    // Each closes the innermost record.
    void Return(int32_t result);
    void Return();

private:
    bool IsOn() const { return m_Log && m_Log->IsLevel(LOG_LEVEL_LIBRARY_API); }
    void DumpInitParam(const MwInitParam& init);

    template <typename Write>
    void Append(Write&& write);
    template <typename Write>
    void Open(const char* name, Write&& write);

    LogCore* m_Log = nullptr;
    int32_t m_InkCount = 0;  // of the last MW_StartJob
    int m_Depth = 0;
    PathText m_FileName;
};

}  // namespace kova::microweave
