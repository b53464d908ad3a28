#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "cmm/converter/converter_session.h"
#include "cmm/converter/derived_ink.h"
#include "include/kova/kova.h"

namespace kova::cmm {

// What SetParam sets, and what its value points to. The per-ink arrays need InkCount first, the ratios InkCodes.
enum class ConverterParam : uint32_t {
    Source = 0,            // a colour set with the inputs and inks of the first
    DerivedScale = 1,      // int32: percent; 0 derives no ink
    Calibration = 2,       // an ICC profile, packed or not; a null value changes nothing
    InkWeights = 3,        // int32 per ink
    GammaA = 4,            // int32 per ink
    GammaB = 5,            // int32 per ink
    InkCodes = 6,          // int32 per ink
    InkCount = 7,          // int32
    RatioNumerator = 8,    // double per ink, of which that of ink 200 is taken
    RatioDenominator = 9,  // double per ink, of which that of ink 224 is taken, or else the first
};

// The only kind of request that Convert carries out.
inline constexpr int32_t CONVERT_COLOUR_SET = 0;

// Rewrites a colour set's LUT with a calibration, a derived ink or both: the colour management module as the rest of
// the library sees it. Open it, set parameters, run Convert without a buffer and fetch with one. Nothing here throws,
// and one thread uses a converter at a time.
class ColourConverter {
public:
    // Ends an earlier session.
    KovaErrorCode Open(std::span<const uint8_t> colour_set);
    void Close() { m_Session.reset(); }

    // The length is in bytes; single values and the arrays of doubles ignore it.
    KovaErrorCode SetParam(ConverterParam kind, int32_t length, const void* value);

    // Without a buffer it runs the conversion and stores the result's size, 0 on failure; with nothing to do, the
    // result is the source. With a buffer of exactly that size it fetches the result of the last run.
    KovaErrorCode Convert(int32_t kind, int32_t& size, void* buffer);

private:
    enum class Outcome { Source, Result, Failed };

    KovaErrorCode Store(ConverterParam kind, int32_t length, const void* value);
    KovaErrorCode SetBytes(ConverterParam kind, int32_t length, const void* value);
    KovaErrorCode SetInkArray(std::vector<int32_t>& array, int32_t length, const void* values) const;
    KovaErrorCode SetRatioTerm(ConverterParam kind, const double* values);
    KovaErrorCode PrepareDerivedInk();
    KovaErrorCode Run();
    std::span<const uint8_t> OutcomeBytes() const;

    std::unique_ptr<ConverterSession> m_Session;
    DerivedInkSettings m_Settings;
    Outcome m_Outcome = Outcome::Source;
};

KovaErrorCode MapError(ConverterError error);

}  // namespace kova::cmm
