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

// clang-format off

// Group 1: the instance, its files and its limits
inline constexpr ParamID PARAM_RESET = 257;  // int32, writing non-zero rebuilds every parameter from the print-mode container
inline constexpr ParamID PARAM_PRINT_MODE = 258;  // int32, number of the selected print mode
inline constexpr ParamID PARAM_PRINT_MODE_COUNT = 259;  // int32, visible print modes
inline constexpr ParamID PARAM_ID_LIMIT = 260;  // int32, one more than the highest ParamID
inline constexpr ParamID PARAM_INI_DIRECTORY = 261;  // text, the INI file's absolute directory, with a separator at its end
inline constexpr ParamID PARAM_PRINT_MODE_PATH = 262;  // text, INI key PM
inline constexpr ParamID PARAM_HALFTONE_LIBRARY_PATH = 263;  // text, INI key HT
inline constexpr ParamID PARAM_HALFTONE_RESOURCE_PATH = 264;  // text, the halftone container (INI key "HR")
inline constexpr ParamID PARAM_MICROWEAVE_LIBRARY_PATH = 265;  // text, INI key MW
inline constexpr ParamID PARAM_MICROWEAVE_RESOURCE_PATH = 266;  // text, the microweave container (INI key "MR")
inline constexpr ParamID PARAM_UC_PATH = 267;  // text, INI key UC, only stored
inline constexpr ParamID PARAM_COMMAND_RESOURCE_PATH = 268;  // text, INI key CR, C3, CD or CU
inline constexpr ParamID PARAM_LOG_DIRECTORY = 269;  // text, INI key OR
inline constexpr ParamID PARAM_LOG_LEVEL = 270;  // int32, INI key LogLevel, bits
inline constexpr ParamID PARAM_USE_LAYER_BLOCK = 277;  // int32, non-zero loads PARAM_LAYER_BLOCK at page start
inline constexpr ParamID PARAM_IMAGE_MAX = 278;  // int32, images of a page, not counting CCC images
inline constexpr ParamID PARAM_CONV_MAX = 279;  // int32, conversions of a page
inline constexpr ParamID PARAM_OUT_GROUP_MAX = 280;  // int32, out groups of a page
inline constexpr ParamID PARAM_CCC_MAX = 281;  // int32, CCC images and CCC records of a page
inline constexpr ParamID PARAM_AREA_MAX = 282;  // int32, areas of a band
inline constexpr ParamID PARAM_BAND_RECORD_MAX = 283;  // int32, records of a band, not counting CCC images
inline constexpr ParamID PARAM_SUPPORTED_INK_CODES = 284;  // int32 list
inline constexpr ParamID PARAM_SUPPORTED_DATA_TYPES = 285;  // int32 list
inline constexpr ParamID PARAM_SUPPORTED_CHANNEL_COUNTS = 286;  // int32 list
inline constexpr ParamID PARAM_SUPPORTED_CHANNEL_CODES = 287;  // int32 list
inline constexpr ParamID PARAM_REPEAT_MODE_SUPPORTED = 288;  // int32
inline constexpr ParamID PARAM_THREAD_COUNT = 289;  // int32, INI key HT_ThreadNum
inline constexpr ParamID PARAM_YS_PATH = 290;  // text, INI key YS, only stored
inline constexpr ParamID PARAM_YR_PATH = 291;  // text, INI key YR, only stored
inline constexpr ParamID PARAM_SL_PATH = 292;  // text, INI key SL, only stored
inline constexpr ParamID PARAM_SR_PATH = 293;  // text, INI key SR, only stored
inline constexpr ParamID PARAM_TM_PATH = 294;  // text, INI key TM, only stored
inline constexpr ParamID PARAM_TR_PATH = 295;  // text, INI key TR, only stored
inline constexpr ParamID PARAM_SUPPORTED_RESOLUTIONS = 297;  // int32 list, pairs {x, y} of image resolutions
inline constexpr ParamID PARAM_TRAILING_DATA_TYPES = 298;  // int32 list, types of images that come last and have no band record
inline constexpr ParamID PARAM_DUMP_DIRECTORY = 299;  // text, INI key IB
inline constexpr ParamID PARAM_SPOOL_BUFFER_SIZE = 300;  // int32, INI key MW_SpoolBufferSize, megabytes
inline constexpr ParamID PARAM_INTERFACE_VERSION = 301;  // int32
inline constexpr ParamID PARAM_LIBRARY_VERSION = 302;  // text
inline constexpr ParamID PARAM_SUPPORTED_SPOOL_TYPES = 303;  // int32 list
inline constexpr ParamID PARAM_SPOOL_TYPE = 308;  // int32, the instance's spool_func_type

