/* KOVA: the rendering engine's interface for printer drivers.
 *
 * A driver loads KOVA_KG, hands it a page band by band, and receives the printer's byte stream through a callback.
 *
 * Call order
 *
 *     KOVA_CreateInstance or KOVA_CreateInstance2
 *         KOVA_StartJob                                       any number of jobs
 *             KOVA_StartPage, band calls, KOVA_EndPage        any number of pages
 *             KOVA_StartRepeatMode                            any number of repeats, between pages
 *                 one page
 *                 KOVA_DoRepeat, one page                     any number of times
 *             KOVA_EndRepeatMode
 *         KOVA_EndJob
 *     KOVA_DeleteInstance                                     at any point
 *
 * Parameters and print modes can be read at any point, and written anywhere but inside a page. A call out of order
 * returns KOVA_ERR_SEQUENCE. A call that fails does not move the order on: one refused for its arguments or its place
 * in the order can be corrected and made again.
 *
 * Memory. After a call that fails because an allocation inside it was refused, one of these holds:
 *   1. the call made again, and the job carried on, prints exactly the bytes of the same job without the refusal; or
 *   2. the job cannot go on: every later call of the job, KOVA_EndJob too, fails with KOVA_ERR_MEMORY and, with a log
 *      folder in use, the message "The job cannot go on after a failed allocation: delete the instance", and
 *      KOVA_DeleteInstance still frees the instance.
 * Either way a new instance afterwards prints as if nothing had been refused. So make the call again once memory can
 * be had; when it fails with KOVA_ERR_MEMORY again, delete the instance.
 *
 * Results. Every function returns KOVA_OK or one of the KOVA_ERR_ categories; KOVA_GetErrDetails has the rest.
 * A null handle gives KOVA_ERR_PARAM_NOT_SUPPORT, but KOVA_ERR_INTERNAL from KOVA_PrvGetIDFData1 and
 * KOVA_PrvGetIDFData2.
 *
 * Sizes. A function that fills a buffer takes its capacity, in elements, through a pointer and stores the element
 * count there. With a null or short buffer it stores the required count and returns KOVA_ERR_BUFFER: allocate that
 * much and call again.
 *
 * Ownership. The host owns everything that it passes and may free it when the call returns: the engine copies what it
 * keeps. What the engine passes to a callback is valid during that call only.
 *
 * Threads. Calls on one instance must not overlap; different instances are independent. When the INI file asks for a
 * spool buffer, the spool callback runs on a thread of the engine from KOVA_StartJob to KOVA_EndJob; otherwise every
 * callback runs on the caller's thread. A callback must not call the instance.
 */
#ifndef KOVA_KOVA_H
#define KOVA_KOVA_H

#include <stdint.h>

/* KOVA_CALL is the calling convention of every function and callback; KOVA_API marks an export. */
#ifdef _WIN32
#define KOVA_CALL __stdcall
#define KOVA_API
#else
#define KOVA_CALL
#define KOVA_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Results ---- */

/* A result: category in bits 24-31, origin in bits 16-23, detail in bits 0-15. */
typedef int32_t KovaErrorCode;

#define KOVA_OK 0

#define KOVA_CATEGORY_MASK 0x7F000000
#define KOVA_ORIGIN_MASK 0x00FF0000
#define KOVA_DETAIL_MASK 0x0000FFFF

