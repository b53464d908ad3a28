#pragma once

#include <cstdint>
#include <vector>

#include "render/output/page_image/image_command_writer.h"
#include "render/output/page_image/image_view.h"

namespace kova::render {

// Joins bands that continue each other and sends them in full blocks, so that the stream does not depend on the
// host's band height. Lines whose block could not be sent are dropped.
class VX9Page {
public:
    VX9Page(SpoolOutput& spool, WorkerPool& workers) : m_Writer(spool, workers) {}
    ~VX9Page();

    void SetThreadCount(int32_t count) { m_Writer.SetThreadCount(count); }

    KovaErrorCode AddBand(ImageView band);
    // Sends the held lines as a shorter block.
    KovaErrorCode Flush();

private:
    bool Continues(const ImageView& band) const;
    void Hold(const ImageView& lines);

    ImageCommandWriter m_Writer;
    std::vector<uint8_t> m_Buffer;
    ImageView m_Held;  // in the buffer; less than a block between calls
};

}  // namespace kova::render
