// TAVI, the weave engine: turns a page's halftoned rasters into printer raster commands.
//
// A job takes one of two paths. The Simple Transform path cuts the page into bands and prints every raster once; the
// Core path interleaves the rasters over overlapping passes of the head. Jobs share nothing, and each is used by one
// thread at a time. Vertical positions are rasters, horizontal ones dots.
#pragma once

#include <cstdint>

#include "microweave/tavi/environment.h"
#include "microweave/tavi/tavi_error.h"

namespace kova::microweave {

class TaviJob;

inline constexpr int32_t MAX_INKS = 32;
inline constexpr int32_t NO_POSITION = INT32_MAX;

// Bits of JobOption::instruction.
inline constexpr int32_t INSTRUCTION_MARK_PAGE_START = 0x01;  // Core: roll paper gets ESC ( d with the page set-up
inline constexpr int32_t INSTRUCTION_FORBIDDEN = 0x04;
inline constexpr int32_t INSTRUCTION_SIMPLE_TRANSFORM = 0x08;  // clear: the Core path
inline constexpr int32_t INSTRUCTION_WITH_PLAN = 0x10;         // Simple Transform: also answer the pass plan's queries

inline constexpr int32_t PAPER_SOURCE_COUNT = 5;
inline constexpr int32_t PAPER_SOURCE_ROLL = 2;
inline constexpr int32_t PAPER_SOURCE_ENDLESS = 3;  // the page grows with its data

struct JobIdentifier {
    uint8_t unit_no;  // the printer unit, below version 1.4
    int32_t paper_source;
    uint16_t version_major;  // of this interface: 1.0 to 1.5
    uint16_t version_minor;
    int32_t wide_unit_no;  // the printer unit, from version 1.4
};

struct PrintDataInfo {
    int32_t h_size;  // bytes of one ink's raster
    int32_t length;  // rasters of the page
    int16_t ink_num;
};

struct JobOption {
    int16_t correction;
    const int8_t* p_shift;  // one for each ink
    int32_t instruction;
};

// Rasters at the two ends of the paper that the head cannot reach.
struct OffArea {
    int16_t offarea_top;
    int16_t offarea_bottom;
};

struct RasterData {
    const uint8_t* const* p_buffers;  // v_size lines
    int32_t next_ink_offset;          // bytes from one ink's raster to the next within a line
    int16_t v_size;
    int32_t v_position;  // page raster of the first line
};

// Each kind names what its value points to.
enum class SetKind : int32_t {
    UNITRASTER = 0,             // int32_t, the unit that reported positions are rounded to
    LENGTH = 1,                 // int32_t, rasters
    BITLEN = 2,                 // int32_t, bits per dot: 1 or 2; Simple Transform
    ESCi_FORM = 100,            // uint8_t, 0 short or 1 long raster header; Simple Transform
    OFFAREA = 502,              // AreaSet; Core, from a version that no job has
    HEAD_NO = 513,              // uint8_t, for the long raster header; Simple Transform
    COMMAND_OPTION = 514,       // CommandOption
    INK_POSITION_ADJUST = 614,  // InkPositionAdjust; Core
};

enum class GetKind : int32_t {
    ZERO_STARTJOB = 0,       // ZeroPosition
    ZERO_STARTPAGE = 1,      // ZeroPosition
    MINIMUM_LENGTH = 6,      // int32_t, rasters
    SWITCHING_POSITION = 7,  // SwitchingPosition
    USE_HEAD = 8,            // const HeadUse*, owned by the job
    START_POSITION = 9,      // int32_t; Core
    LAYERS_INK_CODE = 100,   // LayersInkCode; Simple Transform
    BAND_RASTERS = 512,      // int32_t; Simple Transform
};

inline constexpr int32_t OPTION_NO_VERTICAL_MOVE = 0x1;  // moves are tracked but not sent
inline constexpr int32_t OPTION_NO_PRINT_METHOD = 0x2;   // no ESC ( m
inline constexpr int32_t OPTION_NO_DOT_SIZE = 0x4;       // no ESC ( e

struct CommandOption {
    int32_t flags;
    uint8_t blank_data;  // Simple Transform: also send inks that have no dot in a band
};

struct AreaSet {
    int32_t top;
    int32_t bottom;
};

// Ink i is moved by p_values[i] / p_divisors[i] inches.
struct InkPositionAdjust {
    int16_t count;
    const uint8_t* p_ink_codes;
    const int16_t* p_values;
    const int16_t* p_divisors;
};

// ZERO_STARTPAGE fills the first and third field, ZERO_STARTJOB the others.
struct ZeroPosition {
    int32_t CorrectLowerPosition;
    int32_t StartRaster;
    int32_t PositioningGap;
    int8_t Upper;
    int8_t Lower;
    int8_t AutoLower;
};

struct SwitchingPosition {
    int32_t num;
    const int32_t* p_switching_position;  // owned by the job
};

struct HeadUse {
    int32_t num;
    const uint8_t* p_enable;
};

// Asks for the page's ink list: the base codes once for each layer, each with its layer's mark.
struct LayersInkCode {
    int32_t in_layer_num;
    int32_t in_base_ink_num;
    const uint8_t* p_in_base_ink;
    int16_t in_layers_ink_num;
    uint8_t* p_out_layers_ink;
};

// On failure neither *p_job nor *p_value is written.
TaviErrorCode MW_StartJob(TaviJob** p_job, const JobIdentifier* p_identifier, const PrintDataInfo* p_printdata_info,
                          const JobOption* p_option, OffArea* p_value, const TaviEnvironment* p_environment);
// Frees the job, unless it is inside a page or its last MW_DrawData failed: both need MW_EndPage first.
void MW_EndJob(TaviJob* job);

// `leftoffset` is in dots; `p_ink` names the inks in the order of a line's rasters.
TaviErrorCode MW_StartPage(TaviJob* job, int32_t leftoffset, const uint8_t* p_ink);
TaviErrorCode MW_DrawData(TaviJob* job, const RasterData* p_rasterdata);
TaviErrorCode MW_EndPage(TaviJob* job);

TaviErrorCode MW_GetValue(TaviJob* job, GetKind kind, void* value);
TaviErrorCode MW_SetValue(TaviJob* job, SetKind kind, const void* value);

// A packed resource's size once unpacked, header included.
TaviErrorCode MW_GetResourceDataSize(const uint8_t* p_src, int32_t src_size, int32_t* p_size);
// `p_IDCode` must be null. A failure leaves the destination partly written.
TaviErrorCode MW_DecompressResource(const uint8_t* p_src, int32_t src_size, uint8_t* p_dest, int32_t dest_size,
                                    const void* p_IDCode, const TaviEnvironment* p_environment);

}  // namespace kova::microweave