#define KOVA_ERR_SEQUENCE 0x01000000          /* call out of order, or repeat mode not supported */
#define KOVA_ERR_BUFFER 0x02000000            /* buffer null or too small; the required count is returned */
#define KOVA_ERR_PARAM_OUTRANGE 0x03000000    /* value out of range or not supported */
#define KOVA_ERR_PARAM_NOT_SUPPORT 0x04000000 /* null handle, null or unsupported argument */
#define KOVA_ERR_PARAM_INIT 0x05000000        /* the print-mode data could not initialise the parameters */
#define KOVA_ERR_FILE_OPEN 0x06000000         /* file missing or not openable */
#define KOVA_ERR_FILE_INVALID 0x07000000      /* file of the wrong kind, or damaged */
#define KOVA_ERR_FILE_WRITE 0x08000000        /* a container could not be written */
#define KOVA_ERR_MEMORY 0x09000000            /* out of memory */
#define KOVA_ERR_PARAM 0x0A000000             /* a required object, record or parameter is missing */
#define KOVA_ERR_RESOURCE 0x0C000000          /* resource missing */
#define KOVA_ERR_OUTPUT 0x0D000000            /* a callback refused output, or a diagnostic file failed */
#define KOVA_ERR_INTERNAL 0x7F000000          /* internal error, or an engine's code in the detail */

#define KOVA_ORIGIN_HALFTONE 0x00100000  /* halftoning */
#define KOVA_ORIGIN_OUTPUT 0x00200000    /* printer output and microweave */
#define KOVA_ORIGIN_CONTAINER 0x00300000 /* the print-mode container's kind */
#define KOVA_ORIGIN_COMMAND 0x00400000   /* the command resource */
#define KOVA_ORIGIN_INI 0x00500000       /* the INI file */
#define KOVA_ORIGIN_TDFF 0x00600000      /* the container reader; the detail is its code */

/* ---- Describing a page ---- */

/* Capacities. A printer's print-mode container may set lower limits. */
#define KOVA_INK_NUM_MAX 20      /* inks of an ink set, an out group or a conversion; channels of an image */
#define KOVA_IMAGE_NUM_MAX 10    /* images of a page; areas and band records of a band */
#define KOVA_CONV_NUM_MAX 10     /* conversions of a page */
#define KOVA_CCC_NUM_MAX 10      /* CCC records of a page; values of one record */
#define KOVA_OUT_GROUP_NUM_MAX 3 /* out groups of a page */

/* IMAGE_INFO.data_type. The _16 forms have 16 bits per sample, in the machine's byte order. */
#define KOVA_DATA_RGB 1           /* one channel code, KOVA_CH_RGB */
#define KOVA_DATA_CMYK 2          /* one channel code, KOVA_CH_CMYK or KOVA_CH_CMYK_INTENT */
#define KOVA_DATA_INK 3           /* one channel per ink, named by ink codes and ink sets */
#define KOVA_DATA_GRAY 4          /* one channel; serves as a CCC image, with the code KOVA_CH_CCC */
#define KOVA_DATA_PRINTER_RES_X 7 /* reserved: a page with such an image is refused */
#define KOVA_HALFTONE_DIRECT 8    /* ready-made dots at the printer's resolution; channels as for KOVA_DATA_INK */
#define KOVA_DATA_RGB_16 (-1)
#define KOVA_DATA_CMYK_16 (-2)
#define KOVA_DATA_INK_16 (-3)
#define KOVA_DATA_GRAY_16 (-4)

/* IMAGE_INFO.bytes_for_next_pixel of KOVA_HALFTONE_DIRECT. The leftmost pixel is in the highest bits of a byte. */
#define KOVA_HALFTONE_1BIT_PER_PIXEL (-1)
#define KOVA_HALFTONE_2BIT_PER_PIXEL (-2) /* 0 no dot, 1 small, 2 medium, 3 large */

/* Channel codes. The intent channel holds a pixel's object attributes; 0 means none. An RGB pixel always has one, so
 * RGB packed into three bytes is not an input of KOVA_BandOut. */
#define KOVA_CH_CCC 17         /* selects a conversion for each pixel; see CCC */
#define KOVA_CH_RGB 50         /* four channels: red, green, blue, intent */
#define KOVA_CH_CMYK 51        /* four channels: cyan, magenta, yellow, black */
#define KOVA_CH_CMYK_INTENT 52 /* five channels: cyan, magenta, yellow, black, intent */

/* Ink codes. Each printer chooses its own; read them from KOVA_PARAM_INKSET_ALL. Wherever an ink code can stand, so
 * can a whole ink set of the selected print mode. */
