/*
 * Drives one microweave job per layer and merges what the jobs produce into a single command
 * stream for the spool. StartPage opens or continues the jobs and learns the raster unit,
 * MicroweaveBand gives them lines, and EndPage and EndJob close them. The library hands its bytes
 * back through MicroweaveLayerCallback: during a band the layers may run on several threads and
 * each gathers bytes in its own Layer, while outside a band the bytes go straight to the spool. If
 * memory runs out in a band the job is marked lost in the spool, and the handles then stay open
 * until the destructor.
 */
#include "render/output/microweave/layer_weaver.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/util/byte_order.h"
#include "render/params/container_kind.h"

namespace kova::render {
namespace {

constexpr std::array<uint8_t, 2> RASTER_COMMAND = {0x1B, 'i'};
// The 4 and the 0 are the length of the parameter, low byte first. A feed of 256 lines becomes 1B
// 28 76 04 00 00 01 00 00.
constexpr std::array<uint8_t, 5> FEED_COMMAND = {0x1B, '(', 'v', sizeof(int32_t), 0};
using FeedBytes = std::array<uint8_t, FEED_COMMAND.size() + sizeof(int32_t)>;

// The flag of MWIF_Terminate.
constexpr int32_t DROP_PENDING = 0;
constexpr int32_t SEND_PENDING = 1;

constexpr const char* JOB_LOST = "The job cannot go on after a failed allocation: delete the instance\n";

FeedBytes FeedCommand(int32_t lines) {
    FeedBytes command{};
    StoreLittle(std::ranges::copy(FEED_COMMAND, command.data()).out, lines);
    return command;
}

}  // namespace

LayerWeaver::~LayerWeaver() {
    // Covers the whole array and not just PageLayers(), since an earlier page may have used more
    // layers. This body runs before m_Module is destroyed, while Terminate can still be called.
    for (const Layer& layer : m_Layers) {
        if (layer.handle) m_Module.Terminate(layer.handle, DROP_PENDING);
    }
}

KovaErrorCode LayerWeaver::LoadModule() {
    if (const KovaErrorCode code = m_Module.Load(m_Context, PARAM_MICROWEAVE_LIBRARY_PATH, "Microweave")) {
        return code | KOVA_ORIGIN_OUTPUT;
    }
    const char* path = m_Context.params.Text(PARAM_MICROWEAVE_RESOURCE_PATH);
    const KovaErrorCode code = path ? CheckKind(path, "MWR") : KOVA_OK;
    // Only a path that is set can fail the check, so `path` is not null here. With none set,
    // loading succeeds.
    if (code) m_Context.logger.ReportFormat("Microweave resource file or path wrong [%s]\n", path);
    return WithOrigin(code, KOVA_ORIGIN_OUTPUT);
}

KovaErrorCode LayerWeaver::StartPage(int32_t layer_count, const InkOrder& inks, bool repeat_mode) {
    if (const KovaErrorCode code = RefuseLostJob()) return code;
    // A job that restarts with new parameters first sends what its open page has pending.
    if (const KovaErrorCode code = m_Spool.SetTag(KOVA_TAG_BAND)) return code;
    m_LayerCount = static_cast<size_t>(layer_count);
    m_ThreadCount = static_cast<size_t>(std::max(m_Context.params.Int(PARAM_THREAD_COUNT).value_or(1), 1));

    const HSCtrl& page = m_Context.description;
    // One record serves the layers in turn. The library writes the raster unit into it, which is
    // read back after the loop.
    MwInitParam record{
        .m_getValueParam = &m_Context.params.Table(),
        .m_getValueFunc = ParamTableGetValue,
        .inkNum = static_cast<int32_t>(inks.codes.size()),
        .hr_inkCode = inks.codes.data(),
        .ht_inkCode = inks.engine_codes.data(),
        .rasterOut = MicroweaveLayerCallback,
        .m_repeatModeFlg = repeat_mode,
        .ht_image_info_num = static_cast<int32_t>(page.Images().size()),
        .ht_conv_info_num = static_cast<int32_t>(page.Conversions().size()),
        .p_base_info = &page.BaseInfo(),
        .p_image_info = page.Images().data(),
        .p_conv_info = page.Conversions().data(),
        .rasterUnit = m_RasterUnit,
        .msgBuf = m_MessageBuffer.data(),
        .msgBufSize = static_cast<int32_t>(m_MessageBuffer.size()),
        .log = m_Context.logger.GetLogCore(),
    };
    for (Layer& layer : PageLayers()) {
        layer.owner = this;
        // The callback gets this pointer back, so a Layer must not move while its handle lives.
        // The fixed array and the deleted copy operations see to that.
        record.rasterOutParam = &layer;
        ++record.headNo;
        if (const KovaErrorCode code = m_Module.Initialize(&layer.handle, &record)) {
            m_Context.logger.Report("Microweave Initialize fail\n");
            return m_Context.Fail(code, m_MessageBuffer.data());
        }
    }
    if (record.rasterUnit < 1) return KOVA_ERR_INTERNAL;
    m_RasterUnit = record.rasterUnit;
    m_PageOpen = true;
    return KOVA_OK;
}

// Each layer takes the whole band at once, so that the threads meet once a band and not once a unit.
KovaErrorCode LayerWeaver::MicroweaveBand(const BandDescriptorList& band) {
    if (const KovaErrorCode code = RefuseLostJob()) return code;
    const KovaErrorCode result = CatchErrors([&] { return WeaveBand(band); });
    // The halftone processor has taken the band's rows for good, so a band that memory stopped cannot be made again.
    if ((result & KOVA_CATEGORY_MASK) != KOVA_ERR_MEMORY) return result;
    m_Spool.LoseJob();
    return RefuseLostJob();
}

KovaErrorCode LayerWeaver::WeaveBand(const BandDescriptorList& band) {
    if (!band.HasLines()) return KOVA_OK;
    if (!HasJob() || band.layers.size() < m_LayerCount) return KOVA_ERR_INTERNAL;
    if (const KovaErrorCode code = m_Spool.SetTag(KOVA_TAG_BAND)) return code;

    constexpr const char* FAILURE = "Microweave Execute fail\n";
    // Rounds up: 10 lines in units of 4 make 3 pieces. The sum is 64-bit so that it cannot
    // overflow.
    const auto piece_count = static_cast<size_t>((int64_t{band.line_count} + m_RasterUnit - 1) / m_RasterUnit);
    if (const KovaErrorCode code = PrepareLayers(piece_count)) return m_Context.Fail(code, FAILURE);
    const std::function collect = [&](size_t layer) {
        CollectLayer(m_Layers[layer], band.layers[layer].groups.front(), band);
        return KOVA_OK;
    };
    // Changed only before and after the run, so the worker threads do no more than read it.
    m_Collecting = true;
    KovaErrorCode result = m_Context.workers.Run(m_LayerCount, m_ThreadCount, collect);
    m_Collecting = false;
    // Overrides whatever the run returned: refused bytes must count as a memory error, because
    // that is what makes MicroweaveBand give up the job.
    if (std::ranges::any_of(PageLayers(), &Layer::lost_bytes)) result = KOVA_ERR_MEMORY;
    if (result) return m_Context.Fail(result, FAILURE);

    // Pieces are cut from the band's first line, so each but a short last one crosses the end of a unit.
    const int64_t lines_before = band.first_line % m_RasterUnit;
    const auto complete_units = static_cast<size_t>((lines_before + band.line_count) / m_RasterUnit);
    for (size_t piece = 0; piece < m_Layers.front().pieces.size(); ++piece) {
        // A failed piece does not stop the loop, as the layers have already taken the lines of the
        // later ones.
        if (const KovaErrorCode code = WriteUnit(piece, piece < complete_units)) result = m_Context.Fail(code, FAILURE);
    }
    return result;
}

KovaErrorCode LayerWeaver::PrepareLayers(size_t piece_count) {
    return CatchErrors([&] {
        for (Layer& layer : PageLayers()) {
            layer.bytes.clear();
            layer.pieces.clear();
            layer.lost_bytes = false;
            // CollectLayer adds this many pieces, so its push_back has no need to allocate.
            layer.pieces.reserve(piece_count);
        }
        return KOVA_OK;
    });
}

// Runs on a worker thread and writes to no Layer but its own, so the layers need no lock between
// them.
void LayerWeaver::CollectLayer(Layer& layer, const GroupPlanes& planes, const BandDescriptorList& band) const {
    for (int32_t line = 0; line < band.line_count;) {
        const MwDoParam lines{
            .inkNum = planes.ink_count,
            .inkOffset = planes.ink_offset,
            .data = planes.data + static_cast<ptrdiff_t>(line) * planes.line_bytes,
            .size = planes.line_bytes * planes.ink_count,
            .htLineNum = std::min(m_RasterUnit, band.line_count - line),
            .vPosition = band.first_line + line,
        };
        // The callback appends to layer.bytes while DoMicroWeave runs, so the sizes before and
        // after it mark what this piece produced.
        const size_t begin = layer.bytes.size();
        const KovaErrorCode result = m_Module.DoMicroWeave(layer.handle, &lines);
        // The result is stored and not acted on, so that the layer still takes the band's
        // remaining lines. WriteUnit returns it later.
        layer.pieces.push_back({result, begin, layer.bytes.size()});
        line += lines.htLineNum;
    }
}

KovaErrorCode LayerWeaver::WriteUnit(size_t piece, bool completes_unit) {
    m_Unit.clear();
    for (const Layer& layer : PageLayers()) {
        const auto& [result, begin, end] = layer.pieces[piece];
        // Leaves before anything is written, so a unit that lacks one layer's bytes does not reach
        // the spool.
        if (result) return result;
        m_Unit.insert(m_Unit.end(), layer.bytes.data() + begin, layer.bytes.data() + end);
    }
    if (!completes_unit) return KOVA_OK;
    const FeedBytes feed = FeedCommand(m_RasterUnit);
    m_Unit.insert(m_Unit.end(), feed.begin(), feed.end());
    return MicroweaveSpoolCallback(m_Unit);
}

KovaErrorCode LayerWeaver::Feed(int64_t from_line, int64_t to_line) {
    if (const KovaErrorCode code = RefuseLostJob()) return code;
    // Counts the unit boundaries between the two lines: with units of 4, going from 6 to 17 gives
    // (4 - 1) * 4 = 12 lines. The caller must make sure that a job is open, as the unit is 0
    // otherwise.
    const int64_t lines = (to_line / m_RasterUnit - from_line / m_RasterUnit) * m_RasterUnit;
    if (lines <= 0) return KOVA_OK;
    if (lines > std::numeric_limits<int32_t>::max()) return KOVA_ERR_PARAM_OUTRANGE;
    // What the layers still hold belongs before the gap, so it must go out before the paper moves.
    if (const KovaErrorCode code = FlushLayers()) return code;
    return MicroweaveSpoolCallback(FeedCommand(static_cast<int32_t>(lines)));
}

template <typename Call>
KovaErrorCode LayerWeaver::CallEachLayer(Call&& call) {
    if (const KovaErrorCode code = m_Spool.SetTag(KOVA_TAG_BAND)) return code;
    KovaErrorCode result = KOVA_OK;
    for (const Layer& layer : PageLayers()) {
        if (const KovaErrorCode code = call(layer.handle)) result = code | KOVA_ORIGIN_OUTPUT;
    }
    return result;
}

KovaErrorCode LayerWeaver::FlushLayers() {
    return CallEachLayer(m_Module.Flush);
}

KovaErrorCode LayerWeaver::EndPage() {
    if (const KovaErrorCode code = RefuseLostJob()) return code;
    if (!m_PageOpen) return KOVA_OK;
    // If CallEachLayer fails to set the tag, no layer has been called and the page stays open, so
    // EndPage can be tried again.
    return CallEachLayer([this](MwHandle handle) {
        // Whatever the result, KOVA_MW's page is over, and would refuse a second end.
        m_PageOpen = false;
        const MwDoParam page_end{.htLineNum = 1, .bPageEnd = 1};
        return m_Module.DoMicroWeave(handle, &page_end);
    });
}

KovaErrorCode LayerWeaver::EndJob() {
    if (const KovaErrorCode code = RefuseLostJob()) return code;
    if (const KovaErrorCode code = m_Spool.SetTag(KOVA_TAG_BAND)) return code;
    for (Layer& layer : m_Layers) {
        if (!layer.handle) continue;
        // The handle is cleared before the result is known, so neither another EndJob nor the
        // destructor can terminate it twice.
        if (const KovaErrorCode code = m_Module.Terminate(std::exchange(layer.handle, nullptr), SEND_PENDING)) {
            return m_Context.Fail(code, "Microweave Terminate fail\n");
        }
    }
    // From here HasJob() is false. A failure above leaves it true and the remaining handles open,
    // for another EndJob or the destructor.
    m_RasterUnit = 0;
    m_PageOpen = false;
    return KOVA_OK;
}

int32_t LayerWeaver::MicroweaveLayerCallback(void* layer, const uint8_t* bytes, int32_t length) {
    if (!layer || length < 0) return 0;
    Layer& self = *static_cast<Layer*>(layer);
    const bool collecting = self.owner->m_Collecting;
    // An exception must not unwind through the library, so it becomes a code here. The library
    // sees 1 if the bytes were taken and 0 if not.
    const KovaErrorCode code = CatchErrors([&] {
        if (!collecting) return self.owner->MicroweaveSpoolCallback({bytes, bytes + length});
        self.bytes.insert(self.bytes.end(), bytes, bytes + length);
        return KOVA_OK;
    });
    if (collecting && code == KOVA_ERR_MEMORY) self.lost_bytes = true;
    return code == KOVA_OK;
}

KovaErrorCode LayerWeaver::MicroweaveSpoolCallback(std::span<const uint8_t> bytes) {
    // A write of fewer than two bytes cannot match, nor can a feed command, whose second byte is
    // '('.
    const auto start = bytes.first(std::min(bytes.size(), RASTER_COMMAND.size()));
    if (std::ranges::equal(start, RASTER_COMMAND)) m_Context.params.SetInt(PARAM_WRITE_BEGAN_WITH_ESC_I, 1);
    return m_Spool.Write(bytes);
}

KovaErrorCode LayerWeaver::RefuseLostJob() const {
    return m_Spool.JobLost() ? m_Context.Fail(KOVA_ERR_MEMORY, JOB_LOST) : KOVA_OK;
}

}  // namespace kova::render
