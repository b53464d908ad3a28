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
inline constexpr ParamID PARAM_PRINT_MODE = 258;                // int32, number of the selected print mode
inline constexpr ParamID PARAM_HALFTONE_RESOURCE_PATH = 264;    // text, the halftone container (INI key "HR")
inline constexpr ParamID PARAM_MICROWEAVE_RESOURCE_PATH = 266;  // text, the microweave container (INI key "MR")

// Group 2
inline constexpr ParamID PARAM_PAGE_RES_X = 512;      // int32, units per inch of paper width and side margins
inline constexpr ParamID PARAM_PAGE_RES_Y = 513;      // int32, units per inch of paper length and end margins
inline constexpr ParamID PARAM_TOP_MARGIN = 515;      // int32, page units
inline constexpr ParamID PARAM_CMYKSET_ALL = 516;     // int32 list, channel codes of a CMYK image
inline constexpr ParamID PARAM_RGBSET_ALL = 517;      // int32 list, channel codes of an RGB image
inline constexpr ParamID PARAM_SRC_INKSET_ALL = 518;  // int32 list, channel codes of an image with all inks
inline constexpr ParamID PARAM_BOTTOM_MARGIN = 528;   // int32, page units

// Group 3
inline constexpr ParamID KVIDS32_PRT_RES_X = 770;  // int32, printer dots per inch across
inline constexpr ParamID KVIDS32_PRT_RES_y = 771;  // int32, printer rasters per inch
inline constexpr ParamID PARAM_MODE_SWITCH = 774;  // int32, a switch of the print mode that commands carry inverted
inline constexpr ParamID PARAM_PAGE_KIND = 777;    // int32, 0 cut paper, 1 banner, 2 colour base
inline constexpr ParamID KVIDS32_PRT_INKSET_ALL = 786;    // int32 list, codes of the printer's inks
inline constexpr ParamID PARAM_HEAD_SPLIT_NUM = 791;      // int32, out groups that the mode prints with; 1 when missing
inline constexpr ParamID PARAM_RASTER_HEADER_FORM = 814;  // int32, 0 short ESC i, 1 long ESC i
inline constexpr ParamID PARAM_TARGET_INK_RATE = 820;     // int32, percent of the other inks that the derived ink gets

// Group 4
inline constexpr ParamID PARAM_RESOURCE_DIRECTORY = 1042;  // text, folder of the containers of added print modes
inline constexpr ParamID PARAM_WHITE_PRINT_OUTPUT = 1046;  // int32, what white printing puts out: 1, 2 or the default

// Group 5

// Group 6
inline constexpr ParamID PARAM_HT_TYPE = 1536;                   // int32, the engine's halftoning method
inline constexpr ParamID PARAM_HT_BRIGHTNESS = 1537;             // int32, colour control
inline constexpr ParamID PARAM_HT_CONTRAST = 1538;               // int32, colour control
inline constexpr ParamID PARAM_HT_SATURATION = 1539;             // int32, colour control
inline constexpr ParamID PARAM_HT_RED_STRENGTH = 1540;           // int32, colour control
inline constexpr ParamID PARAM_HT_GREEN_STRENGTH = 1541;         // int32, colour control
inline constexpr ParamID PARAM_HT_BLUE_STRENGTH = 1542;          // int32, colour control
inline constexpr ParamID PARAM_HT_GAMMA = 1543;                  // int32, colour control
inline constexpr ParamID PARAM_HT_PRINTER_ID = 1549;             // bytes, the printer's own dot corrections
inline constexpr ParamID PARAM_INK_AMOUNTS = 1555;               // int32 list, per printer ink, in 1/1024
inline constexpr ParamID PARAM_HT_MEDIA_TYPE = 1559;             // int32, the engine's number of the medium
inline constexpr ParamID PARAM_HT_PRT_RESOLUTION_X = 1566;       // int32, halftoned dots per inch across
inline constexpr ParamID PARAM_HT_PRT_RESOLUTION_Y = 1567;       // int32, halftoned dots per inch down
inline constexpr ParamID IDS32_H_PRT_BIT_P_COLOR = 1568;         // int32, bits per dot, 1 or 2
inline constexpr ParamID PARAM_HT_OUTPUT_TYPE = 1569;            // int32, the engine's number of the ink set
inline constexpr ParamID PARAM_TINTED_WHITE_INK_AMOUNTS = 1572;  // int32 list, per printer ink, in 1/1024
inline constexpr ParamID PARAM_HT_INPUT_TYPE_CMYK = 1573;        // int32, the engine's input type for CMYK
inline constexpr ParamID PARAM_HT_INPUT_TYPE_RGBX =
    1574;  // int32, the engine's input type for RGB with an attribute channel
