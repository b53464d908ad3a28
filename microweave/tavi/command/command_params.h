#pragma once

#include <cstdint>

#include "microweave/tavi/engine_memory.h"

namespace kova::microweave {

// Bits of CommandParams::options.
inline constexpr uint16_t COMMAND_REMAP_INKS = 0x1;
inline constexpr uint16_t COMMAND_LONG_HEADERS = 0x4;
inline constexpr uint16_t COMMAND_SHORT_PRINT_METHOD = 0x8;

// How a printer unit wants its commands. The Simple Transform path sets the compression alone.
struct CommandParams {
    int8_t compression = 0;  // see RowCoder
    uint16_t options = 0;

    uint8_t dot_size = 0;               // ESC ( e
    uint32_t print_method = 0;          // ESC ( m
    EngineVector<uint8_t> extra_bytes;  // ESC ( f

    // ESC ( D states both resolutions as divisors of the base. All three are per inch.
    int16_t resolution_base = 0;
    int16_t horizontal_resolution = 0;
    int16_t nozzle_resolution = 0;

    uint8_t bit_length = 0;
    // With COMMAND_REMAP_INKS: the inks that are sent under another code.
    EngineVector<uint8_t> remap_inputs;
    EngineVector<uint8_t> remap_outputs;
};

}  // namespace kova::microweave
