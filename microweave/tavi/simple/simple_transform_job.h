#pragma once

#include <cstdint>
#include <memory>

#include "microweave/tavi/command/command_writer.h"
#include "microweave/tavi/logic/page_planner.h"
#include "microweave/tavi/simple/band_buffer.h"
#include "microweave/tavi/simple/simple_transform_resource.h"
#include "microweave/tavi/tavi_job.h"

namespace kova::microweave {

// Prints every raster once: collects lines into bands of the table's height, and sends each band ink by ink.
class SimpleTransformJob final : public TaviJob {
public:
    explicit SimpleTransformJob(const JobSettings& settings);

    void StartPage(int32_t left_offset, const uint8_t* inks) override;
    void DrawData(RasterData data) override;
    void EndPage() override;
    void GetValue(GetKind kind, void* value) override;
    void SetValue(SetKind kind, const void* value) override;

private:
    int32_t InkCount() const { return m_Settings.data.ink_num; }
    int32_t PendingRows() const { return m_RastersReceived - m_BandStart; }

    void MapInks(const uint8_t* inks);
    void CheckRasterData(const RasterData& data) const;
    void TakeGapRaster();
    void TakeLine(const uint8_t* line, int32_t ink_offset);
    void CountRaster();
    void SendBand();
    bool SendCoded(int32_t ink, BandBuffer::Columns columns);
    void SendRaw(int32_t ink, const BandBuffer::Columns& columns);
    void SendHeader(int32_t ink, int32_t width, bool coded);

    void SetLength(int32_t length);
    void SetBitLength(int32_t bit_length);
    void SetHeaderForm(uint8_t form);
    void GetLayersInkCode(const LayersInkCode& query) const;
    PagePlanner& Planner(bool in_right_state, TaviErrorCode without_plan = ERR_NEEDS_PLAN) const;

    SimpleTransformResource m_Table;
    std::unique_ptr<PagePlanner> m_Planner;  // with INSTRUCTION_WITH_PLAN; it answers queries and prints nothing
    CommandParams m_CommandParams;
    CommandWriter m_Writer;
    EngineBuffer<uint8_t> m_OutputInks;
    BandBuffer m_Band;

    uint8_t m_BitLength = 0;  // 0 until set
    HeaderForm m_HeaderForm = HeaderForm::Long;
    uint8_t m_HeadNo = 0;

    int32_t m_RastersReceived = 0;  // lines and gap rasters of this page
    int32_t m_BandStart = 0;        // page raster of the band's first row
};

}  // namespace kova::microweave
