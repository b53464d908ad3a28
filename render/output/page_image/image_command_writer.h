#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "render/output/page_image/image_view.h"
#include "render/output/page_image/plane_row_coder.h"
#include "render/output/spool/spool_output.h"
#include "render/output/worker_pool.h"

namespace kova::render {

// The most lines of one image in the stream.
inline constexpr int32_t IMAGE_BLOCK_LINES = 64;

// Sends blocks of a page image as pxq2 commands: the image's definition, and its lines in compressed chunks.
class ImageCommandWriter {
public:
    ImageCommandWriter(SpoolOutput& spool, WorkerPool& workers) : m_Spool(spool), m_Workers(workers) {}

    // The bytes do not depend on it.
    void SetThreadCount(int32_t count) { m_ThreadCount = count > 1 ? static_cast<size_t>(count) : 1; }

    // Has the memory and the threads for blocks of up to `lines` lines of the shape of `lines`, so that sending them
    // asks for none.
    KovaErrorCode Reserve(const ImageView& lines);

    // Takes 1 to IMAGE_BLOCK_LINES lines. Each failure but the spool's (KOVA_ERR_OUTPUT) comes before the first byte is
    // written: what may fail, compression and every allocation, is done before.
    KovaErrorCode Send(const ImageView& block);

private:
    static constexpr int32_t CHUNK_LINES = 8;

    struct Chunk {
        ImageView lines;
        std::vector<uint8_t> buffer;  // only ever grows
        size_t size = 0;
        PlaneRowCoder coder;

        // Room for the chunk of `shape`; false for one too large for the stream.
        bool Grow(const ImageView& shape);
        KovaErrorCode Compress();
    };

    KovaErrorCode Write(const ImageView& block, std::span<const Chunk> chunks);

    SpoolOutput& m_Spool;
    WorkerPool& m_Workers;
    size_t m_ThreadCount = 1;
    std::array<Chunk, IMAGE_BLOCK_LINES / CHUNK_LINES> m_Chunks;
};

}  // namespace kova::render