#define KOVA_INK_CODE_MIN 200
#define KOVA_INK_CODE_MAX 3000
#define KOVA_INKSET_ALL 100
#define KOVA_INKSET_COLOR 101
#define KOVA_INKSET_TINTED_WHITE 102

/* One source image. All images of a page have the same size and resolution. */
typedef struct IMAGE_INFO {
    int32_t image_res_x; /* dots per inch; 360 or 720 unless the printer lists others */
    int32_t image_res_y;
    int32_t image_size_x; /* pixels */
    int32_t image_size_y;
    int32_t data_type;
    int32_t data_ch_num; /* entries of p_data_ch_code */
    const int32_t* p_data_ch_code;
    int32_t bytes_for_next_pixel; /* from a sample to the same channel's sample of the next pixel */
} IMAGE_INFO;

/* Replaces a colour parameter (KOVA_PARAM_COLOR_ADJUST_FIRST and those after it) for one conversion. */
typedef struct KOVA_CUSTOM_PARAM {
    int32_t id;
    int32_t num;           /* elements, at least 1 */
    const void* the_value; /* bytes for KOVA_PARAM_PRINTER_ID and KOVA_PARAM_CALIB_TABLE, else int32_t */
} KOVA_CUSTOM_PARAM;

/* One colour conversion: an image turned into some inks. */
typedef struct CONV_INFO {
    int32_t image_index;
    int32_t out_ink_num; /* entries of p_out_ink_code, at least 1 */
    const int32_t* p_out_ink_code;
    int32_t color_reproduction; /* one of the print mode's KOVA_PARAM_COLOR_REPRODUCTION values */
    int32_t custom_param_num;
    const KOVA_CUSTOM_PARAM* p_custom_param;
} CONV_INFO;

/* Inks that one section of the print head lays down, and the conversions whose dots are merged into them. */
typedef struct OUTGROUP {
    int32_t out_ink_num; /* entries of p_out_ink_code, which is never null; 0 means every ink */
    const int32_t* p_out_ink_code;
    int32_t use_conv_num;
    const int32_t* p_use_conv_index;
} OUTGROUP;

/* A colour-convert channel: conversion p_conv_info_index[i] prints only where the image holds
 * p_color_conv_ch_value[i]. */
typedef struct CCC {
    int32_t image_index;                /* an image whose only channel is KOVA_CH_CCC */
    int32_t color_conv_index_value_num; /* entries of both arrays */
    const int32_t* p_conv_info_index;
    const int32_t* p_color_conv_ch_value; /* 0 to 255 */
} CCC;

typedef struct BASE_INFO {
    int32_t paper_size_id;
    int32_t paper_size_x; /* in the print mode's page resolution; raised to fit the image and the margins */
    int32_t paper_size_y;
    int32_t out_group_info_num; /* as many as the print mode has; 0 is one group of all inks and all conversions */
    const OUTGROUP* p_out_group_info;
    int32_t color_conv_ch_info_num;
    const CCC* p_color_conv_ch_info;
} BASE_INFO;

/* ---- Describing a band ---- */

/* In image pixels; right and bottom are exclusive. */
typedef struct KOVA_RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} KOVA_RECT;

#define KOVA_NO_CLIP (-1)

/* Where a band lies. All areas of one band call have the same height. */
typedef struct area_info {
    KOVA_RECT band_rect; /* the pixels that the band's data holds, in page coordinates */
    KOVA_RECT clip_rect; /* those to print, from the band's top-left corner; KOVA_NO_CLIP in any field means all */
} area_info;

/* One image's band, its channels side by side in each pixel. */
typedef struct bandbmp_info {
    const uint8_t* p_bits;       /* the band's top-left pixel */
    int32_t bytes_for_next_line; /* at least a line of the band: its width x bytes_for_next_pixel, or its packed dots */
    int32_t area_info_index;
} bandbmp_info;

