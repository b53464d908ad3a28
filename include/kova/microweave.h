// KOVA_MW, as KOVA_KG sees it: halftoned rasters of one layer go in, printer raster commands come out.
//
// A handle belongs to one layer and is used by one thread at a time. Every record and buffer stays the caller's and
// is read only during the call. A failure of the weave engine is returned as
// KOVA_ERR_INTERNAL | KOVA_ORIGIN_OUTPUT | the engine's decimal code.
#pragma once

#include <cstdint>

#include "kova.h"
#include "parameters.h"

namespace kova {

class LogCore;

namespace microweave {
class MicroweaveContext;
}

using MwHandle = microweave::MicroweaveContext*;

// Receives a run of command bytes, which are valid only during the call. A result whose low byte is 0 refuses them.
using RasterOutFunc = int32_t(KOVA_CALL*)(void* context, const uint8_t* p_bytes, int32_t length);

struct MwInitParam {
    void* m_getValueParam;  // first argument of m_getValueFunc
    GetValueFunc m_getValueFunc;
    int32_t leftMargin;         // in units of PARAM_PAGE_RES_X
    int32_t inkNum;             // inks of one out group
    const int32_t* hr_inkCode;  // inkNum ink codes; only logged
    const uint8_t* ht_inkCode;  // inkNum halftone ink codes, 0 to 31
    RasterOutFunc rasterOut;
    void* rasterOutParam;     // first argument of rasterOut
    int32_t m_repeatModeFlg;  // a change restarts the job
    int32_t ht_image_info_num;
    int32_t ht_conv_info_num;
    const BASE_INFO* p_base_info;    // gives the paper size and the number of out groups
    const IMAGE_INFO* p_image_info;  // the first record gives the image's resolution and size
    const CONV_INFO* p_conv_info;    // only logged
    uint8_t headNo;                  // sent in the long raster header: the layer index + 1
    int32_t rasterUnit;              // out: rasters per band, at least 1
    char* msgBuf;                    // neither read nor written
    int32_t msgBufSize;
    LogCore* log;  // null for no log; otherwise it outlives the handle
};

// A line holds one raster for each ink of each out group, inkOffset bytes apart.
struct MwDoParam {
    int32_t inkNum;       // 0 makes every line start at data
    int32_t inkOffset;    // bytes from one ink's raster to the next ink's
    const uint8_t* data;  // the first line
    int32_t size;         // inkNum x the bytes from one line to the next
    int32_t htLineNum;    // lines in data
    int32_t vPosition;    // page raster of the first line
    int32_t bPageEnd;     // 1, with a null data, ends the page
};

static_assert(sizeof(void*) != 4 || sizeof(MwInitParam) == 19 * 4);
static_assert(sizeof(void*) != 4 || sizeof(MwDoParam) == 7 * 4);

}  // namespace kova

// All but MWIF_Initialize return KOVA_ERR_PARAM for a null handle.
extern "C" {

// Starts a page. A null *p_handle creates the context; a live one goes on with its job unless a parameter changed,
// and a banner or colour-base page that is still open stays open. Writes rasterUnit, and the derived units and page
// geometry into the caller's parameters. On failure the context is deleted and *p_handle is null.
KOVA_API KovaErrorCode KOVA_CALL MWIF_Initialize(kova::MwHandle* p_handle, kova::MwInitParam* initParam);

// Takes lines and sends every band that they complete, or ends the page and sends what is pending. No vertical move
// is sent: the caller feeds the paper after each band.
KOVA_API KovaErrorCode KOVA_CALL MWIF_DoMicroWeave(kova::MwHandle handle, const kova::MwDoParam* pDoParam);

// A raster call without lines. It fails with KOVA_ERR_INTERNAL, and the page takes no more data.
KOVA_API KovaErrorCode KOVA_CALL MWIF_MoveDown(kova::MwHandle handle, int32_t v_size, int32_t v_position);

// Ends the page, sending what is pending, and starts the next one at raster 0.
KOVA_API KovaErrorCode KOVA_CALL MWIF_Flush(kova::MwHandle handle);

// Ends the job. A non-zero flag first sends what an open page has pending; 0 drops it. The handle is gone
// afterwards, whatever the result.
KOVA_API KovaErrorCode KOVA_CALL MWIF_Terminate(kova::MwHandle handle, int32_t flag);
}
