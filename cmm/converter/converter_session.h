#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "cmm/codec/packed_table.h"
#include "cmm/colourset/colour_set_document.h"
#include "cmm/converter/converter_error.h"

namespace kova::cmm {

// Gives one ink's new value at a LUT node from the values of all its channels; none is a failure.
using PerInkCallback = std::function<std::optional<int32_t>(std::span<const int32_t> node)>;

// The steps of ConverterSession::Execute, which run in this order.
inline constexpr uint32_t CONV_STEP_CALIBRATION = 0x1;
inline constexpr uint32_t CONV_STEP_INK_CALLBACKS = 0x2;

// One colour set, packed or not, and what is to be done to its colour LUT. It copies the bytes that it is given and
// throws nothing but std::bad_alloc.
class ConverterSession {
public:
    // Starts afresh with this source.
    ConverterError Load(std::span<const uint8_t> source);
    // The new source must have the same inputs and inks; else the old one stays.
    ConverterError ReplaceSource(std::span<const uint8_t> source);

    // No bytes remove the calibration.
    void SetCalibration(std::span<const uint8_t> calibration);
    // For the first channel of that ink.
    ConverterError SetInkCallback(int32_t ink_code, PerInkCallback callback);
    void SetKeepUnpacked(bool keep_unpacked) { m_KeepUnpacked = keep_unpacked; }

    // Makes a new result from the source, whose LUT must have four inputs. A failure keeps the earlier result.
    ConverterError Execute(uint32_t steps);

    // Empty when there is none.
    std::span<const uint8_t> Source() const { return m_Source; }
    std::span<const uint8_t> Calibration() const { return m_Calibration; }
    std::span<const uint8_t> Result() const { return m_Result; }

    // One for each output channel of the source.
    std::span<const uint8_t> InkCodes() const { return m_InkCodes; }

private:
    ConverterError ApplyInkCallbacks(ColourSetDocument& document) const;
    ConverterError WriteResult(const ColourSetDocument& document);

    ByteBuffer m_Source;
    ByteBuffer m_Result;
    ByteBuffer m_Calibration;
    size_t m_InputChannels = 0;
    std::vector<uint8_t> m_InkCodes;
    std::vector<PerInkCallback> m_ChannelCallbacks;
    bool m_KeepUnpacked = false;
};

}  // namespace kova::cmm