/* One image's band, with a pointer for each channel; it may be null for one that gives no ink, like the attributes. */
typedef struct bandbmp_info2 {
    const uint8_t* const* pp_bits; /* in channel order, KOVA_CH_ codes and ink sets counting as all their channels */
    int32_t bytes_for_next_line;   /* as in bandbmp_info, for each channel's line */
    int32_t area_info_index;
} bandbmp_info2;

/* ---- Receiving the output ---- */

/* spool_func_type: which callback the host gives, and so what it receives. A printer lists the types that it supports;
 * without a list they are 0 to 3. */
#define KOVA_SPOOL_DEFAULT (-1) /* SpoolFunc: the printer's first type of 5, 6 and 7, else 0 */
#define KOVA_SPOOL_BYTES 0      /* SpoolFunc: raster commands */
#define KOVA_SPOOL_TAGGED 1     /* TaggedSpoolFunc: raster commands */
#define KOVA_SPOOL_INK_AMOUNT 2 /* CallBack_InkAmount: accepted, but the callback is never called */
#define KOVA_SPOOL_HALFTONE 3   /* CallBack_Halftone: the dots of the first layer, and no printer bytes */
#define KOVA_SPOOL_PAGE_IMAGE 5 /* SpoolFunc: the compressed page image, with the command resource of INI key C3 */
#define KOVA_SPOOL_BYTES_CD 6   /* SpoolFunc: raster commands, with the command resource of INI key CD */
#define KOVA_SPOOL_BYTES_CU 7   /* SpoolFunc: raster commands, with the command resource of INI key CU */

/* What the bytes given to a TaggedSpoolFunc are. */
#define KOVA_TAG_JOB 100        /* job commands */
#define KOVA_TAG_REPEAT 200     /* repeat-mode commands */
#define KOVA_TAG_FIRST_PAGE 210 /* the settings sent before the first page, and again after a parameter has changed */
#define KOVA_TAG_PAGE 220       /* other page commands */
#define KOVA_TAG_BAND 221       /* rasters and paper feeds */

/* Every callback returns non-zero when it took the data. Zero makes this or a later call fail, usually with
 * KOVA_ERR_OUTPUT. The byte stream may be cut anywhere between two calls. */
typedef int32_t(KOVA_CALL* SpoolFunc)(void* user_data, const uint8_t* p_bytes, int32_t length);
typedef int32_t(KOVA_CALL* TaggedSpoolFunc)(void* user_data, const uint8_t* p_bytes, int32_t length, int32_t tag);

/* One plane per ink of out group layer_number. p_ink_order holds the planes' ink codes; the rectangle is in printer
 * pixels. */
typedef int32_t(KOVA_CALL* CallBack_Halftone)(void* user_data, const uint8_t* const* pp_data, int32_t ink_num,
                                              const int32_t* p_ink_order, const KOVA_RECT* p_data_rect,
                                              int32_t bit_per_pixel, int32_t bytes_for_next_line, int32_t layer_number);
typedef CallBack_Halftone CallBack_InkAmount;

/* Any of the four, cast. */
typedef void (*KovaCallback)(void);

/* ---- Parameters ---- */

/* A printer's print-mode container defines which parameters exist, their ranges and defaults, and whether the host may
 * read or write them. A value is an array of int32_t unless it is said to be bytes or text; the count of a text
 * includes its terminator. These numbers are built in: */
#define KOVA_PARAM_RESET 101             /* writing non-zero restores the defaults and the INI file's paths */
#define KOVA_PARAM_PRINT_MODE 102        /* writing it selects a print mode; see KOVA_EnumPmIndex */
#define KOVA_PARAM_PRINT_MODE_COUNT 103  /* print modes that KOVA_EnumPmIndex lists */
#define KOVA_PARAM_PAGE_RES_X 200        /* dots per inch in which paper sizes and margins are given */
#define KOVA_PARAM_PAGE_RES_Y 201        /* likewise */
#define KOVA_PARAM_SOURCE_INKSET_ALL 206 /* the channels that KOVA_INKSET_ALL stands for in an image */
#define KOVA_PARAM_PRINT_RES_X 302       /* dots per inch of the printed dots */
#define KOVA_PARAM_PRINT_RES_Y 303       /* likewise */
#define KOVA_PARAM_PAGE_KIND 309         /* one of KOVA_PAGE_ */
#define KOVA_PARAM_RESOURCE_DIRECTORY                                                                                \
    418                                   /* text: the folder of kvmc_pmi.tdf, which adds print modes from 100000000 \
                                           */