// Group 2: the page and its images
inline constexpr ParamID PARAM_PAGE_RES_X = 512;  // int32, units per inch of paper width and side margins
inline constexpr ParamID PARAM_PAGE_RES_Y = 513;  // int32, units per inch of paper length and end margins
inline constexpr ParamID PARAM_TOP_MARGIN = 515;  // int32, page units
inline constexpr ParamID PARAM_CMYKSET_ALL = 516;  // int32 list, channel codes of a CMYK image
inline constexpr ParamID PARAM_RGBSET_ALL = 517;  // int32 list, channel codes of an RGB image
inline constexpr ParamID PARAM_SRC_INKSET_ALL = 518;  // int32 list, channel codes of an image with all inks
inline constexpr ParamID PARAM_SRC_INKSET_COLOR = 519;  // int32 list, the channels of KOVA_INKSET_COLOR in an image
inline constexpr ParamID PARAM_SRC_INKSET_TINTED_WHITE = 520;  // int32 list, the channels of KOVA_INKSET_TINTED_WHITE in an image
inline constexpr ParamID PARAM_CMYKSET_INTENT = 523;  // int32 list, the channels of KOVA_CH_CMYK_INTENT
inline constexpr ParamID PARAM_IMAGE_RES_X = 526;  // int32, of a page image, written for its commands
inline constexpr ParamID PARAM_IMAGE_RES_Y = 527;  // int32, likewise
inline constexpr ParamID PARAM_BOTTOM_MARGIN = 528;  // int32, page units
inline constexpr ParamID PARAM_LEFT_MARGIN = 529;  // int32
inline constexpr ParamID PARAM_RIGHT_MARGIN = 530;  // int32

// Group 3: the printer and the print mode
inline constexpr ParamID KVIDS32_PRT_RES_X = 770;  // int32, printer dots per inch across
inline constexpr ParamID KVIDS32_PRT_RES_y = 771;  // int32, printer rasters per inch
inline constexpr ParamID PARAM_MODE_SWITCH = 774;  // int32, a switch of the print mode that commands carry inverted
inline constexpr ParamID PARAM_PAGE_KIND = 777;  // int32, 0 cut paper, 1 banner, 2 colour base
inline constexpr ParamID PARAM_PAPER_SIZE_ID = 783;  // int32
inline constexpr ParamID PARAM_PAPER_SIZE_X = 784;  // int32, in the page resolution
inline constexpr ParamID PARAM_PAPER_SIZE_Y = 785;  // int32
inline constexpr ParamID KVIDS32_PRT_INKSET_ALL = 786;  // int32 list, codes of the printer's inks
inline constexpr ParamID PARAM_INKSET_COLOR = 787;  // int32 list, the colour inks among them
inline constexpr ParamID PARAM_INKSET_TINTED_WHITE = 789;  // int32 list
inline constexpr ParamID PARAM_HEAD_SPLIT_NUM = 791;  // int32, out groups that the mode prints with; 1 when missing
inline constexpr ParamID PARAM_IN_REPEAT_MODE = 795;  // int32, 1 between KOVA_StartRepeatMode and KOVA_EndRepeatMode
inline constexpr ParamID PARAM_JM_PATH = 811;  // text, INI key JM, only stored
inline constexpr ParamID PARAM_RASTER_HEADER_FORM = 814;  // int32, 0 short ESC i, 1 long ESC i
inline constexpr ParamID IDS32_PRT_INK_DROPLET_SIZE = 815;  // int32 list, per output ink one size, or three (large, medium, small)
inline constexpr ParamID PARAM_PRINTABLE_WIDTH = 817;  // int32, page units between the side margins of a page image
inline constexpr ParamID PARAM_PRINTABLE_LENGTH = 818;  // int32, page units between its end margins
inline constexpr ParamID PARAM_TARGET_INK_RATE = 820;  // int32, percent of the other inks that the derived ink gets
inline constexpr ParamID PARAM_TARGET_INK_LAYERS = 828;  // int32, layers that print the target ink; 0 is all

