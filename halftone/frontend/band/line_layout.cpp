/*
 * Condenses the host's request and the engine records into one LineLayout, from which the band
 * code takes its line sizes and channel order. Ink codes are turned into positions here, so later
 * steps can index tables directly. The size methods work in 64 bits and cap their factors, so that
 * oversized input gives a large number rather than an overflow.
 */
#include "halftone/frontend/band/line_layout.h"

#include <algorithm>

#include "base/util/arithmetic.h"
#include "base/util/memory.h"
#include "halftone/pipeline/colour/conversion_model.h"

namespace kova::halftone {
namespace {

constexpr uint8_t RGB_WHITE = 255;

// Too large for any buffer, and small enough to be multiplied by any count of lines or channels.
constexpr int64_t OVERSIZE = int64_t{1} << 40;

std::vector<int32_t> MapChannels(const SetupRequest& request, const InkSets& inks) {
    std::vector<int32_t> channel_inks;
    for (const int32_t code : request.ChannelCodes()) {
        const int position = FindIdIndex(inks.source, code);
        // The attribute channel is tested first, so it becomes INTENT whatever the lookup gave.
        // With source inks 5 and 7, the channels 7 and 9 map to 1 and UNUSED.
        channel_inks.push_back(code == INTENT_CHANNEL ? LineLayout::INTENT
                               : position < 0         ? LineLayout::UNUSED
                                                      : position);
    }
    return channel_inks;
}

std::vector<LineLayout::OutputInk> MapOutputInks(const SetupRequest& request, const InkSets& inks) {
    std::vector<LineLayout::OutputInk> output_inks;
    for (const int32_t code : request.OutputInks()) {
        const int position = FindIdIndex(inks.printer, code);
        Require(position >= 0, KOVA_ERR_PARAM);
        output_inks.push_back({code, position});
    }
    return output_inks;
}

}  // namespace

int64_t LineLayout::InputLineBytes() const {
    // An interleaved line already holds all channels through its pixel step: width 100 with step 3
    // is 300 bytes, as are three separate channels with step 1.
    return std::min(ChannelLineBytes(), OVERSIZE) * (interleaved ? 1 : std::ssize(channel_inks));
}

int64_t LineLayout::OutputLineBytes() const {
    // Part of a byte counts as a whole one: 1001 pixels with expansion 2 and 1 bit are 2002 bits,
    // or 251 bytes.
    return CeilDiv(std::min(int64_t{width} * expansion, OVERSIZE) * output_bits, 8);
}

LineLayout MakeLineLayout(const SetupRequest& request, const InkSets& inks, const EngineRecords& records) {
    const IMAGE_INFO& image = request.Image();
    const bool is_rgb = image.data_type == KOVA_DATA_RGB || image.data_type == KOVA_DATA_RGB_16;
    // A step at least as large as the channel count means that pixels hold their channels
    // together; a single channel with step 1 counts as interleaved too.
    LineLayout layout{
        .width = records.image.h_size_max,
        .pixel_step = request.PixelStep(),
        .interleaved = request.PixelStep() >= image.data_ch_num,
        .blank = is_rgb ? RGB_WHITE : uint8_t{0},
        .source_ink_count = static_cast<int32_t>(inks.source.size()),
        .channel_inks = MapChannels(request, inks),
        .input_is_ink = image.data_type == KOVA_DATA_INK,
        .gray_printing = GetInputModel(records.image.input_type, records.halftone.intent_type) == ConversionModel::Gray,
        .convert_only = request.Init().ht_mode == HT_MODE_CONVERT_ONLY,
        .expansion = records.halftone.h_expansion,
        .output_bits = records.output_bits,
        .printer_ink_count = inks.output_count,
    };
    // For input that is halftoned already the list stays empty, and an ink the printer lacks
    // raises no error.
    if (!request.IsHalftonedAlready()) layout.output_inks = MapOutputInks(request, inks);
    return layout;
}

}  // namespace kova::halftone
