// The parameters of a job, as the three libraries see them. KOVA_KG owns every value; KOVA_HT and KOVA_MW reach
// them through the two callbacks below. Hosts use the public numbers of kova.h instead.
#pragma once

#include <cstdint>

#include "kova.h"

namespace kova {

// Group number x 256 + index within the group.
using ParamID = int32_t;

enum class ParamType : int32_t {
    Undefined = 0,
    Sint32 = 1,
    Bool = 2,
    Sint32Array = -1,
    Uint08Array = -3,
    Text = -4,
};

// Returns the element count, 0 when the parameter is missing or empty. *pp_value points into KOVA_KG's own storage
// and stays valid until that value is next replaced.
using GetValueFunc = int32_t(KOVA_CALL*)(void* context, ParamID id, void** pp_value, int32_t* p_element_size,
                                         ParamType* p_type);

// Stores `count` elements and returns that count, 0 on failure.
using SetValueFunc = int32_t(KOVA_CALL*)(void* context, ParamID id, const void* p_data, int32_t count);

// Group 1: the instance, its files and its limits
inline constexpr ParamID PARAM_HALFTONE_RESOURCE_PATH = 264;    // text, the halftone container (INI key "HR")
inline constexpr ParamID PARAM_MICROWEAVE_RESOURCE_PATH = 266;  // text, the microweave container (INI key "MR")

// Group 2
inline constexpr ParamID PARAM_PAGE_RES_X = 512;     // int32, units per inch of paper width and side margins
inline constexpr ParamID PARAM_PAGE_RES_Y = 513;     // int32, units per inch of paper length and end margins
inline constexpr ParamID PARAM_TOP_MARGIN = 515;     // int32, page units
inline constexpr ParamID PARAM_BOTTOM_MARGIN = 528;  // int32, page units

// Group 3
inline constexpr ParamID KVIDS32_PRT_RES_X = 770;     // int32, printer dots per inch across
inline constexpr ParamID KVIDS32_PRT_RES_y = 771;     // int32, printer rasters per inch
inline constexpr ParamID PARAM_MODE_SWITCH = 774;     // int32, a switch of the print mode that commands carry inverted
inline constexpr ParamID PARAM_PAGE_KIND = 777;       // int32, 0 cut paper, 1 banner, 2 colour base
inline constexpr ParamID PARAM_HEAD_SPLIT_NUM = 791;  // int32, out groups that the mode prints with; 1 when missing
inline constexpr ParamID PARAM_RASTER_HEADER_FORM = 814;  // int32, 0 short ESC i, 1 long ESC i

// Group 4

// Group 5

// Group 6
inline constexpr ParamID IDS32_H_PRT_BIT_P_COLOR = 1568;  // int32, bits per dot, 1 or 2

// Group 7

// Group 8

// Group 9
inline constexpr ParamID PARAM_MODE_BYTES = 2305;  // bytes, of which commands carry the first
inline constexpr ParamID PARAM_CMD_RESOLUTION_BASE =
    2318;                                               // int32, units per inch of the two pitches; 14400 when missing
inline constexpr ParamID PARAM_CMD_DOT_PITCH_X = 2319;  // int32, resolution base / printer resolution x
inline constexpr ParamID PARAM_CMD_DOT_PITCH_Y = 2320;  // int32, resolution base / printer resolution y
inline constexpr ParamID PARAM_CMD_MODE_SWITCH_OFF = 2324;  // {value, set}, 1 when PARAM_MODE_SWITCH is 0
inline constexpr ParamID PARAM_CMD_RESERVED = 2325;         // {value, set}, always 0
inline constexpr ParamID PARAM_CMD_MODE_BYTE = 2327;        // {value, set}, first byte of PARAM_MODE_BYTES
inline constexpr ParamID PARAM_CMD_PAGE_UNIT = 2329;        // {value, set}, unit base / page resolution x
inline constexpr ParamID PARAM_CMD_VERTICAL_UNIT = 2330;    // {value, set}, unit base / printer resolution y
inline constexpr ParamID PARAM_CMD_HORIZONTAL_UNIT = 2331;  // {value, set}, unit base / printer resolution x
inline constexpr ParamID PARAM_CMD_PRINT_TOP = 2332;        // {value, set}, page units from the top edge
inline constexpr ParamID PARAM_CMD_PRINT_BOTTOM = 2333;     // {value, set}, page units from the top edge
inline constexpr ParamID PARAM_CMD_PAPER_WIDTH = 2334;      // {value, set}, page units
inline constexpr ParamID PARAM_CMD_PAPER_LENGTH = 2335;     // {value, set}, page units
inline constexpr ParamID PARAM_CMD_PRINT_LENGTH = 2336;     // {value, set}, page units between the margins
inline constexpr ParamID PARAM_CMD_UNIT_BASE = 2339;        // {value, set}, units per inch of the three command units

}  // namespace kova