// Group 4: job options
inline constexpr ParamID PARAM_RESOURCE_DIRECTORY = 1042;  // text, folder of the containers of added print modes
inline constexpr ParamID PARAM_REVERSE_GROUP_ORDER = 1044;  // int32, 0 or 1, for two or more out groups
inline constexpr ParamID PARAM_WHITE_PRINT_OUTPUT = 1046;  // int32, what white printing puts out: 1, 2 or the default
inline constexpr ParamID PARAM_MEDIA_WIDTH = 1065;  // int32, filled into PARAM_CMD_MEDIA; 0 sends no media commands
inline constexpr ParamID PARAM_MEDIA_LENGTH = 1066;  // int32, likewise
inline constexpr ParamID PARAM_PAGE_THUMBNAIL = 1072;  // bytes, page data of the first kind, or a JPEG image
inline constexpr ParamID PARAM_PAGE_INFO = 1076;  // bytes, page data of the second kind
inline constexpr ParamID PARAM_PAGE_INFO_HEAD = 1077;  // bytes, merged into PARAM_PAGE_INFO, behind its length
inline constexpr ParamID PARAM_PAGE_INFO_TAIL = 1078;  // bytes, merged into PARAM_PAGE_INFO, behind the head

// Group 5: results of a job
inline constexpr ParamID PARAM_DOT_COUNT_MODE = 1295;  // int32, one of KOVA_DOT_COUNT_
inline constexpr ParamID IDU08_J_DOT_COUNT_VALUE = 1296;  // bytes, 64-bit dot counters of the page, weighted
inline constexpr ParamID PARAM_PAGE_DATA = 1297;  // bytes, split into PARAM_PAGE_THUMBNAIL and PARAM_PAGE_INFO at page start
inline constexpr ParamID KVIDS32_J_INKAMOUNT_CALC_MODE = 1299;  // int32, one of KOVA_INK_AMOUNT_
inline constexpr ParamID KVIDS32_J_INKAMOUNT_SKIP_PIXEL = 1300;  // int32
inline constexpr ParamID KVIDS32_J_INKAMOUNT_DATA = 1301;  // int32 list, the amount of each ink
inline constexpr ParamID PARAM_DOT_COUNT_WEIGHTS = 1303;  // int32 list, one per ink
inline constexpr ParamID PARAM_DOT_COUNT_DIVISOR = 1304;  // int32, of the weights
inline constexpr ParamID PARAM_RAW_DOT_COUNT = 1305;  // bytes, 64-bit dot counters of the page, unweighted

