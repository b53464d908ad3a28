#pragma once

#include <cstdint>
#include <span>

#include "render/output/dump_set.h"
#include "render/output/microweave/layer_weaver.h"
#include "render/output/printer_output.h"

namespace kova::render {

// The output of layered printing: halftoned lines become raster commands through KOVA_MW, or go to the host's raster
// callback as they are.
class MicroweaveOutput : public PrinterOutput {
public:
    MicroweaveOutput(const JobContext& context, const HostCallback& host)
        : PrinterOutput(context, host), m_Weaver(context, Spool()), m_Dumps(context) {}

    KovaErrorCode Init() override;
    KovaErrorCode StartJob() override;
    KovaErrorCode BandOut(const BandDescriptorList& band) override;
    KovaErrorCode FeedPaper(int64_t from_line, int64_t to_line) override;

    // Puts out the printer lines from `top` to `bottom` of a single layer that was halftoned elsewhere.
    KovaErrorCode BuildBandList(int32_t top, int32_t bottom, std::span<const GroupPlanes> groups);

private:
    KovaErrorCode OpenPage() override;
    KovaErrorCode ClosePage(int32_t page_kind) override;
    KovaErrorCode FinishJob() override { return m_Weaver.EndJob(); }

    KovaErrorCode OpenDumps(int32_t layer_count);
    KovaErrorCode RasterCallbackOut(const BandDescriptorList& band);
    KovaErrorCode SendGroupPlanes(const OUTGROUP& group, const GroupPlanes& planes, RasterPlanes raster);

    LayerWeaver m_Weaver;
    DumpSet m_Dumps;
};

}  // namespace kova::render
