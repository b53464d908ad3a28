#pragma once

#include <cstdint>
#include <vector>

#include "halftone/frontend/adapter/nqm_engine.h"
#include "halftone/frontend/band/input_lines.h"

namespace kova::halftone {

// Who provides a page's buffers and keeps the line tables.
enum class BufferOwner {
    Controller,  // allocated at the start of each page
    Caller,      // in every HtDoParam and HtDoOutput, so that one handle can halftone what another converted
};

// Gathers the rows of bands into pairs of lines, runs the engine on them and describes the result. A line whose
// partner has not come yet is "pending" and waits for the next band.
class BandProcessor {
public:
    BandProcessor(BufferOwner owner, HtApiLogger& logger) : m_Owner(owner), m_Logger(logger) {}
    BandProcessor(const BandProcessor&) = delete;
    BandProcessor& operator=(const BandProcessor&) = delete;

    // Drops a pending line, but keeps the position.
    void Configure(LineLayout layout, CccMask mask);

    BufferOwner Owner() const { return m_Owner; }
    const LineLayout& Layout() const { return m_Layout; }
    int32_t CccWidth() const { return m_Mask.Width(); }
    int32_t PendingLines() const { return m_Pending; }
    // The printer line that is produced next.
    int32_t Position() const { return m_Position; }
    void SetPosition(int32_t position) { m_Position = position; }

    KovaErrorCode StartPage();
    void EndPage();

    KovaErrorCode ConvertColor(NqmEngine& engine, HtDoParam* param, HtDoOutput* output);
    KovaErrorCode Halftone(NqmEngine& engine, HtDoParam* param, HtDoOutput* output);
    // Halftones a pending line by itself.
    KovaErrorCode HalftoneRemainder(NqmEngine& engine, HtDoOutput* output);

private:
    bool CallerOwnsBuffers() const { return m_Owner == BufferOwner::Caller; }
    PageBuffers Buffers(const HtDoParam& param);
    bool ResetOutput(HtDoOutput* output) const;
    bool PrepareInput(HtDoParam& param);
    bool AdoptConvertedLines(const HtDoParam& param);
    void SkipToClip(const HtDoParam& param);

    bool DescribePlanes(HtDoOutput& output, int32_t inks, int64_t line_bytes) const;
    LineTable ConversionInkLines(const HtDoOutput& output, int32_t lines, size_t line_bytes) const;
    LineTable ClearedPrinterInkLines(const HtDoOutput& output) const;
    EngineBand PendingBand(const LineTable& output_lines, int32_t h_size, int32_t h_offset) const;

    KovaErrorCode HalftonePending(NqmEngine& engine, HtDoOutput& output, int32_t h_size, int32_t h_offset,
                                  int32_t least_lines);
    int32_t ConvertPending(NqmEngine& engine, const LineTable& output_lines);
    void Deliver(HtDoOutput& output, const LineTable& output_lines, LineFormat format, int64_t reported_bytes);
    KovaErrorCode DropPending(const char* step, int32_t result, const NqmEngine& engine);
    KovaErrorCode RefuseArguments() const;

    BufferOwner m_Owner;
    HtApiLogger& m_Logger;
    LineLayout m_Layout;
    CccMask m_Mask;
    InputLines m_Lines{m_Layout, m_Mask};
    std::vector<uint8_t> m_InputBuffer;
    std::vector<int32_t> m_CccBuffer;
    std::vector<uint8_t> m_GrayScratch;
    int32_t m_Position = 0;
    int32_t m_Pending = 0;
};

}  // namespace kova::halftone
