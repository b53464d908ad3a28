/*
 * Keeps a colour set in the form in which it arrived and rewrites its LUT on demand. Each Execute
 * parses the source again and changes that fresh document, so runs do not build on one another.
 * The channel list read by Load is the fixed reference: a replacement source must match it, and
 * callbacks are stored by its positions. An empty m_Source means that nothing is loaded.
 */
#include "cmm/converter/converter_session.h"

#include <algorithm>
#include <utility>

#include "cmm/converter/lut_calibration.h"

namespace kova::cmm {
namespace {

constexpr size_t CMYK_INPUTS = 4;

std::optional<ColourSetDocument> ParseSource(std::span<const uint8_t> source) {
    ByteBuffer unpacked;
    if (UnpackTable(source, unpacked) != 0) return std::nullopt;
    return ColourSetDocument::Parse(unpacked);
}

}  // namespace

// The reset comes before the parse, so a failed load leaves an empty session, and calibration,
// callbacks and the unpacked choice must be set again after a load. The bytes must not come from
// this object's own buffers, which the reset clears.
ConverterError ConverterSession::Load(std::span<const uint8_t> source) {
    *this = {};
    const std::optional<ColourSetDocument> document = ParseSource(source);
    if (!document || document->LutOutputCount() == 0) return CONV_ERR_BAD_COLOUR_SET;
    m_InputChannels = document->LutInputCount();
    m_InkCodes.assign(document->LutInkCodes().begin(), document->LutInkCodes().end());
    m_ChannelCallbacks.resize(m_InkCodes.size());
    m_Source.assign(source.begin(), source.end());
    return CONV_OK;
}

ConverterError ConverterSession::ReplaceSource(std::span<const uint8_t> source) {
    if (source.empty()) return CONV_ERR_SIZE;
    if (m_Source.empty()) return CONV_ERR_NO_DATA;
    const std::optional<ColourSetDocument> document = ParseSource(source);
    // Order counts, because m_ChannelCallbacks is indexed by channel: inks {1, 2} do not match {2,
    // 1}.
    if (!document || document->LutInputCount() != m_InputChannels ||
        !std::ranges::equal(document->LutInkCodes(), m_InkCodes))
        return CONV_ERR_BAD_COLOUR_SET;
    m_Source = ByteBuffer(source.begin(), source.end());
    return CONV_OK;
}

void ConverterSession::SetCalibration(std::span<const uint8_t> calibration) {
    m_Calibration = ByteBuffer(calibration.begin(), calibration.end());
}

ConverterError ConverterSession::SetInkCallback(int32_t ink_code, PerInkCallback callback) {
    if (m_Source.empty()) return CONV_ERR_NO_DATA;
    const auto channel = std::ranges::find(m_InkCodes, ink_code);
    if (channel == m_InkCodes.end()) return CONV_ERR_UNKNOWN_INK;
    // An empty function switches the channel's callback off again, since ApplyInkCallbacks passes
    // over it.
    m_ChannelCallbacks[channel - m_InkCodes.begin()] = std::move(callback);
    return CONV_OK;
}

ConverterError ConverterSession::Execute(uint32_t steps) {
    if (steps & ~(CONV_STEP_CALIBRATION | CONV_STEP_INK_CALLBACKS)) return CONV_ERR_UNKNOWN_COMMAND;
    if (m_Source.empty()) return CONV_ERR_NO_DATA;
    std::optional<ColourSetDocument> document = ParseSource(m_Source);
    if (!document || document->LutInputCount() != CMYK_INPUTS) return CONV_ERR_BAD_COLOUR_SET;

    // Calibration resamples whole nodes, so it must precede the callbacks; after them it would
    // move the values that they had computed.
    ConverterError error = steps & CONV_STEP_CALIBRATION ? ApplyCalibration(m_Calibration, *document) : CONV_OK;
    if (error == CONV_OK && steps & CONV_STEP_INK_CALLBACKS) error = ApplyInkCallbacks(*document);
    return error == CONV_OK ? WriteResult(*document) : error;
}

// A callback sees what the earlier ones made of the same node.
ConverterError ConverterSession::ApplyInkCallbacks(ColourSetDocument& document) const {
    if (std::ranges::none_of(m_ChannelCallbacks, [](const PerInkCallback& callback) { return bool(callback); }))
        return CONV_ERR_NO_DATA;

    const size_t channels = m_InkCodes.size();
    std::vector<int32_t> values = document.LutTable();
    // Load refuses a LUT without outputs, so the step is not 0. With 3 channels the nodes start at
    // 0, 3, 6 and so on.
    for (size_t first = 0; first < values.size(); first += channels) {
        const auto node = std::span(values).subspan(first, channels);
        for (size_t channel = 0; channel < channels; ++channel) {
            if (!m_ChannelCallbacks[channel]) continue;
            const std::optional<int32_t> value = m_ChannelCallbacks[channel](node);
            if (!value) return CONV_ERR_NO_DATA;
            node[channel] = *value;
        }
    }
    // The edited copy goes back only once the callbacks have succeeded at every node.
    return document.SetLutTable(values) ? CONV_OK : CONV_ERR_NO_DATA;
}

ConverterError ConverterSession::WriteResult(const ColourSetDocument& document) {
    ByteBuffer written = document.Write();
    if (m_KeepUnpacked) {
        m_Result = std::move(written);
        return CONV_OK;
    }
    return PackTable(written, m_Result) == 0 ? CONV_OK : CONV_ERR_BAD_COLOUR_SET;
}

}  // namespace kova::cmm