// Group 6: colour and halftoning
inline constexpr ParamID PARAM_HT_TYPE = 1536;  // int32, the engine's halftoning method
inline constexpr ParamID PARAM_HT_BRIGHTNESS = 1537;  // int32, colour control
inline constexpr ParamID PARAM_HT_CONTRAST = 1538;  // int32, colour control
inline constexpr ParamID PARAM_HT_SATURATION = 1539;  // int32, colour control
inline constexpr ParamID PARAM_HT_RED_STRENGTH = 1540;  // int32, colour control
inline constexpr ParamID PARAM_HT_GREEN_STRENGTH = 1541;  // int32, colour control
inline constexpr ParamID PARAM_HT_BLUE_STRENGTH = 1542;  // int32, colour control
inline constexpr ParamID PARAM_HT_GAMMA = 1543;  // int32, colour control
inline constexpr ParamID PARAM_HT_PRINTER_ID = 1549;  // bytes, the printer's own dot corrections
inline constexpr ParamID PARAM_CALIB_TABLE_PATH = 1550;  // text, file to load into PARAM_HT_CALIB_TABLE
inline constexpr ParamID PARAM_CALIB_TABLE_DATA = 1551;  // bytes, used in place of that file
inline constexpr ParamID PARAM_SECOND_TABLE_PATH = 1552;  // text, file to load into PARAM_SECOND_TABLE
inline constexpr ParamID PARAM_SECOND_TABLE_DATA = 1553;  // bytes, used in place of that file
inline constexpr ParamID PARAM_INK_AMOUNTS = 1555;  // int32 list, per printer ink, in 1/1024
inline constexpr ParamID PARAM_HT_MEDIA_TYPE = 1559;  // int32, the engine's number of the medium
inline constexpr ParamID PARAM_PLANE_BASE = 1560;  // int32, bits of every conversion's plane value
inline constexpr ParamID PARAM_HT_PRT_RESOLUTION_X = 1566;  // int32, halftoned dots per inch across
inline constexpr ParamID PARAM_HT_PRT_RESOLUTION_Y = 1567;  // int32, halftoned dots per inch down
inline constexpr ParamID IDS32_H_PRT_BIT_P_COLOR = 1568;  // int32, bits per dot, 1 or 2
inline constexpr ParamID PARAM_HT_OUTPUT_TYPE = 1569;  // int32, the engine's number of the ink set
inline constexpr ParamID PARAM_COLOR_REPRODUCTIONS = 1570;  // int32 list, the color_reproduction values of the print mode
inline constexpr ParamID PARAM_PLANE_DIVISOR = 1571;  // int32, distinct plane numbers
inline constexpr ParamID PARAM_TINTED_WHITE_INK_AMOUNTS = 1572;  // int32 list, per printer ink, in 1/1024
inline constexpr ParamID PARAM_HT_INPUT_TYPE_CMYK = 1573;  // int32, the engine's input type for CMYK
inline constexpr ParamID PARAM_HT_INPUT_TYPE_RGBX = 1574;  // int32, the engine's input type for RGB with an attribute channel
inline constexpr ParamID PARAM_HT_INPUT_TYPE_RGB = 1575;  // int32, the engine's input type for three-channel RGB
inline constexpr ParamID PARAM_HT_INPUT_TYPE_INK = 1577;  // int32, the engine's input type for per-ink images
inline constexpr ParamID PARAM_PLANE_SHIFT = 1583;  // int32, position of the plane number in the plane value
inline constexpr ParamID PARAM_PLANE_COUNTER = 1584;  // int32, planes used by the earlier pages of a repeat
inline constexpr ParamID PARAM_HT_CALIB_TABLE = 1585;  // bytes, tone calibration curves
inline constexpr ParamID PARAM_SECOND_TABLE = 1586;  // bytes, only stored
inline constexpr ParamID PARAM_HT_SPOT_COLOR_TABLE = 1587;  // bytes, ink values of the spot colours
inline constexpr ParamID PARAM_INK_PERCENT = 1591;  // int32 list, PARAM_INK_AMOUNTS in percent
inline constexpr ParamID PARAM_COLOR_INK_PERCENT = 1592;  // int32, its average over the colour inks
inline constexpr ParamID PARAM_INK_218_PERCENT = 1593;  // int32, its value for ink code 218
inline constexpr ParamID PARAM_INK_219_PERCENT = 1594;  // int32, its value for ink code 219
inline constexpr ParamID IDS32_H_OUT_INKSET_ALL = 1596;  // int32 list, the output ink set
inline constexpr ParamID PARAM_WHITE_PRINT = 1597;  // int32, 1 when the engine derives white ink
inline constexpr ParamID PARAM_WHITE_REDUCTION_RATE = 1598;  // int32 list, per ink, in 1/32768
inline constexpr ParamID PARAM_WHITE_REDUCTION_MIN = 1599;  // int32 list, per ink
inline constexpr ParamID PARAM_WHITE_MAX = 1600;  // int32, most white ink
inline constexpr ParamID PARAM_WHITE_MIN = 1601;  // int32, least white ink
inline constexpr ParamID PARAM_WHITE_RATE = 1602;  // int32, 0 to 16
inline constexpr ParamID PARAM_REDUCTION_DIMENSION = 1603;  // int32, channels of the colour around which ink is reduced
inline constexpr ParamID PARAM_REDUCTION_TARGET_COLOR = 1604;  // int32 list, that colour
inline constexpr ParamID PARAM_REDUCTION_RANGE_COLOR = 1605;  // int32 list, how far the reduction reaches in each channel
inline constexpr ParamID PARAM_REDUCTION_COLOR_INDEX = 1606;  // int32, reduction table of the colour inks
inline constexpr ParamID PARAM_REDUCTION_WHITE_INDEX = 1607;  // int32, reduction table of white
inline constexpr ParamID PARAM_LAYER_COUNT = 1610;  // int32
inline constexpr ParamID PARAM_CALIBRATION_RESOURCE = 1612;  // bytes, the host's calibration data
inline constexpr ParamID PARAM_CALIBRATION_OPTION = 1613;  // int32, recorded in the calibration cache
inline constexpr ParamID PARAM_CALIBRATED_RESOURCES_1 = 1616;  // int32 list, halftone resources that calibration converts
inline constexpr ParamID PARAM_CALIBRATED_RESOURCES_2 = 1617;  // int32 list, more of them
inline constexpr ParamID PARAM_CALIBRATED_RESOURCES_3 = 1618;  // int32 list, more of them
inline constexpr ParamID PARAM_MEDIA_PROFILE = 1622;  // bytes, an ICC profile
inline constexpr ParamID PARAM_CALIBRATION_CHECKED = 1623;  // int32, not 0 when the calibration passed its check
inline constexpr ParamID PARAM_DOUBLE_GAMMA_0 = 1624;  // int32 list, per output ink, written by KOVA_HT
inline constexpr ParamID PARAM_DOUBLE_GAMMA_255 = 1625;  // int32 list, per output ink, written by KOVA_HT
inline constexpr ParamID PARAM_OUTPUT_INK_ORDER = 1626;  // bytes, the engine's ink order, written by KOVA_HT
inline constexpr ParamID PARAM_CALIBRATION_CACHE = 1627;  // bytes, the block through which KOVA_HT's handles share converted resources

