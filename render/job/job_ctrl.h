#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "include/kova/kova.h"
#include "render/params/api_logger.h"

namespace kova::render {

class CPRTInfoSet;
class HSCtrl;
class SpoolOutput;

// The one object through which an instance drives its jobs: it takes each band from the host's records to the
// halftone processor and on to the printer output. Results are whole codes, with their origin. Any call may throw
// std::bad_alloc; the destructor does not.
class JobCtrl {
public:
    virtual ~JobCtrl() = default;

    // Loads the libraries and the command resource. Nothing else may be called unless this succeeded.
    virtual KovaErrorCode Init(int32_t spool_func_type, KovaCallback callback, void* user_data) = 0;
    // Sends the closing commands and releases the engines. Refused memory leaves everything as it was, for a second
    // try.
    virtual KovaErrorCode Terminate() = 0;

    virtual KovaErrorCode StartJob() = 0;
    virtual KovaErrorCode EndJob() = 0;

    // Starts the page that the HSCtrl holds.
    virtual KovaErrorCode StartPage() = 0;
    virtual KovaErrorCode EndPage(int32_t terminate) = 0;

    // Record i belongs to image i of the page. Its pp_bits is null or holds a pointer for each internal channel of
    // that image. The records are checked here. Once they pass, and before any of the band's work, `checked` runs
    // (the band call writes its log entry then), and the band goes to the data dump as `dump` says.
    virtual KovaErrorCode BandOut(std::span<const area_info> areas, std::span<const bandbmp_info2> records,
                                  BandDump dump, const std::function<void()>& checked) = 0;

    virtual KovaErrorCode StartRepeatMode() = 0;
    virtual KovaErrorCode DoRepeat() = 0;
    virtual KovaErrorCode EndRepeatMode() = 0;

    // The road to the host, which knows whether the job can go on; null without a printer output.
    virtual SpoolOutput* Spool() = 0;

    // The next page sends its set-up commands again.
    virtual void ParametersChanged(bool changed) = 0;

    // Separates one pixel with the page's first conversion.
    virtual KovaErrorCode GetIDFData1(void* output, const void* input) = 0;

    // The double-gamma values of the colour table, and those of `count` inks.
    virtual KovaErrorCode GetIDFData2(int32_t* dg_lut0, int32_t* dg_lut255, int32_t* dblg0, int32_t* dblg255,
                                      int32_t count) = 0;
};

// Chooses the controller by the spool function type and the layer count. The three objects must outlive it.
std::unique_ptr<JobCtrl> CreateJobCtrl(int32_t spool_func_type, CPRTInfoSet& params, ApiLogger& logger,
                                       const HSCtrl& description);

}  // namespace kova::render
