#pragma once

#include <cstdint>
#include <vector>

#include "render/output/page_image/image_command_writer.h"
#include "render/output/page_image/image_view.h"

namespace kova::render {

// Joins bands that continue each other and sends them in full blocks, so that the stream does not depend on the
// host's band height. A band that fails before a block of it has gone leaves the page as it was, so that it can be
// added again; one that fails later, for any reason but the host's refusal, loses the job. Lines whose block the
// host refused are dropped.
class VX9Page {
public:
    VX9Page(SpoolOutput& spool, WorkerPool& workers) : m_Spool(spool), m_Writer(spool, workers) {}
    ~VX9Page();

    void SetThreadCount(int32_t count) { m_Writer.SetThreadCount(count); }

    KovaErrorCode AddBand(ImageView band);
    // Sends the held lines as a shorter block. They stay held when the block failed before its first byte.
    KovaErrorCode Flush();

    // Where the page stands, so that bands added since can be taken back together.
    struct Mark {
        ImageView held;
        uint64_t blocks_sent = 0;
    };
    Mark Position() const { return {m_Held, m_BlocksSent}; }
    // After `failure` of a band added since `mark`: the page goes back to the mark when no block has gone since.
    // Otherwise, unless the host refused bytes, the lines that went cannot be joined again and the job is lost.
    void TakeBack(const Mark& mark, KovaErrorCode failure);

private:
    // Has all the memory and threads that adding the band asks for, so that no block of it fails for want of them.
    KovaErrorCode Reserve(const ImageView& band);
    KovaErrorCode SendBand(ImageView band);
    KovaErrorCode Send(const ImageView& block);
    bool Continues(const ImageView& band) const;
    void Hold(const ImageView& lines);

    SpoolOutput& m_Spool;
    ImageCommandWriter m_Writer;
    std::vector<uint8_t> m_Buffer;
    ImageView m_Held;  // in the buffer; less than a block between calls
    uint64_t m_BlocksSent = 0;
};

}  // namespace kova::render