// Group 9: values for printer commands
inline constexpr ParamID PARAM_MODE_BYTES = 2305;  // bytes, of which commands carry the first
inline constexpr ParamID PARAM_LAYER_BLOCK = 2314;  // bytes, read from the halftone resource at page start
inline constexpr ParamID PARAM_CMD_RESOLUTION_BASE = 2318;  // int32, units per inch of the two pitches; 14400 when missing
inline constexpr ParamID PARAM_CMD_DOT_PITCH_X = 2319;  // int32, resolution base / printer resolution x
inline constexpr ParamID PARAM_CMD_DOT_PITCH_Y = 2320;  // int32, resolution base / printer resolution y
// int32, 1 once a write of this page to the spool has begun with ESC i; 0 from each page start. A raster unit whose
// bytes begin with a vertical move leaves it as it is, so it does not tell whether rasters were sent.
inline constexpr ParamID PARAM_WRITE_BEGAN_WITH_ESC_I = 2323;
inline constexpr ParamID PARAM_CMD_MODE_SWITCH_OFF = 2324;  // {value, set}, 1 when PARAM_MODE_SWITCH is 0
inline constexpr ParamID PARAM_CMD_RESERVED = 2325;  // {value, set}, always 0
inline constexpr ParamID PARAM_CMD_MODE_BYTE = 2327;  // {value, set}, first byte of PARAM_MODE_BYTES
inline constexpr ParamID PARAM_CMD_PAGE_UNIT = 2329;  // {value, set}, unit base / page resolution x
inline constexpr ParamID PARAM_CMD_VERTICAL_UNIT = 2330;  // {value, set}, unit base / printer resolution y
inline constexpr ParamID PARAM_CMD_HORIZONTAL_UNIT = 2331;  // {value, set}, unit base / printer resolution x
inline constexpr ParamID PARAM_CMD_PRINT_TOP = 2332;  // {value, set}, page units from the top edge
inline constexpr ParamID PARAM_CMD_PRINT_BOTTOM = 2333;  // {value, set}, page units from the top edge
inline constexpr ParamID PARAM_CMD_PAPER_WIDTH = 2334;  // {value, set}, page units
inline constexpr ParamID PARAM_CMD_PAPER_LENGTH = 2335;  // {value, set}, page units
inline constexpr ParamID PARAM_CMD_PRINT_LENGTH = 2336;  // {value, set}, page units between the margins
inline constexpr ParamID PARAM_CMD_UNIT_BASE = 2339;  // {value, set}, units per inch of the three command units
inline constexpr ParamID PARAM_SETUP_PRODUCT = 2340;  // bytes, the colour tables and every layer's screen, for a printer that halftones
inline constexpr ParamID PARAM_MEDIA_TEMPLATE = 2349;  // bytes, a command that ends in fields for the page resolution and the media size
inline constexpr ParamID PARAM_MEDIA_TRAILER_TEMPLATE = 2350;  // bytes, the command that goes with it
inline constexpr ParamID PARAM_CMD_MEDIA = 2351;  // bytes, PARAM_MEDIA_TEMPLATE filled in, or empty
inline constexpr ParamID PARAM_CMD_MEDIA_TRAILER = 2352;  // bytes, PARAM_MEDIA_TRAILER_TEMPLATE, or empty

// clang-format on

}  // namespace kova
