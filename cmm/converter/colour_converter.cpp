/*
 * Turns untyped parameters and a request number into work for one ConverterSession. Parameters go
 * into the session as bytes or into m_Settings, for the next run to use. A run decides which steps
 * are due, executes them and records in m_Outcome which bytes a later call with a buffer may
 * fetch. Opening replaces the session but not m_Settings, so derived-ink settings carry over to
 * the next colour set.
 */
#include "cmm/converter/colour_converter.h"

#include <algorithm>
#include <utility>

#include "base/util/kova_exception.h"
#include "base/util/memory.h"

namespace kova::cmm {
namespace {

constexpr int32_t NUMERATOR_INK_CODE = 200;
constexpr int32_t DENOMINATOR_INK_CODE = 224;
// Replaces a denominator of zero, which DerivedInkSettings::IsComplete would refuse.
constexpr double DEFAULT_DENOMINATOR = 5.0;

// Requests that are numbered but not offered.
constexpr int32_t UNSUPPORTED_KINDS[] = {1, 2, 3, 4, 5, 6, 8, 9};

}  // namespace

KovaErrorCode MapError(ConverterError error) {
    switch (error) {
        case CONV_OK: return KOVA_OK;
        case CONV_ERR_SIZE: return KOVA_ERR_BUFFER;
        case CONV_ERR_BAD_COLOUR_SET:
        case CONV_ERR_UNKNOWN_INK:
        case CONV_ERR_CALIBRATION: return KOVA_ERR_RESOURCE;
        case CONV_ERR_UNKNOWN_COMMAND: return KOVA_ERR_PARAM_NOT_SUPPORT;
        case CONV_ERR_NO_DATA: return KOVA_ERR_PARAM;
    }
    return KOVA_ERR_INTERNAL;
}

// The session is kept only once it has loaded, so after a failed Open the other calls find none
// and return KOVA_ERR_PARAM.
KovaErrorCode ColourConverter::Open(std::span<const uint8_t> colour_set) {
    Close();
    // A fetch before the first run then yields the new source, whatever the earlier session's last
    // run left here.
    m_Outcome = Outcome::Source;
    return CatchErrors([&] {
        auto session = std::make_unique<ConverterSession>();
        const ConverterError error = session->Load(colour_set);
        if (error == CONV_OK) m_Session = std::move(session);
        return MapError(error);
    });
}

KovaErrorCode ColourConverter::SetParam(ConverterParam kind, int32_t length, const void* value) {
    if (!m_Session || kind > ConverterParam::RatioDenominator) return KOVA_ERR_PARAM;
    if (!value) return kind == ConverterParam::Calibration ? KOVA_OK : KOVA_ERR_PARAM_NOT_SUPPORT;
    return CatchErrors([&] { return Store(kind, length, value); });
}

KovaErrorCode ColourConverter::Store(ConverterParam kind, int32_t length, const void* value) {
    switch (kind) {
        case ConverterParam::Source:
        case ConverterParam::Calibration: return SetBytes(kind, length, value);
        case ConverterParam::InkWeights: return SetInkArray(m_Settings.ink_weights, length, value);
        case ConverterParam::GammaA: return SetInkArray(m_Settings.gamma_a, length, value);
        case ConverterParam::GammaB: return SetInkArray(m_Settings.gamma_b, length, value);
        case ConverterParam::InkCodes: return SetInkArray(m_Settings.ink_codes, length, value);
        case ConverterParam::RatioNumerator:
        case ConverterParam::RatioDenominator: return SetRatioTerm(kind, static_cast<const double*>(value));
        case ConverterParam::DerivedScale: m_Settings.derived_scale = *static_cast<const int32_t*>(value); break;
        case ConverterParam::InkCount: m_Settings.ink_count = *static_cast<const int32_t*>(value); break;
    }
    return KOVA_OK;
}

KovaErrorCode ColourConverter::SetBytes(ConverterParam kind, int32_t length, const void* value) {
    // An empty calibration is refused here and a null one changes nothing, so a calibration once
    // set lasts as long as the session.
    if (length <= 0) return MapError(CONV_ERR_SIZE);
    const std::span bytes(static_cast<const uint8_t*>(value), static_cast<size_t>(length));
    if (kind == ConverterParam::Source) return MapError(m_Session->ReplaceSource(bytes));
    m_Session->SetCalibration(bytes);
    return KOVA_OK;
}

KovaErrorCode ColourConverter::SetInkArray(std::vector<int32_t>& array, int32_t length, const void* values) const {
    const int32_t count = m_Settings.ink_count;
    // The product is taken in 64 bits: 8 inks need exactly 32 bytes, whereas a count of 1073741824
    // would wrap to 0 in 32 bits.
    if (count <= 0 || length != count * int64_t{sizeof(int32_t)}) return KOVA_ERR_BUFFER;
    const auto* first = static_cast<const int32_t*>(values);
    array.assign(first, first + count);
    return KOVA_OK;
}

KovaErrorCode ColourConverter::SetRatioTerm(ConverterParam kind, const double* values) {
    // The count may have changed since the codes were stored, and first() must not reach past
    // their end.
    if (m_Settings.ink_count <= 0 || m_Settings.ink_count > std::ssize(m_Settings.ink_codes)) return KOVA_ERR_PARAM;
    const auto codes = std::span(m_Settings.ink_codes).first(m_Settings.ink_count);
    if (kind == ConverterParam::RatioNumerator) {
        // The place of the code among the inks selects the value: with codes {7, 200, 224} the
        // numerator is values[1] and the denominator values[2].
        const int ink = FindIdIndex(codes, NUMERATOR_INK_CODE);
        if (ink < 0) return KOVA_ERR_PARAM;
        m_Settings.ratio_numerator = values[ink];
    } else {
        const double value = values[std::max(FindIdIndex(codes, DENOMINATOR_INK_CODE), 0)];
        m_Settings.ratio_denominator = value != 0 ? value : DEFAULT_DENOMINATOR;
    }
    return KOVA_OK;
}

KovaErrorCode ColourConverter::Convert(int32_t kind, int32_t& size, void* buffer) {
    if (!m_Session) return KOVA_ERR_PARAM;
    if (kind != CONVERT_COLOUR_SET)
        return FindIdIndex(UNSUPPORTED_KINDS, kind) >= 0 ? KOVA_ERR_PARAM_NOT_SUPPORT : KOVA_ERR_PARAM;

    if (!buffer) {
        const KovaErrorCode result = CatchErrors([&] { return Run(); });
        size = static_cast<int32_t>(OutcomeBytes().size());
        return result;
    }
    // Tested before the size, since a failed run has 0 bytes and a caller's size of 0 would
    // otherwise match and succeed.
    if (m_Outcome == Outcome::Failed) return MapError(CONV_ERR_NO_DATA);
    if (size != std::ssize(OutcomeBytes())) return MapError(CONV_ERR_SIZE);
    std::ranges::copy(OutcomeBytes(), static_cast<uint8_t*>(buffer));
    return KOVA_OK;
}

KovaErrorCode ColourConverter::Run() {
    // Set first, so that any early return or exception below leaves nothing to fetch.
    m_Outcome = Outcome::Failed;
    uint32_t steps = m_Session->Calibration().empty() ? 0 : CONV_STEP_CALIBRATION;
    if (m_Settings.derived_scale != 0) {
        if (const KovaErrorCode result = PrepareDerivedInk()) return result;
        steps |= CONV_STEP_INK_CALLBACKS;
    }
    if (const ConverterError error = steps != 0 ? m_Session->Execute(steps) : CONV_OK) return MapError(error);
    // With no steps the session may still hold the result of an earlier run, hence the explicit
    // choice of the source.
    m_Outcome = steps != 0 ? Outcome::Result : Outcome::Source;
    return KOVA_OK;
}

KovaErrorCode ColourConverter::PrepareDerivedInk() {
    if (!m_Settings.IsComplete()) return KOVA_ERR_PARAM;
    // The callback owns its DerivedInk, so later settings do not reach it. When Create yields
    // none, the error surfaces only in Execute, where the callback's empty value becomes
    // CONV_ERR_NO_DATA; a colour set without ink 22 fails earlier, at SetInkCallback.
    auto callback = [derived = DerivedInk::Create(m_Settings, m_Session->InkCodes())](
                        std::span<const int32_t> node) -> std::optional<int32_t> {
        if (!derived) return std::nullopt;
        return derived->ComputeDerivedInk(node);
    };
    return MapError(m_Session->SetInkCallback(DERIVED_INK_CODE, std::move(callback)));
}

std::span<const uint8_t> ColourConverter::OutcomeBytes() const {
    if (m_Outcome == Outcome::Failed) return {};
    return m_Outcome == Outcome::Result ? m_Session->Result() : m_Session->Source();
}

}  // namespace kova::cmm