#define KOVA_PARAM_COLOR_ADJUST_FIRST 601 /* the first of seven colour controls */
#define KOVA_PARAM_COLOR_ADJUST_LAST 607  /* the last of them */
#define KOVA_PARAM_PRINTER_ID 613         /* bytes: the individual printer's correction data */
#define KOVA_PARAM_CALIB_TABLE 615        /* bytes: a calibration table */
#define KOVA_PARAM_INK_DUTY 619           /* how much of each ink is laid down; 1024 is all of it */
#define KOVA_PARAM_COLOR_REPRODUCTION 622 /* the values of CONV_INFO.color_reproduction that a print mode supports */

/* These are assigned by the print-mode container. The sample printer uses the numbers below, and so should others. */
#define KOVA_PARAM_THREAD_COUNT 133          /* halftoning threads, 1 to 16 */
#define KOVA_PARAM_INKSET_ALL 318            /* the print mode's ink codes, in the printer's order */
#define KOVA_PARAM_INKSET_COLOR 319          /* those of them that are colours */
#define KOVA_PARAM_DOT_COUNT_MODE 515        /* one of KOVA_DOT_COUNT_ */
#define KOVA_PARAM_DOT_COUNT 516             /* bytes: see KOVA_DOT_COUNT_ */
#define KOVA_PARAM_INK_AMOUNT_MODE 519       /* one of KOVA_INK_AMOUNT_; writing it also writes the dot-count mode */
#define KOVA_PARAM_INK_AMOUNT_SKIP_PIXEL 520 /* pixels and lines passed over after each one that is sampled */
#define KOVA_PARAM_INK_AMOUNT 521            /* after a page, per ink: dots x droplet size / 100,000,000 */
#define KOVA_PARAM_INK_PERCENT 624           /* KOVA_PARAM_INK_DUTY in percent */
#define KOVA_PARAM_COLOR_INK_PERCENT 625     /* one percentage for all colour inks */
#define KOVA_PARAM_INK_218_PERCENT 626       /* the percentage of ink code 218 */
#define KOVA_PARAM_INK_219_PERCENT 627       /* the percentage of ink code 219 */
#define KOVA_PARAM_BITS_PER_DOT 632          /* 1 or 2 */
#define KOVA_PARAM_LAYER_COUNT 674           /* layers in which every raster is printed */
#define KOVA_PARAM_CALIB_RESOURCE 676        /* bytes: colour calibration, made for one media profile */
#define KOVA_PARAM_MEDIA_PROFILE 686         /* bytes: the ICC profile of the medium */
#define KOVA_PARAM_CALIB_MATCH 687           /* 1 when those two belong together, and so calibration is applied */

#define KOVA_PAGE_CUT_PAPER 0
#define KOVA_PAGE_BANNER 1     /* each page continues below the last, and the paper is ejected when the job ends */
#define KOVA_PAGE_COLOR_BASE 2 /* the paper is not ejected after a page */

/* After a page, KOVA_PARAM_DOT_COUNT holds little-endian 64-bit counters for each ink of KOVA_PARAM_INKSET_ALL: one
 * with 1-bit dots, three (small, medium, large) with 2-bit dots. */
#define KOVA_DOT_COUNT_OFF 0
#define KOVA_DOT_COUNT_ON 1
#define KOVA_DOT_COUNT_ONLY 2 /* count, and send nothing to the printer */

