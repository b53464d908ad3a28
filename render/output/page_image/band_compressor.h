#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "include/kova/kova.h"
#include "render/output/page_image/image_view.h"
#include "render/output/page_image/plane_row_coder.h"

namespace kova::render {

// Turns a few image lines into a chunk: a header, a table of sizes, and every line's byte planes, each coded on its
// own. Chunks do not depend on each other, and any number of threads may compress at once.
class BandCompressor {
public:
    // Whether pixels of this type can be compressed at all.
    static bool HasChunkForm(PixelType type);

    // A buffer of this size holds the chunk of any such view.
    static uint64_t MaxSize(const ImageView& view);

    // KOVA_ERR_PARAM for an empty view, a pixel type that has no chunk form, or a buffer below MaxSize().
    static KovaErrorCode Compress(const ImageView& view, std::span<uint8_t> buffer, size_t& size);
    // The same with the row buffers of `coder`, which asks for no memory for rows no wider than it coded before.
    static KovaErrorCode Compress(const ImageView& view, std::span<uint8_t> buffer, size_t& size, PlaneRowCoder& coder);
};

}  // namespace kova::render
