/* KOVA: the rendering engine's interface for printer drivers. */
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

#ifdef __cplusplus
}
#endif

#endif
