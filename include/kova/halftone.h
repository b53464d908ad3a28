// The interface of KOVA_HT, which separates colours and halftones. KOVA_KG loads it by path and binds the 26
// functions below by name.
//
// A handle serves one conversion on one thread at a time; different handles may run side by side. The caller owns
// every record and buffer that it passes. No function throws. A null handle or a null output gives KOVA_ERR_PARAM
// unless said otherwise, and a code r of the halftone engine comes out as r | HT_ENGINE_ERROR.
#pragma once

#include <cstdint>
#include <span>

#include "kova.h"
#include "parameters.h"

namespace kova {

class LogCore;

namespace halftone {
class HtController;
}

using HtHandle = halftone::HtController*;

inline constexpr KovaErrorCode HT_ENGINE_ERROR = KOVA_ERR_INTERNAL | KOVA_ORIGIN_HALFTONE;

// Values of HtInitParam::ht_mode.
inline constexpr int32_t HT_MODE_HALFTONE = 3;               // dots at the printer's resolution
inline constexpr int32_t HT_MODE_INK_PLANES = 1;             // 8-bit planes at the image's resolution, no CCC mask
inline constexpr int32_t HT_MODE_CONVERT_ONLY = 0x10000001;  // 8-bit planes of the conversion's inks

inline constexpr int32_t HT_PROCESS_LINES = 2;  // lines that one band call produces at most

// What a handle is set up from. It is read during the call only, except for the callbacks and the log, which must
// outlive the handle.
struct HtInitParam {
    void* m_getValueParam;
    GetValueFunc m_getValueFunc;
    int32_t reserved1;
    int32_t reserved2[4];  // -1
    int32_t reserved3;
    int32_t ht_image_info_num;
    int32_t ht_conv_info_num;
    const BASE_INFO* p_base_info;
    const IMAGE_INFO* p_image_info;  // with expanded channel codes
    const CONV_INFO* p_conv_info;    // with expanded ink codes
    int32_t ht_conv_index;           // the conversion that this handle serves
    int32_t color_conv_ch_info_num;
    const CCC* p_color_conv_ch_info;
    int32_t ht_input_img_is_white;  // 1: the ink amounts are scaled by those for tinted white
    int32_t cmm_subtype_proper;     // selects the screen of a layer or head
    char* msgBuf;                   // not used
    LogCore* log;                   // null: no log and no error messages
    int32_t ht_mode;
    int32_t ht_caller_buffers;  // 1: page buffers and line tables come with each HtDoParam
    int32_t reserved4[2];
    void* m_setValueParam;
    SetValueFunc m_setValueFunc;
    uint8_t ht_use_cpr;  // with caller buffers: run the engine build that makes the set-up product
    uint8_t ht_use_nqm;  // with caller buffers: run the engine build that converts and halftones
};

// One chunk of a band. The caller passes the same record until a call produces no more lines.
struct HtDoParam {
    const uint8_t* inputData[KOVA_INK_NUM_MAX];  // per channel: pixel xOffset of row yOffset; null channels are skipped
    int32_t inputChNum;
    int32_t bpl;          // bytes from one row to the next; 0: nothing to halftone
    int32_t h_data_size;  // only logged
    int32_t width;        // pixels to halftone, from xOffset
    int32_t height;       // only logged
    int32_t xOffset;
    int32_t yOffset;
    int32_t yExpand;                // printer lines per source row
    KOVA_RECT clipRect;             // columns in pixels, rows in source rows
    int32_t cccNum;                 // not used
    int32_t ccc_yOffset;            // the first row of the CCC images
    const bandbmp_info2* ccc_data;  // one per CCC record

    // The rest serves handles with caller buffers. Sizes are in bytes.
    uint8_t* inputBuf;
    int32_t inputBufSize;
    int32_t* cccBuf;
    int32_t cccBufSize;
    uint8_t* intentBuf;
    int32_t intentBufSize;
    uint8_t* inputLine[HT_PROCESS_LINES * KOVA_INK_NUM_MAX];  // [line x source ink count + ink]
    uint8_t* intentLine[HT_PROCESS_LINES];
    int32_t* cccLine[KOVA_CCC_NUM_MAX * HT_PROCESS_LINES];  // [record x 2 + line]
    int32_t reserved1[5];
    // Set by HTIF_DoConvertColor. When it is not 0, HTIF_DoHalftone takes that many lines as they stand in inputLine.
    int32_t convertedLineNum;
    int32_t reserved2;
    int32_t remaindFlag;  // the conversion may run with a single pending line
};

// The caller sets the first two fields; the others describe what a band call produced.
struct HtDoOutput {
    uint8_t* outputData;
    int32_t bufferHeight;    // lines per ink in outputData; 0 becomes 2
    int32_t outputLineNum;   // 0: nothing was produced
    int32_t outputHeadNum;   // 1 when lines were produced
    int32_t outputLineSize;  // bytes of one line over all inks
    int32_t vPos;            // the printer line of the first line
    int32_t inkNum;
    int32_t inkCode[KOVA_INK_NUM_MAX];
    int32_t inkOffset;                                         // bytes from one ink's lines to the next's
    uint8_t* outputLine[HT_PROCESS_LINES * KOVA_INK_NUM_MAX];  // with caller buffers: [line x printer ink count + ink]
};

// The lines of a page at which the screens switch: a count that is followed in memory by that many int32 values.
struct HtSwitch {
    int32_t count;

