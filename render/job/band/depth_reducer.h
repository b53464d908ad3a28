#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "render/job/band/band.h"

namespace kova::render {

// How an image is described once its bands have passed a DepthReducer.
IMAGE_INFO AfterReduction(IMAGE_INFO image);

// Reduces 16-bit samples to 8 bits, rounding at random so that smooth ramps stay smooth. The random sequence runs over
// every pixel of the page, sent or not, so that the result does not depend on how the page is cut into bands.
class DepthReducer {
public:
    void StartPage();

    // Points the band's 16-bit images at reduced copies, which last until the next call. `expected_row` is where the
    // band before ended.
    KovaErrorCode Reduce(Band& band, std::span<const IMAGE_INFO> images, int32_t expected_row);

private:
    struct ImageState {
        uint32_t random = 0;
        std::vector<uint8_t> pixels;
    };

    KovaErrorCode ReduceImage(BandImage& image, ImageState& state, int32_t page_width, int32_t expected_row);

    std::array<ImageState, KOVA_IMAGE_NUM_MAX> m_Images;
    std::vector<uint8_t> m_RowNoise;
};

}  // namespace kova::render