inline constexpr ParamID PARAM_HT_INPUT_TYPE_RGB = 1575;     // int32, the engine's input type for three-channel RGB
inline constexpr ParamID PARAM_HT_INPUT_TYPE_INK = 1577;     // int32, the engine's input type for per-ink images
inline constexpr ParamID PARAM_HT_CALIB_TABLE = 1585;        // bytes, tone calibration curves
inline constexpr ParamID PARAM_HT_SPOT_COLOR_TABLE = 1587;   // bytes, ink values of the spot colours
inline constexpr ParamID IDS32_H_OUT_INKSET_ALL = 1596;      // int32 list, the output ink set
inline constexpr ParamID PARAM_WHITE_PRINT = 1597;           // int32, 1 when the engine derives white ink
inline constexpr ParamID PARAM_WHITE_REDUCTION_RATE = 1598;  // int32 list, per ink, in 1/32768
inline constexpr ParamID PARAM_WHITE_REDUCTION_MIN = 1599;   // int32 list, per ink
inline constexpr ParamID PARAM_WHITE_MAX = 1600;             // int32, most white ink
inline constexpr ParamID PARAM_WHITE_MIN = 1601;             // int32, least white ink
inline constexpr ParamID PARAM_WHITE_RATE = 1602;            // int32, 0 to 16
inline constexpr ParamID PARAM_REDUCTION_DIMENSION = 1603;  // int32, channels of the colour around which ink is reduced
inline constexpr ParamID PARAM_REDUCTION_TARGET_COLOR = 1604;  // int32 list, that colour
inline constexpr ParamID PARAM_REDUCTION_RANGE_COLOR =
    1605;  // int32 list, how far the reduction reaches in each channel
inline constexpr ParamID PARAM_REDUCTION_COLOR_INDEX = 1606;  // int32, reduction table of the colour inks
inline constexpr ParamID PARAM_REDUCTION_WHITE_INDEX = 1607;  // int32, reduction table of white
inline constexpr ParamID PARAM_CALIBRATION_RESOURCE = 1612;   // bytes, the host's calibration data
inline constexpr ParamID PARAM_CALIBRATION_OPTION = 1613;     // int32, recorded in the calibration cache
inline constexpr ParamID PARAM_CALIBRATED_RESOURCES_1 =
    1616;  // int32 list, halftone resources that calibration converts
inline constexpr ParamID PARAM_CALIBRATED_RESOURCES_2 = 1617;  // int32 list, more of them
inline constexpr ParamID PARAM_CALIBRATED_RESOURCES_3 = 1618;  // int32 list, more of them
inline constexpr ParamID PARAM_CALIBRATION_CHECKED = 1623;     // int32, not 0 when the calibration passed its check
inline constexpr ParamID PARAM_DOUBLE_GAMMA_0 = 1624;          // int32 list, per output ink, written by KOVA_HT
inline constexpr ParamID PARAM_DOUBLE_GAMMA_255 = 1625;        // int32 list, per output ink, written by KOVA_HT
inline constexpr ParamID PARAM_OUTPUT_INK_ORDER = 1626;        // bytes, the engine's ink order, written by KOVA_HT
inline constexpr ParamID PARAM_CALIBRATION_CACHE =
    1627;  // bytes, the block through which KOVA_HT's handles share converted resources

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
