#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "halftone/frontend/setup/engine_records.h"
#include "halftone/frontend/setup/ink_sets.h"

namespace kova::halftone {

// A table of line pointers for the engine: those of the first line, then those of the second.
using LineTable = std::array<uint8_t*, HT_PROCESS_LINES * KOVA_INK_NUM_MAX>;

// How a handle's input and output lines are laid out. Sizes are in bytes and may pass what a buffer can have.
struct LineLayout {
    // Values of `channel_inks` for a channel that is no source ink.
    static constexpr int32_t UNUSED = -1;
    static constexpr int32_t INTENT = -2;

    struct OutputInk {
        int32_t code;
        int32_t position;  // among the printer's inks
    };

    int32_t width = 0;       // image pixels
    int32_t pixel_step = 1;  // from a sample to the next pixel's, in the host's rows and in the input lines
    bool interleaved = false;
    uint8_t blank = 0;  // the sample that prints nothing
    int32_t source_ink_count = 0;
    std::vector<int32_t> channel_inks;  // for each channel of the image, its position among the source inks

    bool input_is_ink = false;
    bool gray_printing = false;  // the engine converts to 16-bit values
    bool convert_only = false;

    int32_t expansion = 0;  // output pixels per image pixel
    int32_t output_bits = 0;
    int32_t printer_ink_count = 0;
    std::vector<OutputInk> output_inks;  // those of the conversion

    int64_t ChannelLineBytes() const { return int64_t{width} * pixel_step; }
    // One line of all channels.
    int64_t InputLineBytes() const;
    // One line of one ink.
    int64_t OutputLineBytes() const;
};

// Throws a KovaException when the conversion asks for an ink that the printer lacks.
LineLayout MakeLineLayout(const SetupRequest& request, const InkSets& inks, const EngineRecords& records);

}  // namespace kova::halftone