    std::span<const int32_t> Lines() const { return {&count + 1, static_cast<size_t>(count > 0 ? count : 0)}; }
};

static_assert(sizeof(void*) != 4 || sizeof(HtInitParam) == 108);
static_assert(sizeof(void*) != 4 || sizeof(HtDoParam) == 444);
static_assert(sizeof(void*) != 4 || sizeof(HtDoOutput) == 272);

extern "C" {

// Creates a handle when *p_handle is null, else sets that one up again, keeping its engines when nothing changed.
// A failure deletes the handle and leaves *p_handle null.
KOVA_API KovaErrorCode KOVA_CALL HTIF_Initialize(HtHandle* p_handle, const HtInitParam* init_param);
// *p_need = 1 when HTIF_Initialize would have to build new engines for this record.
KOVA_API KovaErrorCode KOVA_CALL HTIF_ReInitCheck(HtHandle handle, const HtInitParam* init_param, int32_t* p_need);
// Deletes the handle. Always succeeds, also for a null one.
KOVA_API KovaErrorCode KOVA_CALL HTIF_Terminate(HtHandle handle, int32_t reserved);

// Neither call resets the vertical position. HTIF_EndPage answers a null handle with KOVA_ERR_MEMORY.
KOVA_API KovaErrorCode KOVA_CALL HTIF_StartPage(HtHandle handle, const HtSwitch* switch_pos);
KOVA_API KovaErrorCode KOVA_CALL HTIF_EndPage(HtHandle handle);

// Each band call gathers up to two printer lines and produces them as 8-bit ink planes or as dots. A line that waits
// for its partner is "unprocessed"; the two remaind calls produce it alone.
KOVA_API KovaErrorCode KOVA_CALL HTIF_DoConvertColor(HtHandle handle, HtDoParam* param, HtDoOutput* output);
KOVA_API KovaErrorCode KOVA_CALL HTIF_DoHalftone(HtHandle handle, HtDoParam* param, HtDoOutput* output);
KOVA_API KovaErrorCode KOVA_CALL HTIF_RemaindNormal(HtHandle handle, HtDoOutput* output);
KOVA_API KovaErrorCode KOVA_CALL HTIF_RemaindStacked(HtHandle handle, HtDoParam* param, HtDoOutput* output);

KOVA_API KovaErrorCode KOVA_CALL HTIF_GetVPosition(HtHandle handle, int32_t* p_position);
KOVA_API KovaErrorCode KOVA_CALL HTIF_SetVPosition(HtHandle handle, int32_t position);
KOVA_API KovaErrorCode KOVA_CALL HTIF_GetUnprocessedLineNum(HtHandle handle, int32_t* p_lines);
KOVA_API KovaErrorCode KOVA_CALL HTIF_GetProcessLine(HtHandle handle, int32_t* p_lines);

// Buffer sizes in bytes. `lines` of 0 or less means 2, `inks` of 0 or less all of the printer's. A size above
// INT32_MAX gives 0 and KOVA_ERR_MEMORY.
KOVA_API KovaErrorCode KOVA_CALL HTIF_GetInkBufferSize(HtHandle handle, int32_t* p_size, int32_t lines, int32_t inks);
KOVA_API KovaErrorCode KOVA_CALL HTIF_GetOutputBufferSize(HtHandle handle, int32_t* p_size, int32_t lines,
                                                          int32_t inks);
KOVA_API KovaErrorCode KOVA_CALL HTIF_GetOutBufSizeInHtBuf(HtHandle handle, int32_t* p_size, int32_t* p_lines);
KOVA_API KovaErrorCode KOVA_CALL HTIF_GetInputBufferSize(HtHandle handle, int32_t* p_size, int32_t lines);
KOVA_API KovaErrorCode KOVA_CALL HTIF_GetIntentBufferSize(HtHandle handle, int32_t* p_size, int32_t lines);
KOVA_API KovaErrorCode KOVA_CALL HTIF_GetCCCBufferSize(HtHandle handle, int32_t* p_size, int32_t lines);
// Printer pixels per image pixel. A handle with its own buffers writes nothing.
KOVA_API KovaErrorCode KOVA_CALL HTIF_GetInputBufferExpansion(HtHandle handle, int32_t* p_expansion);

// The engine's ink identifiers in output order. The bytes belong to the handle.
KOVA_API KovaErrorCode KOVA_CALL HTIF_GetInkOrder(HtHandle handle, int32_t* p_count, const uint8_t** pp_order);
// Always 0 and one head.
KOVA_API KovaErrorCode KOVA_CALL HTIF_GetMsshtInfo(HtHandle handle, int32_t* p_mssht, int32_t* p_heads);

// The double-gamma pair of each ink; the second form also gives the colour table's pair. `count` is the length of the
// two arrays and must be that of the ink order.
KOVA_API KovaErrorCode KOVA_CALL HTIF_GetDoubleGamma(HtHandle handle, int32_t count, int32_t* p_dblg0,
                                                     int32_t* p_dblg255);
KOVA_API KovaErrorCode KOVA_CALL HTIF_GetDoubleGammaOrg(HtHandle handle, int32_t* p_lut0, int32_t* p_lut255,
                                                        int32_t* p_dblg0, int32_t* p_dblg255, int32_t count);

// The set-up product for a printer that halftones by itself. The bytes belong to the handle.
KOVA_API KovaErrorCode KOVA_CALL HTIF_GetSlut(HtHandle handle, int32_t* p_size, const void** pp_data);
// Separates one colour (3 or 4 bytes, then the attribute byte if the image has one) into a value per ink.
KOVA_API KovaErrorCode KOVA_CALL HTIF_GetColorConvertData(HtHandle handle, const void* input, void* output);

}  // extern "C"

}  // namespace kova
