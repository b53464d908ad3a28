/*
 * Checks the callers' arguments, then opens, builds, runs and deletes profiles, transforms and
 * converters. The open and create functions do their work inside CatchCmmErrors, which turns a
 * failed check or a failed build into a result code. They empty the output handle as soon as they
 * know that it exists, so a later refusal cannot leave an old object in it. A new object belongs
 * to a local owner until it is complete and only then moves to the caller's handle.
 */
#include "cmm/cmm_interface.h"

#include <algorithm>

#include "cmm/icc/profile_inspection.h"
#include "cmm/transform/cmm_converter.h"

namespace kova::cmm {
namespace {

constexpr size_t MAX_CHAIN_PROFILES = 5;
constexpr size_t MAX_GAMUT_CHECK_PROFILES = 2;

// The options that mean something on their own.
constexpr uint32_t EFFECTIVE_OPTIONS = CMM_OPTION_BLACK_POINT_COMPENSATION | BLACK_PRESERVATION_OPTIONS |
                                       CMM_OPTION_INK_LIMIT | CMM_OPTION_TETRAHEDRAL | CMM_OPTION_INPUT_CURVES |
                                       CMM_OPTION_OUTPUT_CURVES | ONE_SIDED_OPTIONS;
constexpr uint32_t KNOWN_CONVERTER_FLAGS = CMM_CONVERT_DITHER | CMM_CONVERT_RESERVED | CMM_CONVERT_INPUT_CURVES |
                                           CMM_CONVERT_OUTPUT_CURVES | CMM_CONVERT_FIXED_CMYK_TO_LAB;

// A refusal leaves by exception, so the checks belong inside a CatchCmmErrors body; elsewhere it
// would end the process at the noexcept boundary.
void CheckArgument(bool valid) {
    Require(valid, CmmError::BadArgument);
}

// A size matters only for a profile in memory. Any kind other than these two is refused.
void CheckLocation(const CmmProfileLocation& location) {
    using Kind = CmmProfileLocation::Kind;
    CheckArgument(location.address &&
                  (location.kind == Kind::File || (location.kind == Kind::Memory && location.size > 0)));
}

// The limit is one profile with a one-sided option, two for a gamut check and five otherwise. A
// gamut check also demands a colorimetric intent in every entry.
void CheckChain(std::span<const CmmProfileEntry> chain, const CmmTransformOptions& options) {
    using enum RenderingIntent;
    const bool gamut_check = options.HasAny(CMM_OPTION_GAMUT_CHECK);
    const size_t most = options.HasAny(ONE_SIDED_OPTIONS) ? 1
                        : gamut_check                     ? MAX_GAMUT_CHECK_PROFILES
                                                          : MAX_CHAIN_PROFILES;
    CheckArgument(!chain.empty() && chain.size() <= most);
    for (const auto [profile, intent] : chain) {
        CheckArgument(profile && intent >= Perceptual && intent <= AbsoluteColorimetric);
        CheckArgument(!gamut_check || intent == RelativeColorimetric || intent == AbsoluteColorimetric);
    }
}

void CheckOptions(CmmTransformOptions& options) {
    if (options.HasAny(CMM_OPTION_GAMUT_CHECK)) {
        // Has to come before the bits are overwritten: one-sided options are refused, whereas
        // other bits are silently dropped.
        CheckArgument(!options.HasAny(ONE_SIDED_OPTIONS));
        options.bits = CMM_OPTION_GAMUT_CHECK;
        CheckArgument(options.gamut_check_value >= -1 && options.gamut_check_value <= UINT8_MAX);
        return;
    }
    // Counts groups, not bits: two black preservation bits count as one, but one of them together
    // with a connection space option makes two and is refused.
    const int exclusive = options.HasAny(BLACK_PRESERVATION_OPTIONS) + options.HasAny(CMM_OPTION_TO_CONNECTION_SPACE) +
                          options.HasAny(CMM_OPTION_FROM_CONNECTION_SPACE);
    // Bits that merely modify others are refused when no effective option accompanies them.
    CheckArgument(exclusive <= 1 && (options.bits == 0 || options.HasAny(EFFECTIVE_OPTIONS)));
}

void CheckPixelFormat(const CmmPixelFormat& format) {
    // One comparison on the smallest of the six values refuses zero and negative sizes alike.
    CheckArgument(std::min({format.pixels_per_line, format.line_count, format.source_stride, format.destination_stride,
                            format.source_channels, format.destination_channels}) > 0);
}

template <typename Object>
CmmError Destroy(Object* object) {
    if (!object) return CmmError::BadArgument;
    // Deletes directly instead of through CmmDeleter, which calls the close and delete functions
    // and would lead straight back here.
    std::default_delete<Object>()(object);
    return CmmError::None;
}

}  // namespace

CmmError CmmOpenProfile(const CmmProfileLocation& location, CmmProfileHandle* profile) noexcept {
    return CmmNormaliseError(CatchCmmErrors([&] {
        CheckArgument(profile);
        profile->reset();
        CheckLocation(location);
        auto opened = std::make_unique<IccProfile>(location);
        // Runs while `opened` still owns the profile, so one with unsuitable spaces is destroyed
        // and the handle stays empty.
        CheckProfileSpaces(*opened);
        profile->reset(opened.release());
    }));
}

CmmError CmmCloseProfile(IccProfile* profile) noexcept {
    return Destroy(profile);
}

CmmError CmmCreateTransform(std::span<CmmProfileEntry> chain, CmmQuality quality, CmmTransformOptions* options,
                            CmmTransformHandle* transform) noexcept {
    return CatchCmmErrors([&] {
        CheckArgument(transform);
        transform->reset();
        CheckArgument(options);
        CheckChain(chain, *options);
        CheckArgument(quality >= CmmQuality::Draft && quality <= CmmQuality::Finest);
        CheckOptions(*options);

        // Read after CheckOptions, because a gamut check has by then removed the black
        // preservation bits.
        const bool preserves_black = PreservesBlack(chain.size(), *options);
        // The requested quality gives way to Normal when black is preserved. The handle is filled
        // before the next step, which works on the finished transform and may fail without taking
        // it away.
        transform->reset(BuildCmmTransform(chain, preserves_black ? CmmQuality::Normal : quality, *options).release());
        if (preserves_black) AttachBlackPreservation(chain, **transform);
    });
}

CmmError CmmDeleteTransform(CmmTransform* transform) noexcept {
    return Destroy(transform);
}

CmmError CmmCreateConverter(const CmmTransform* transform, const CmmPixelFormat* format, uint32_t flags,
                            CmmConverterHandle* converter) noexcept {
    return CatchCmmErrors([&] {
        CheckArgument(converter);
        converter->reset();
        CheckArgument(transform && format && (flags & ~KNOWN_CONVERTER_FLAGS) == 0);
        CheckPixelFormat(*format);
        converter->reset(std::make_unique<CmmConverter>(*transform, *format, flags).release());
    });
}

CmmError CmmConvert(CmmConverter* converter, int32_t line_count, const void* source, void* destination) noexcept {
    // Tested without exceptions, as nothing here catches them; Convert likewise has to report by
    // result code.
    if (!converter || line_count <= 0 || !source || !destination) return CmmError::BadArgument;
    return converter->Convert(line_count, static_cast<const uint8_t*>(source), static_cast<uint8_t*>(destination));
}

CmmError CmmDeleteConverter(CmmConverter* converter) noexcept {
    return converter ? Destroy(converter) : CmmError::None;
}

}  // namespace kova::cmm
