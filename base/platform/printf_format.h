#pragma once

// Lets the compiler check a printf-style function's arguments. Positions count from 1, `this` included.
#ifdef __MINGW32__
#define KOVA_PRINTF_FORMAT(format_position, first_argument) \
    __attribute__((format(gnu_printf, format_position, first_argument)))
#else
#define KOVA_PRINTF_FORMAT(format_position, first_argument) \
    __attribute__((format(printf, format_position, first_argument)))
#endif