#define KOVA_INK_AMOUNT_OFF 0
#define KOVA_INK_AMOUNT_ON 1
#define KOVA_INK_AMOUNT_ESTIMATE 2 /* from a sample of the pixels, sending nothing to the printer */

/* ---- Functions ---- */

typedef struct KovaInstance* KovaHandle;

/* Creates an instance for the printer that the INI file describes. *p_handle is written only on success. The keys,
 * outside any section, are:
 *     PM  print-mode container          HT  the KOVA_HT library          HR  halftone resource container
 *     CR  command resource              MW  the KOVA_MW library          MR  microweave resource container
 *     OR  folder for logs (optional)    IB  folder for image dumps (optional)
 *     HT_ThreadNum, MW_SpoolBufferSize (megabytes; 0 delivers directly) and LogLevel (all optional)
 * A path that begins with ./ or ../ is relative to the INI file, and a relative p_ini_filepath to the current folder at
 * this call: the instance opens the same files later wherever the current folder has moved. Any other path is used as
 * it stands, so name the libraries ./KOVA_HT.dll and ./KOVA_MW.dll rather than leave them to the system's search. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_CreateInstance2(KovaHandle* p_handle, const char* p_ini_filepath,
                                                      int32_t spool_func_type, KovaCallback callback, void* user_data);

/* The same with KOVA_SPOOL_DEFAULT. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_CreateInstance(KovaHandle* p_handle, const char* p_ini_filepath,
                                                     SpoolFunc callback, void* user_data);

/* Sends the closing commands and frees the instance. If the callback refuses them, the handle stays allocated so that
 * KOVA_GetErrDetails can be asked, and can neither print nor be deleted any more. If memory for them is refused, it
 * fails with KOVA_ERR_MEMORY before it sends any, and made again it sends them and frees the instance; the instance of
 * a job that cannot go on is freed at once. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_DeleteInstance(KovaHandle handle);

KOVA_API KovaErrorCode KOVA_CALL KOVA_StartJob(KovaHandle handle);

/* When this returns KOVA_OK, every byte of the job has been delivered. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_EndJob(KovaHandle handle);

/* Checks and copies the description of a page. The paper size in *p_base_info is updated from the printer's rules,
 * which may know the size of a paper_size_id when the host gives 0. With KOVA_SPOOL_PAGE_IMAGE, an image that a page
 * image cannot carry gives KOVA_ERR_PARAM before the page sends anything. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_StartPage(KovaHandle handle, BASE_INFO* p_base_info, int32_t image_info_num,
                                                const IMAGE_INFO* p_image_info, int32_t conv_info_num,
                                                const CONV_INFO* p_conv_info);

/* `terminate` is non-zero to finish the page. Zero cancels it: output still in the spool buffer is dropped and the
 * printer is told to cancel. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_EndPage(KovaHandle handle, int32_t terminate);

/* Prints a band: one record for each image of the page, in order. Bands go from top to bottom, may have any height, and
 * may leave gaps, across which the paper is fed. A band whose first clip begins above the end of the last one's is
 * refused with KOVA_ERR_PARAM_OUTRANGE and changes nothing. Channel k of n begins (k x bytes_for_next_pixel) / n bytes
 * into the pixel, so ready-made dots of more than one ink need KOVA_BandOut2. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_BandOut(KovaHandle handle, int32_t area_info_num, const area_info* p_area_info,
                                              int32_t bandbmp_info_num, const bandbmp_info* p_bandbmp_info);

/* The same for channels anywhere in memory. `last` has no effect. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_BandOut2(KovaHandle handle, int32_t area_info_num, const area_info* p_area_info,
                                               int32_t bandbmp_info_num, const bandbmp_info2* p_bandbmp_info,
                                               int32_t last);

/* The same for a page of one image, not counting CCC images. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_HtBandOutIA(KovaHandle handle, int32_t area_info_num,
                                                  const area_info* p_area_info, int32_t bandbmp_info_num,
                                                  const bandbmp_info2* p_bandbmp_info, int32_t last);

/* Repeat mode prints several pages on the same stretch of paper. KOVA_ERR_SEQUENCE if the printer cannot. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_StartRepeatMode(KovaHandle handle);
KOVA_API KovaErrorCode KOVA_CALL KOVA_DoRepeat(KovaHandle handle);
KOVA_API KovaErrorCode KOVA_CALL KOVA_EndRepeatMode(KovaHandle handle);

/* param_id is one of KOVA_PARAM_. A null or empty value empties an array parameter that allows it. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_SetValue(KovaHandle handle, int32_t param_id, const void* p_value,
                                               int32_t value_num);
KOVA_API KovaErrorCode KOVA_CALL KOVA_GetValue(KovaHandle handle, int32_t param_id, void* p_value,
                                               int32_t* p_value_num);

/* The numbers of the print modes. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_EnumPmIndex(KovaHandle handle, int32_t* p_pm_index, int32_t* p_data_num);

/* The parameters that KOVA_GetPmInfoValue answers. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_EnumPmInfoID(KovaHandle handle, int32_t* p_param_id, int32_t* p_data_num);

/* A parameter's value in print mode number `pmindex`, without selecting that mode. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_GetPmInfoValue(KovaHandle handle, int32_t pmindex, int32_t param_id,
                                                     int32_t* p_value, int32_t* p_data_num);

/* The KOVA_ORIGIN_ bits and the detail of the last call's result, and the first message of that call. Messages are kept
 * only while a log folder is in use; the text belongs to the instance and changes with its next call. Any of the
 * pointers may be null. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_GetErrDetails(KovaHandle handle, int32_t* p_origin, int32_t* p_detail,
                                                    const char** pp_message);

/* ---- Functions for the printer maker's tools; they write nothing to the API log ---- */

