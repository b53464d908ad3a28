#include <algorithm>

#include "base/util/arithmetic.h"
#include "base/util/memory.h"
#include "render/job/halftone/direct_data_copier.h"
#include "render/job/halftone/halftone_processor.h"

namespace kova::render {
namespace {

// A lower band is not worth starting threads for.
constexpr int64_t MIN_LINES_FOR_THREADS = 16;

}  // namespace

KovaErrorCode HalftoneProcessor::InputBand(const Band& band) {
    m_Band = &band;
    m_Chunks.clear();
    const int32_t image_resolution = m_Context.description.Images().front().image_res_y;
    if (m_PrinterResolutionY < image_resolution) return KOVA_ERR_PARAM_OUTRANGE;
    const int32_t line_resolution = ConvertsOnly() ? image_resolution : m_PrinterResolutionY;
    m_LinesPerRow = line_resolution / image_resolution;
    for (const BandImage& image : band.images) {
        const int64_t end_of_pair = int64_t{m_BannerOffset} + image.area.rect.bottom + HT_PROCESS_LINES;
        if (!CheckedProduct({end_of_pair, m_LinesPerRow})) return KOVA_ERR_PARAM_OUTRANGE;
    }
    if (const KovaErrorCode code = PointAtCccImages()) return code;

    HeldLines held{m_FirstWorker};
    if (const KovaErrorCode code = FindHeldLines(held)) return code;
    m_FirstWorker = held.worker;

    const KOVA_RECT& clip = ImageOf(0).area.clip;
    const RowRange rows = {m_DirectBits ? 0 : std::clamp(m_RowsTaken - clip.top, 0, Height(clip)), Height(clip)};
    const auto line_of = [&](int32_t row) { return (row - rows.begin) * m_LinesPerRow + held.count; };
    // Always room for a held line, so that the planes need not grow when the first one comes.
    if (const KovaErrorCode code = SizeOutputBuffers(rows.Count() * m_LinesPerRow + HT_PROCESS_LINES)) return code;

    const int64_t band_lines = int64_t{Height(band.area.rect)} * line_resolution / image_resolution;
    m_BandWorkerCount = band_lines < MIN_LINES_FOR_THREADS ? 1 : static_cast<int32_t>(m_Workers.size());
    for (const RowRange range : SplitBandLines(rows, m_BandWorkerCount, m_ProcessLine, held.count)) {
        const int32_t offset = m_Chunks.empty() ? 0 : line_of(range.begin);
        m_Chunks.push_back({.worker = (m_FirstWorker + m_Chunks.size()) % m_Workers.size(),
                            .rows = range,
                            .line_offset = offset,
                            .line_limit = line_of(range.end) - offset});
    }
    m_RowsTaken = std::max(m_RowsTaken, clip.bottom);
    m_DeepestBottom = std::max(m_DeepestBottom, band.area.rect.bottom);
    return KOVA_OK;
}

const BandImage& HalftoneProcessor::ImageOf(size_t conversion) const {
    return m_Band->images[m_Context.description.Conversions()[conversion].image_index];
}

// Leaves `held` as it is when no worker holds any.
KovaErrorCode HalftoneProcessor::FindHeldLines(HeldLines& held) const {
    for (size_t worker = 0; worker < m_Workers.size(); ++worker) {
        int32_t count = 0;
        HtHandle engine = m_Workers[worker].lanes.front()->InputEngine();
        if (const KovaErrorCode code = m_Module.GetUnprocessedLineNum(engine, &count)) {
            return code | KOVA_ORIGIN_HALFTONE;
        }
        if (count > 0) {
            held = {worker, std::min(count, HT_PROCESS_LINES)};
            break;
        }
    }
    return KOVA_OK;
}

KovaErrorCode HalftoneProcessor::SizeOutputBuffers(int32_t lines) {
    return WithOrigin(m_Context.Allocate("new fail(nozzle split ht buf)\n", [&] { m_Planes.StartBand(lines); }),
                      KOVA_ORIGIN_HALFTONE);
}

KovaErrorCode HalftoneProcessor::PointAtCccImages() {
    m_CccRecords.clear();
    m_CccRecords.reserve(m_CccPixels.size());
    for (const CCC& ccc : m_Context.description.Cccs()) {
        const BandImage& image = m_Band->images[ccc.image_index];
        const uint8_t*& pixels = m_CccPixels[m_CccRecords.size()];
        pixels = image.channels.front();
        if (!pixels) return KOVA_ERR_PARAM;
        m_CccRecords.push_back({&pixels, image.line_stride, 0});
    }
    return KOVA_OK;
}

HtDoParam HalftoneProcessor::ChunkRecord(const BandImage& image, RowRange rows) const {
    const auto& [rect, clip] = image.area;
    const int32_t first_row = clip.top + rows.begin;
    const int32_t top = m_BannerOffset + first_row;
    HtDoParam record{
        .inputChNum = image.channel_count,
        .bpl = image.line_stride,
        .h_data_size = Width(rect),
        .width = Width(rect),
        .height = rows.Count(),
        .xOffset = rect.left,
        .yOffset = top,
        .yExpand = m_LinesPerRow,
        .clipRect = {clip.left, top, clip.right, top + rows.Count()},
        .cccNum = static_cast<int32_t>(m_CccRecords.size()),
        .ccc_yOffset = m_BannerOffset + rect.top,
        .ccc_data = m_CccRecords.data(),
    };
    for (int32_t channel = 0; channel < image.channel_count; ++channel) {
        record.inputData[channel] = image.Row(channel, first_row);
    }
    return record;
}

KovaErrorCode HalftoneProcessor::HalftoneBand() {
    if (m_DirectBits) return HalftoneDirectBand();
    return m_Context.Reported(RunChunks(&HalftoneProcessor::ThreadWorker), "Halftone process error\n");
}

KovaErrorCode HalftoneProcessor::HalftoneDirectBand() {
    return m_Context.Reported(RunChunks(&HalftoneProcessor::DirectThreadWorker),
                              "Halftone Direct data process error\n");
}

KovaErrorCode HalftoneProcessor::RunChunks(KovaErrorCode (HalftoneProcessor::*worker)(Chunk&)) {
    const auto run = [this, worker](size_t chunk) { return (this->*worker)(m_Chunks[chunk]); };
    if (const KovaErrorCode code = m_Context.workers.Run(m_Chunks.size(), m_Chunks.size(), std::cref(run))) return code;
    return PublishChunks();
}

KovaErrorCode HalftoneProcessor::ThreadWorker(Chunk& chunk) {
    const auto& lanes = m_Workers[chunk.worker].lanes;
    for (size_t conversion = 0; conversion < lanes.size(); ++conversion) {
        lanes[conversion]->SetChunk(ChunkRecord(ImageOf(conversion), chunk.rows));
    }
    for (bool made_lines = true; made_lines;) {
        if (const KovaErrorCode code = RunPass(chunk, ConversionLane::Pass::Rows, made_lines)) return code;
    }
    return KOVA_OK;
}

// Every conversion runs, also in a pass without lines, in which it takes the row that is to be held. The first one
// says where the lines are.
KovaErrorCode HalftoneProcessor::RunPass(Chunk& chunk, ConversionLane::Pass pass, bool& made_lines) {
    Worker& worker = m_Workers[chunk.worker];
    LineRun lead;
    for (size_t conversion = 0; conversion < worker.lanes.size(); ++conversion) {
        LinePairBuffer& buffer = worker.buffers[conversion];
        LineRun lines;
        buffer.Clear();
        if (const KovaErrorCode code = worker.lanes[conversion]->Run(pass, buffer, lines)) {
            return code | KOVA_ORIGIN_HALFTONE;
        }
        if (const KovaErrorCode code = InspectLines(conversion, buffer, lines)) return code;
        if (conversion == 0) lead = lines;
    }

    made_lines = lead.count > 0;
    if (!made_lines) return KOVA_OK;
    if (lead.count > std::min(HT_PROCESS_LINES, chunk.line_limit - chunk.produced.count)) return KOVA_ERR_INTERNAL;
    m_Planes.Compose(worker.buffers, chunk.line_offset + chunk.produced.count, lead.count);
    if (chunk.produced.count == 0) chunk.produced.first_line = lead.first_line;
    chunk.produced.count += lead.count;
    return KOVA_OK;
}

// Ready-made dots go into the first layer, and leave the others blank.
KovaErrorCode HalftoneProcessor::DirectThreadWorker(Chunk& chunk) {
    const HSCtrl& page = m_Context.description;
    std::vector<LinePairBuffer>& buffers = m_Workers[chunk.worker].buffers;
    for (int32_t row = chunk.rows.begin; row < chunk.rows.end; ++row) {
        for (size_t index = 0; index < buffers.size(); ++index) {
            const CONV_INFO& conversion = page.Conversions()[index];
            const BandImage& image = ImageOf(index);
            const DirectDataCopier copier(image.area, m_DirectBits);
            if (row == chunk.rows.begin) buffers[index].Clear();
            for (int32_t ink = 0; ink < conversion.out_ink_num; ++ink) {
                const int channel =
                    FindIdIndex(ChannelsOf(page.Images()[conversion.image_index]), InksOf(conversion)[ink]);
                const uint8_t* source = channel < 0 ? nullptr : image.Row(channel, image.area.clip.top + row);
                if (source) copier.CopyRow(source, buffers[index].Lines(0, ink));
            }
        }
        m_Planes.Compose(buffers, chunk.line_offset + row - chunk.rows.begin, 1);
    }
    chunk.produced = {m_BannerOffset + ImageOf(0).area.clip.top + chunk.rows.begin, chunk.rows.Count()};
    return KOVA_OK;
}

KovaErrorCode HalftoneProcessor::PublishChunks() {
    LineRun lines;
    for (const Chunk& chunk : m_Chunks) {
        if (chunk.produced.count == 0) continue;
        // Between two chunks that do not meet, the planes would hold lines of an earlier band.
        if (chunk.line_offset != lines.count) return KOVA_ERR_INTERNAL;
        if (lines.count == 0) lines.first_line = chunk.produced.first_line;
        lines.count += chunk.produced.count;
    }
    m_Planes.Publish(lines);
    return KOVA_OK;
}

KovaErrorCode HalftoneProcessor::FlushRemainingLines() {
    m_Planes.Publish({});
    HeldLines held;
    if (const KovaErrorCode code = FindHeldLines(held)) return code;
    if (held.count == 0) return KOVA_OK;

    if (const KovaErrorCode code = SizeOutputBuffers(held.count)) return code;
    m_Chunks.assign({{.worker = held.worker, .line_limit = held.count}});
    bool made_lines = false;
    if (const KovaErrorCode code = RunPass(m_Chunks.front(), ConversionLane::Pass::HeldLine, made_lines)) return code;
    return PublishChunks();
}

}  // namespace kova::render
