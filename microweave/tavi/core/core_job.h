#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "microweave/tavi/core/pass_engine.h"
#include "microweave/tavi/logic/page_planner.h"
#include "microweave/tavi/tavi_job.h"

namespace kova::microweave {

// Interleaves a page's rasters over the head's passes, as the weave resource prescribes. The rasters between the
// resource's two margins are printed; the others are dropped.
class CoreJob final : public TaviJob {
public:
    // Checks the settings, then makes the job in the memory of their environment.
    static std::unique_ptr<CoreJob> Create(const JobSettings& settings);

    // The block remembers the environment's free function, so that a plain delete gives it back.
    static void* operator new(size_t size, const TaviEnvironment& environment);
    static void operator delete(void* job, const TaviEnvironment& environment);
    static void operator delete(void* job);

    OffArea GetOffArea() const override;
    void StartPage(int32_t left_offset, const uint8_t* inks) override;
    void DrawData(RasterData data) override;
    void EndPage() override;
    void GetValue(GetKind kind, void* value) override;
    void SetValue(SetKind kind, const void* value) override;

private:
    explicit CoreJob(const JobSettings& settings);

    bool IsEndless() const { return m_Settings.paper_source == PAPER_SOURCE_ENDLESS; }
    int64_t LengthBetweenMargins() const;
    RasterBuffer::Shape BufferShape() const;
    void CheckResource() const;

    void SetUpPage(int32_t left_offset, const uint8_t* inks);
    void SendPageSetup();
    void CheckRasterData(const RasterData& data) const;
    void GrowPage(int64_t band_end);
    void StoreBlankRasters(int64_t count);
    void StoreLine(const uint8_t* line, int32_t ink_offset);
    std::span<const uint8_t* const> SplitLine(const uint8_t* line, int32_t ink_offset);

    void CheckZeroPositionQuery(bool in_right_state) const;
    void SetLength(int32_t length);
    void AdjustInks(const InkPositionAdjust& adjust);

    PagePlanner m_Planner;
    MicroweaveResource& m_Resource;
    LogicEngine& m_Logic;
    DotMaskSet m_Masks;
    RasterBuffer m_Buffer;
    CommandWriter m_Writer;
    NozzleRowInks m_Inks;
    PassEngine m_Passes;
    int32_t m_TopMargin = 0;
    int32_t m_BottomMargin = 0;

    int64_t m_NextPosition = 0;  // the page raster after the last band
    bool m_FirstDataPending = false;
    std::array<const uint8_t*, MAX_INKS> m_InkLines{};
};

}  // namespace kova::microweave
