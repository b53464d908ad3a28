#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "render/job/band/band.h"
#include "render/job/halftone/conversion_lane.h"
#include "render/job/halftone/halftone_module.h"
#include "render/job/halftone/line_split.h"
#include "render/job/halftone/out_group_planes.h"
#include "render/job/halftone/parameter_writer.h"
#include "render/output/band_descriptor.h"
#include "render/output/dump_set.h"
#include "render/output/job_context.h"

namespace kova::render {

// Drives KOVA_HT for the pages of a job. Each band is cut into chunks of rows, one for each worker; a worker takes
// its chunk two lines at a time through its own lane of every conversion, and composes them into the band's planes.
// Workers share nothing that they write but those planes, in which each has its own lines.
//
// The engines work on pairs of lines. A band's last line that has no partner stays in its worker's engines, and that
// worker then takes the first chunk of the next band.
class HalftoneProcessor {
public:
    explicit HalftoneProcessor(const JobContext& context)
        : m_Context(context), m_Dumps(context), m_ParameterWriter(context.params.Table()) {}
    virtual ~HalftoneProcessor() = default;

    // Binds KOVA_HT and checks the halftone resource. Nothing else may be called unless this succeeded.
    KovaErrorCode LoadModule();

    void StartJob();
    void TerminateEngines();

    // With `banner`, outside repeat mode, the page goes on below the deepest band of the one before. In repeat mode
    // each page takes other screens than the one before.
    KovaErrorCode StartPage(bool banner, bool repeat_mode);
    KovaErrorCode GetInkOrder(InkOrder& order) const;
    KovaErrorCode EndPage();
    // The image rows of the banner's earlier pages.
    int32_t BannerOffset() const { return m_BannerOffset; }

    // InputBand() plans the work; the band must last until HalftoneBand() has done it.
    KovaErrorCode InputBand(const Band& band);
    KovaErrorCode HalftoneBand();
    KovaErrorCode FlushRemainingLines();
    // The lines of the last HalftoneBand() or FlushRemainingLines().
    virtual const BandDescriptorList& GetOutputDescriptor() const { return m_Planes.Descriptor(); }

    // The queries of the printer maker's tools, which only the stacked processor answers.
    virtual KovaErrorCode GetColorConvertData(const void* /*input*/, void* /*output*/) const { return KOVA_OK; }
    virtual KovaErrorCode GetDoubleGammaOrg(int32_t* /*lut0*/, int32_t* /*lut255*/, int32_t* /*dblg0*/,
                                            int32_t* /*dblg255*/, int32_t /*count*/) const {
        return KOVA_OK;
    }

protected:
    // A variant's share of page start: before the lanes are set up, and once their pages have started.
    virtual KovaErrorCode PreparePage() { return KOVA_OK; }
    virtual KovaErrorCode CompletePageStart() = 0;
    virtual std::unique_ptr<ConversionLane> MakeLane() = 0;
    virtual size_t LayerCount() const { return 1; }
    // Called by the workers with each conversion's new lines.
    virtual KovaErrorCode InspectLines(size_t /*conversion*/, const LinePairBuffer& /*buffer*/, LineRun /*lines*/) {
        return KOVA_OK;
    }

    // The first worker's lane, or null before the first page.
    const ConversionLane* FirstLane(size_t conversion = 0) const;
    bool ConvertsOnly() const { return m_Context.description.SpoolType() == KOVA_SPOOL_INK_AMOUNT; }
    int32_t BandWorkerCount() const { return m_BandWorkerCount; }

    JobContext m_Context;
    HalftoneModule m_Module;
    DumpSet m_Dumps;
    InkList m_PrinterInks;
    InkList m_OutputInks;  // those that some out group prints

private:
    struct Worker {
        std::vector<std::unique_ptr<ConversionLane>> lanes;  // by conversion, like the buffers
        std::vector<LinePairBuffer> buffers;
    };

    // One worker's share of the band.
    struct Chunk {
        size_t worker = 0;
        RowRange rows;
        int32_t line_offset = 0;  // in the band's planes
        int32_t line_limit = 0;   // lines that it may write there
        LineRun produced;
    };

    struct HeldLines {
        size_t worker = 0;
        int32_t count = 0;
    };

    int32_t GetThreadCount() const;
    KovaErrorCode LoadInkSet();
    HtInitParam FillEngineInitRecord(std::span<const IMAGE_INFO> images);
    KovaErrorCode StartEngines(size_t worker_count);
    KovaErrorCode StartLanes(const HtInitParam& record);
    KovaErrorCode SizeLineBuffers();
    KovaErrorCode ReadPageSettings();
    template <typename Call>
    KovaErrorCode ForEachHandle(Call&& call) const;
    KovaErrorCode Rewind();

    const BandImage& ImageOf(size_t conversion) const;
    KovaErrorCode FindHeldLines(HeldLines& held) const;
    KovaErrorCode SizeOutputBuffers(int32_t lines);
    KovaErrorCode PointAtCccImages();
    HtDoParam ChunkRecord(const BandImage& image, RowRange rows) const;
    KovaErrorCode HalftoneDirectBand();
    KovaErrorCode RunChunks(KovaErrorCode (HalftoneProcessor::*worker)(Chunk&));
    KovaErrorCode ThreadWorker(Chunk& chunk);
    KovaErrorCode DirectThreadWorker(Chunk& chunk);
    KovaErrorCode RunPass(Chunk& chunk, ConversionLane::Pass pass, bool& made_lines);
    KovaErrorCode PublishChunks();

    ParameterWriter m_ParameterWriter;  // the handles may still write while they end
    std::array<char, MESSAGE_CAPACITY> m_MessageBuffer{};
    std::vector<Worker> m_Workers;
    OutGroupPlanes m_Planes;

    bool m_Banner = false;
    int32_t m_BannerOffset = 0;

    // The page
    int32_t m_ProcessLine = HT_PROCESS_LINES;
    int32_t m_PrinterResolutionY = 0;
    int32_t m_DirectBits = 0;  // per pixel of ready-made dots; 0 for a page that is halftoned
    int32_t m_DeepestBottom = 0;
    int32_t m_RowsTaken = 0;  // the engines cannot go back above this row
    size_t m_FirstWorker = 0;

    // The band
    const Band* m_Band = nullptr;
    int32_t m_LinesPerRow = 1;
    int32_t m_BandWorkerCount = 1;
    std::vector<Chunk> m_Chunks;
    // The lanes' records go on pointing here after the band has gone.
    std::vector<bandbmp_info2> m_CccRecords;
    std::array<const uint8_t*, KOVA_CCC_NUM_MAX> m_CccPixels{};
};

}  // namespace kova::render
