/*
 * Opens profiles, chains them into a transform and sends lines of samples through converters made
 * from it. The constructor builds the transform once; each conversion then packs its numbers into
 * bytes, creates a converter of its own and unpacks the result. Succeeds() keeps the first error
 * of these steps, so a test can run a sequence and look at Error() at the end.
 */
#include "tests/support/cmm_rig.h"

#include <random>

#include "base/util/byte_reader.h"
#include "base/util/byte_writer.h"
#include "cmm/stages/pixel_format.h"
#include "cmm/transform/cmm_transform.h"

namespace kova::test {

using namespace cmm;

namespace {

ByteOrder OrderOf(const SampleFormat& format) {
    return format.order == SampleOrder::BigEndian ? ByteOrder::Big : ByteOrder::Little;
}

// Tries the codes upwards from 0 and takes the first of that depth that fits the space. The search
// ends at the first code that does not decode, so it relies on the codes having no gaps. Ycc8 is
// returned when nothing matched.
PixelFormatCode PlainFormat(SpaceId space, int bits) {
    for (auto code = static_cast<PixelFormatCode>(0); DecodePixelFormat(code);
         code = static_cast<PixelFormatCode>(static_cast<int>(code) + 1))
        if (CheckPixelFormatForSpace(code, space) && DecodePixelFormat(code)->bits == bits) return code;
    return PixelFormatCode::Ycc8;
}

}  // namespace

CmmRig::CmmRig(const std::vector<samples::IccBytes>& profiles, CmmChainSettings settings) {
    // The chain holds plain pointers from these handles, so they must live until the transform has
    // been created.
    std::vector<CmmProfileHandle> handles(profiles.size());
    std::vector<CmmProfileEntry> chain;
    for (size_t i = 0; i < profiles.size(); ++i) {
        if (!Succeeds(CmmOpenProfile(InMemory(profiles[i]), &handles[i]))) return;
        chain.push_back({handles[i].get(), settings.intent});
    }
    Succeeds(CmmCreateTransform(chain, settings.quality, &settings.options, &m_Transform));
}

// An earlier error makes this false even if the current call went well, and a later error does not
// replace the first.
bool CmmRig::Succeeds(CmmError error) {
    if (m_Error == CmmError::None) m_Error = error;
    return m_Error == CmmError::None;
}

int CmmRig::SourceChannels() const {
    return m_Transform ? SpaceChannelCount(m_Transform->source_space) : 1;
}

Samples CmmRig::Convert(const Samples& samples, PixelFormatCode from, PixelFormatCode to, uint32_t flags) {
    const SampleFormat in = DecodePixelFormat(from).value_or(SampleFormat{});
    const SampleFormat out = DecodePixelFormat(to).value_or(SampleFormat{});
    const int32_t in_channels = FormatClassChannels(in.format_class);
    const int32_t out_channels = FormatClassChannels(out.format_class);
    const auto pixels = static_cast<int32_t>(samples.size() / in_channels);

    ByteWriter writer(OrderOf(in));
    for (const int32_t sample : samples) in.bits == 8 ? writer.U8(sample) : writer.U16(sample);
    const std::vector<uint8_t> source(writer.View().begin(), writer.View().end());
    // The fill makes bytes that the converter leaves unwritten show up as 0xA5 instead of
    // plausible zeros.
    std::vector<uint8_t> destination(pixels * out_channels * out.BytesPerSample(), 0xA5);

    const CmmPixelFormat format = {pixels,
                                   1,
                                   static_cast<int32_t>(source.size()),
                                   static_cast<int32_t>(destination.size()),
                                   from,
                                   in_channels,
                                   to,
                                   out_channels};
    CmmConverterHandle converter;
    if (!Succeeds(CmmCreateConverter(m_Transform.get(), &format, flags, &converter))) return {};
    if (!Succeeds(CmmConvert(converter.get(), 1, source.data(), destination.data()))) return {};

    Samples result;
    for (ByteReader reader(destination, OrderOf(out)); reader.Remaining() > 0;)
        result.push_back(out.bits == 8 ? reader.U8() : reader.U16());
    return result;
}

Samples CmmRig::Convert(const Samples& samples, int bits, uint32_t flags) {
    // Has to come before the transform's spaces are read, since m_Transform is empty after a
    // failed construction.
    if (m_Error != CmmError::None) return {};
    return Convert(samples, PlainFormat(m_Transform->source_space, bits),
                   PlainFormat(m_Transform->destination_space, bits), flags);
}

CmmProfileLocation InMemory(std::span<const uint8_t> bytes) {
    return {CmmProfileLocation::Kind::Memory, bytes.data(), static_cast<int32_t>(bytes.size())};
}

Samples TestPixels(int pixels, int channels, int bits) {
    std::mt19937 random;
    const uint32_t top = (1u << bits) - 1;
    Samples samples;
    // With 3 channels of 8 bits the first 8 pixels are the corners: pixel 5, binary 101, becomes
    // 255, 0, 255. A smaller number of pixels leaves the later corners out.
    for (int pixel = 0; pixel < pixels; ++pixel)
        for (int channel = 0; channel < channels; ++channel)
            samples.push_back(
                static_cast<int32_t>(pixel < 1 << channels ? (pixel >> channel & 1) * top : random() & top));
    return samples;
}

}  // namespace kova::test
