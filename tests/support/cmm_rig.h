// Takes profiles and pixels through the whole interface of the colour management module.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "cmm/cmm_interface.h"
#include "samples/icc_profile_builder.h"

namespace kova::test {

// One number for each sample of a line, in memory order.
using Samples = std::vector<int32_t>;

struct CmmChainSettings {
    cmm::CmmQuality quality = cmm::CmmQuality::High;
    cmm::CmmTransformOptions options;
    cmm::RenderingIntent intent = cmm::RenderingIntent::RelativeColorimetric;
};

// The first call that fails leaves its code in Error(), and whatever follows does nothing.
class CmmRig {
public:
    // The profiles are closed again at once.
    explicit CmmRig(const std::vector<samples::IccBytes>& profiles, CmmChainSettings settings = {});

    cmm::CmmError Error() const { return m_Error; }
    const cmm::CmmTransform* Transform() const { return m_Transform.get(); }

    // One line through a new converter, in buffers of exactly its size. Empty on failure.
    Samples Convert(const Samples& samples, cmm::PixelFormatCode from, cmm::PixelFormatCode to, uint32_t flags = 0);
    // The same in the plain formats of the transform's spaces.
    Samples Convert(const Samples& samples, int bits = 8, uint32_t flags = 0);

    int SourceChannels() const;

private:
    bool Succeeds(cmm::CmmError error);

    cmm::CmmError m_Error = cmm::CmmError::None;
    cmm::CmmTransformHandle m_Transform;
};

cmm::CmmProfileLocation InMemory(std::span<const uint8_t> bytes);

// All corners of the colour cube, then pseudo-random pixels that are the same on every platform.
Samples TestPixels(int pixels, int channels, int bits = 8);

}  // namespace kova::test
