// One table look-up for each sample. These kernels always run from the first pixel to the last.

#include "cmm/stages/kernels/kernel_dispatch.h"
#include "cmm/stages/kernels/row_cursor.h"

namespace kova::cmm {
namespace {

// Entries count as unsigned at 8 bits, so a negative one gives 255.
int32_t EntryToByte(int32_t entry, int32_t noise, int32_t dropped_bits) {
    // The sum is taken in 64 bits so that noise cannot wrap a large entry round to a small one.
    // With 8 dropped bits, 0x12FF gives 0x12 without noise and 0x13 with a noise of 1; an entry of
    // -1 becomes 0xFFFFFFFF, and the limit brings it to 255.
    const uint64_t sum = uint64_t{static_cast<uint32_t>(entry)} + static_cast<uint32_t>(noise);
    return static_cast<int32_t>(std::min<uint64_t>(sum >> dropped_bits, UINT8_MAX));
}

template <size_t Channels, int SourceBits, int DestinationBits>
void CurveRow(CmmStage& stage, const uint8_t* source, uint8_t* destination) {
    using Destination = SampleOfBits<DestinationBits>;
    // With one channel and equal depths the result goes into each sample of the destination pixel,
    // which is how one curve serves 1xN.
    constexpr bool FILLS_PIXEL = Channels == 1 && SourceBits == DestinationBits;

    const StageTables& curves = std::get<StageTables>(stage.description.kind);
    const auto tables = TableAddresses<Channels>(curves.tables);
    // Tables with 16 output bits lose 8 on the way to a byte; those with 8 or fewer lose none.
    const int32_t dropped_bits = std::max(curves.output_bits - 8, 0);
    // Only 8-bit to 8-bit rows are dithered. From a 16-bit source the low bits are simply cut off.
    const bool dithered = SourceBits == 8 && DestinationBits == 8 && stage.HasAll(CMM_CONVERT_DITHER);
    const StagePixelRecord pixels = stage.pixels;
    RowCursor<SampleOfBits<SourceBits>, Channels, const uint8_t> in(source, pixels.source, pixels.pixels_per_row,
                                                                    false);
    RowCursor<Destination, Channels, uint8_t> out(destination, pixels.destination, pixels.pixels_per_row, false);
    RowDither dither(stage);

    for (int32_t left = pixels.pixels_per_row; left > 0; --left) {
        // One noise value is drawn for each pixel and shared by its channels.
        const int32_t noise = dithered ? dither.Next(dropped_bits) : 0;
        Pixel<Channels> values = in.Read();
        for (size_t channel = 0; channel < Channels; ++channel) {
            // The sample itself is the index, so a table needs an entry for each source level: 256
            // at 8 bits, 65536 at 16.
            const int32_t entry = tables[channel][values[channel]];
            values[channel] = DestinationBits == 8 ? EntryToByte(entry, noise, dropped_bits) : ClampToTable(entry);
        }
        if constexpr (FILLS_PIXEL) {
            // This branch moves `destination` itself and leaves the cursor unused. With four
            // samples to a pixel, a value of 90 is stored four times.
            for (int32_t i = 0; i < pixels.destination.samples_per_pixel; ++i, destination += sizeof(Destination))
                StoreSample<Destination>(destination, values[0]);
        } else {
            out.Write(values);
        }
    }
    // Hands the dither on to the next row.
    dither.SaveTo(stage);
}

// The channel count stands for inputs and outputs alike, since each channel passes through its own
// table.
template <size_t Channels, int SourceBits, int DestinationBits>
constexpr KernelMember MEMBER = {Channels, Channels, SourceBits, DestinationBits,
                                 CurveRow<Channels, SourceBits, DestinationBits>};

constexpr KernelMember Curves1xN_8to8 = MEMBER<1, 8, 8>;
constexpr KernelMember Curves1x1_8to16 = MEMBER<1, 8, 16>;
constexpr KernelMember Curves1x1_16to8 = MEMBER<1, 16, 8>;
constexpr KernelMember Curves1xN_16to16 = MEMBER<1, 16, 16>;
constexpr KernelMember Curves3x3_8to8 = MEMBER<3, 8, 8>;
constexpr KernelMember Curves3x3_8to16 = MEMBER<3, 8, 16>;
constexpr KernelMember Curves3x3_16to8 = MEMBER<3, 16, 8>;
constexpr KernelMember Curves3x3_16to16 = MEMBER<3, 16, 16>;

constexpr KernelMember FAMILY[] = {
    Curves1xN_8to8, Curves1x1_8to16, Curves1x1_16to8, Curves1xN_16to16,
    Curves3x3_8to8, Curves3x3_8to16, Curves3x3_16to8, Curves3x3_16to16,
};

}  // namespace

// A stage that matches no member, such as one with two channels, ends as BadCurveSet.
StageError DispatchCurveKernel(CmmStage& stage, const uint8_t* source, uint8_t* destination) {
    return RunMember(FAMILY, stage, source, destination) ? StageError::None : StageError::BadCurveSet;
}

}  // namespace kova::cmm
