// Hand-made converter stages, and rows through them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "cmm/stages/cmm_stage.h"
#include "tests/support/cmm_rig.h"

namespace kova::test {

// One end of a conversion. The defaults are 8-bit RGB without spare samples, which is what {}
// means in the tests.
struct Side {
    int bits = 8;
    cmm::FormatClass format_class = cmm::FormatClass::Rgb;
    int spare_samples = 0;

    int SamplesPerPixel() const { return cmm::FormatClassChannels(format_class) + spare_samples; }
    // Rows are packed without padding, so a test can treat a row as one run of samples.
    cmm::RowFormat Row(int pixels) const {
        return {{bits, format_class, cmm::SampleOrder::LittleEndian},
                SamplesPerPixel(),
                pixels * SamplesPerPixel() * bits / 8};
    }
};

inline Side PlainSide(int bits, int channels) {
    using enum cmm::FormatClass;
    // Any count other than 1 and 3 ends up as CMYK.
    return {bits, channels == 1 ? Gray : channels == 3 ? Rgb : Cmyk};
}

class StageRig {
public:
    StageRig(const cmm::StageDescription& description, Side from, Side to, int pixels, uint32_t flags = 0)
        : error(CreateCmmStage(description, {pixels, 1, from.Row(pixels), to.Row(pixels)}, flags, stage)) {}

    // Samples that the stage does not write are 0. Empty on failure.
    Samples Run(const Samples& samples) {
        if (!stage) return {};
        const size_t in_bytes = stage->pixels.source.samples.BytesPerSample();
        const size_t out_bytes = stage->pixels.destination.samples.BytesPerSample();
        // Both buffers start as zeros, and so unwritten samples read as 0.
        std::vector<uint8_t> source(stage->pixels.source.bytes_per_row),
            destination(stage->pixels.destination.bytes_per_row);
        // Pass exactly one row, spare samples included, as the loop below copies every sample into
        // the one-row buffer.
        EXPECT_EQ(samples.size() * in_bytes, source.size());
        // Copies the low bytes of each 32-bit value, which relies on a little-endian machine.
        for (size_t i = 0; i < samples.size(); ++i) std::memcpy(&source[i * in_bytes], &samples[i], in_bytes);
        error = RunCmmStage(*stage, 1, source.data(), destination.data());
        Samples result(error == cmm::StageError::None ? destination.size() / out_bytes : 0);
        for (size_t i = 0; i < result.size(); ++i) std::memcpy(&result[i], &destination[i * out_bytes], out_bytes);
        return result;
    }

    // Must stay declared before error: the call that initialises error fills this pointer, which
    // has to be constructed by then.
    std::unique_ptr<cmm::CmmStage> stage;
    cmm::StageError error;
};

// The dither bytes of a fresh stage, in the order in which it visits the pixels.
inline Samples NoiseOfRow(int row, int pixels) {
    // The state runs through all earlier rows first. Its top 7 bits are added to a checkerboard of
    // 0 and 128, so a byte lies between 0 and 255.
    uint32_t state = 0;
    Samples noise;
    for (int i = 0; i < (row + 1) * pixels; ++i) {
        state = state * 13 + 1;
        if (i >= row * pixels) noise.push_back((row + i % pixels) % 2 * 128 + static_cast<int32_t>(state >> 25));
    }
    return noise;
}

}  // namespace kova::test
