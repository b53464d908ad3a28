#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "include/kova/microweave.h"
#include "render/output/band_descriptor.h"
#include "render/output/job_context.h"
#include "render/output/microweave/microweave_module.h"
#include "render/output/spool/spool_output.h"

namespace kova::render {

// Runs one KOVA_MW job for each layer and joins their commands. The head prints a raster unit, a fixed number of
// lines, at one paper position: each complete unit is written as the bytes of every layer in turn and one feed.
class LayerWeaver {
public:
    LayerWeaver(const JobContext& context, SpoolOutput& spool) : m_Context(context), m_Spool(spool) {}
    ~LayerWeaver();
    LayerWeaver(const LayerWeaver&) = delete;
    LayerWeaver& operator=(const LayerWeaver&) = delete;

    KovaErrorCode LoadModule();

    // A page that was not ended goes on, unless its parameters have changed. `inks` must last as long as the page.
    KovaErrorCode StartPage(int32_t layer_count, const InkOrder& inks, bool repeat_mode);
    // A band that memory stops loses the job: its rows are gone from the halftone processor, and KOVA_MW may have
    // taken them.
    KovaErrorCode MicroweaveBand(const BandDescriptorList& band);
    // Between two printer lines. A gap inside one raster unit sends nothing.
    KovaErrorCode Feed(int64_t from_line, int64_t to_line);

    // Both send the unfinished unit, with no feed behind it.
    KovaErrorCode EndPage();
    KovaErrorCode EndJob();

    bool HasJob() const { return m_RasterUnit > 0; }

private:
    // What KOVA_MW made of one raster unit's worth of a band's lines.
    struct Piece {
        KovaErrorCode result = KOVA_OK;
        size_t begin = 0;  // in Layer::bytes
        size_t end = 0;
    };

    struct Layer {
        LayerWeaver* owner = nullptr;
        MwHandle handle = nullptr;
        std::vector<uint8_t> bytes;
        std::vector<Piece> pieces;
        bool lost_bytes = false;  // refused to KOVA_MW for want of memory, which leaves its job broken
    };

    static int32_t KOVA_CALL MicroweaveLayerCallback(void* layer, const uint8_t* bytes, int32_t length);
    KovaErrorCode MicroweaveSpoolCallback(std::span<const uint8_t> bytes);
    // Once the job has lost bytes or state, every call of it fails.
    KovaErrorCode RefuseLostJob() const;

    std::span<Layer> PageLayers() { return std::span(m_Layers).first(m_LayerCount); }
    // Calls every layer, whether or not some fail; the result is the last failure.
    template <typename Call>
    KovaErrorCode CallEachLayer(Call&& call);
    KovaErrorCode FlushLayers();

    KovaErrorCode WeaveBand(const BandDescriptorList& band);
    // Before KOVA_MW takes a line, so that collecting needs memory only for the copies of its bytes.
    KovaErrorCode PrepareLayers(size_t piece_count);
    void CollectLayer(Layer& layer, const GroupPlanes& planes, const BandDescriptorList& band) const;
    KovaErrorCode WriteUnit(size_t piece, bool completes_unit);

    JobContext m_Context;
    SpoolOutput& m_Spool;
    MicroweaveModule m_Module;
    std::array<Layer, MAX_LAYERS> m_Layers;
    std::array<char, MESSAGE_CAPACITY> m_MessageBuffer{};
    std::vector<uint8_t> m_Unit;

    size_t m_LayerCount = 0;
    size_t m_ThreadCount = 1;
    int32_t m_RasterUnit = 0;  // 0 outside a job
    bool m_PageOpen = false;
    bool m_Collecting = false;  // while a band's layers run; otherwise their bytes go straight to the spool
};

}  // namespace kova::render