/* As KOVA_SetValue and KOVA_GetValue, with the internal numbers of parameters.h and no access check. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_PrvSetValue(KovaHandle handle, int32_t id, const void* the_value, int32_t num);
KOVA_API KovaErrorCode KOVA_CALL KOVA_PrvGetValue(KovaHandle handle, int32_t id, void* p_value, int32_t* p_value_num);

/* Converts pixels of the page's first image into the inks of its first conversion, one byte per ink. p_in holds the
 * pixels' address and their size in bytes; p_out holds the address of the result. Returns the whole code, origin and
 * detail included; a null handle or argument gives KOVA_ERR_INTERNAL. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_PrvGetIDFData1(KovaHandle handle, const intptr_t* p_out, const intptr_t* p_in);

/* The double-gamma pair of the page's colour table (one value each), then of every output ink (one array each). A null
 * handle or argument gives KOVA_ERR_INTERNAL. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_PrvGetIDFData2(KovaHandle handle, int32_t* p_lut_gamma0, int32_t* p_lut_gamma255,
                                                     int32_t* p_ink_gamma0, int32_t* p_ink_gamma255);

/* KOVA_ERR_PARAM unless a print mode is selected. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_PrvPrepareReqResource(KovaHandle handle);

/* Only checks its arguments: a non-null pointer, an index of 0 or more, a non-zero flag. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_PrvReqResourece(KovaHandle handle, int32_t index, int32_t flag, void* p);

/* Reserved: these always return KOVA_ERR_PARAM_NOT_SUPPORT. */
KOVA_API KovaErrorCode KOVA_CALL KOVA_SetOutputBufferIA(KovaHandle handle, void* reserved1, void* reserved2);
KOVA_API KovaErrorCode KOVA_CALL KOVA_GetNozzleNoIA(KovaHandle handle, void* reserved1, void* reserved2,
                                                    void* reserved3, void* reserved4);
KOVA_API KovaErrorCode KOVA_CALL KOVA_NozzleDataOutIA(KovaHandle handle, void* reserved1, void* reserved2,
                                                      void* reserved3);

#ifdef __cplusplus
}
#endif

#endif
