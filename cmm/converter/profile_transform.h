#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "cmm/icc/cmm_error.h"

namespace kova::cmm {

using CmykPixel = std::array<uint8_t, 4>;

// Sends pixels through one ICC profile that takes CMYK on both sides, in practice a device link.
class ProfileTransform {
public:
    // The bytes are borrowed.
    explicit ProfileTransform(std::span<const uint8_t> profile) : m_Profile(profile) {}

    // There are as many results as pixels.
    CmmError Convert(std::span<const CmykPixel> pixels, std::span<CmykPixel> results) const;

private:
    std::span<const uint8_t> m_Profile;
};

}  // namespace kova::cmm
