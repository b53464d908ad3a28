#pragma once

#include <cstdint>

namespace kova::cmm {

enum ConverterError : int32_t {
    CONV_OK = 0,
    CONV_ERR_BAD_COLOUR_SET = 0x20002,   // it does not unpack, parse, match or pack
    CONV_ERR_SIZE = 0x20003,             // a length does not fit
    CONV_ERR_UNKNOWN_INK = 0x20004,      // no output channel carries the ink code
    CONV_ERR_UNKNOWN_COMMAND = 0x20005,  // steps that do not exist
    CONV_ERR_CALIBRATION = 0x20006,
    CONV_ERR_NO_DATA = 0x30001,  // the item is not there, or an ink callback failed
};

}  // namespace kova::cmm
