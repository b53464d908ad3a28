// Result codes of the colour management module. Inside the module a failure travels as a CmmException; the interface
// functions turn it back into its code.
#pragma once

#include <cstdint>
#include <exception>
#include <new>

namespace kova::cmm {

enum class CmmError : int32_t {
    None = 0,
    BadProfile = -1000,          // not a profile; a needed tag is missing or malformed; no model for the direction
    UnsupportedProfile = -1200,  // its class or spaces, or its place in the chain
    UnsupportedVariant = -1201,  // reserved
    Unreadable = -1400,          // the stream or the tag directory
    UnsupportedElement = -1600,
    CannotBuild = -1800,  // a grid or an evaluator is too large or finds no memory
    OutOfMemory = -2000,
    MissingData = -2200,
    BadArgument = -2400,     // also a failed black preservation
    FormatMismatch = -2600,  // the pixel formats do not fit the transform's spaces
    StageRefused = -2800,
    BadPixelLayout = -2900,  // channel counts, strides or image size
    Other = -3000,
};

// Keeps the codes from None to StageRefused; everything else becomes Other.
constexpr CmmError CmmNormaliseError(CmmError error) {
    switch (error) {
        case CmmError::None:
        case CmmError::BadProfile:
        case CmmError::UnsupportedProfile:
        case CmmError::UnsupportedVariant:
        case CmmError::Unreadable:
        case CmmError::UnsupportedElement:
        case CmmError::CannotBuild:
        case CmmError::OutOfMemory:
        case CmmError::MissingData:
        case CmmError::BadArgument:
        case CmmError::FormatMismatch:
        case CmmError::StageRefused: return error;
        default: return CmmError::Other;
    }
}

class CmmException : public std::exception {
public:
    explicit CmmException(CmmError code) : m_Code(code) {}

    CmmError Code() const { return m_Code; }
    const char* what() const noexcept override { return "CmmException"; }

private:
    CmmError m_Code;
};

inline void Require(bool condition, CmmError otherwise) {
    if (!condition) throw CmmException(otherwise);
}

// Runs a step whose lack of memory is reported as `code` in place of OutOfMemory.
template <typename Body>
auto ReportingNoMemoryAs(CmmError code, Body&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        throw CmmException(code);
    }
}

template <typename Body>
CmmError CatchCmmErrors(Body&& body) noexcept {
    try {
        body();
        return CmmError::None;
    } catch (const CmmException& exception) {
        return exception.Code();
    } catch (const std::bad_alloc&) {
        return CmmError::OutOfMemory;
    } catch (...) {
        return CmmError::Other;
    }
}

}  // namespace kova::cmm
