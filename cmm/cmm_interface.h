// The flat interface of the ICC colour management module (CMM).
//
// Calling order: open the profiles, create a transform from a chain of them, create a converter that binds the
// transform to pixel formats, convert any number of times. A transform does not refer to its profiles once it is
// built; a converter does refer to its transform and must go first.
//
// No function throws or logs: the result code is the only report. A null pointer gives CmmError::BadArgument. Nothing
// takes a lock: a profile or a converter is used by one thread at a time.
#pragma once

#include <memory>
#include <span>

#include "cmm/icc/cmm_error.h"
#include "cmm/icc/cmm_types.h"

namespace kova::cmm {

class CmmConverter;
struct CmmTransform;

// Each takes over the object that it is given. Only CmmDeleteConverter accepts null.
CmmError CmmCloseProfile(IccProfile* profile) noexcept;
CmmError CmmDeleteTransform(CmmTransform* transform) noexcept;
CmmError CmmDeleteConverter(CmmConverter* converter) noexcept;

struct CmmDeleter {
    void operator()(IccProfile* profile) const { CmmCloseProfile(profile); }
    void operator()(CmmTransform* transform) const { CmmDeleteTransform(transform); }
    void operator()(CmmConverter* converter) const { CmmDeleteConverter(converter); }
};

// Owning handles, which close or delete by themselves.
using CmmProfileHandle = std::unique_ptr<IccProfile, CmmDeleter>;
using CmmTransformHandle = std::unique_ptr<CmmTransform, CmmDeleter>;
using CmmConverterHandle = std::unique_ptr<CmmConverter, CmmDeleter>;

// A profile in memory borrows the caller's bytes until it is closed. A failure leaves the handle empty.
CmmError CmmOpenProfile(const CmmProfileLocation& location, CmmProfileHandle* profile) noexcept;

// Builds the transform of one to five profiles. Two arguments may be rewritten: a gamut check reduces the option bits
// to CMM_OPTION_GAMUT_CHECK, and the absolute intent of a lone profile becomes the relative one.
// When only the black preservation fails, the handle holds the plain transform; other failures leave it empty.
CmmError CmmCreateTransform(std::span<CmmProfileEntry> chain, CmmQuality quality, CmmTransformOptions* options,
                            CmmTransformHandle* transform) noexcept;

// `flags` is a set of CMM_CONVERT_ bits.
CmmError CmmCreateConverter(const CmmTransform* transform, const CmmPixelFormat* format, uint32_t flags,
                            CmmConverterHandle* converter) noexcept;

// Source and destination may be the same buffer when both have the same bits per sample.
CmmError CmmConvert(CmmConverter* converter, int32_t line_count, const void* source, void* destination) noexcept;

}  // namespace kova::cmm
