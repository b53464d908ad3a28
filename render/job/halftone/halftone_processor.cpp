// Jobs and pages; halftone_processor_band.cpp has the bands.
#include "render/job/halftone/halftone_processor.h"

#include <algorithm>
#include <utility>

#include "base/platform/thread.h"
#include "base/util/arithmetic.h"
#include "base/util/memory.h"
#include "render/job/band/depth_reducer.h"
#include "render/job/halftone/plane_values.h"
#include "render/params/container_kind.h"

namespace kova::render {

KovaErrorCode HalftoneProcessor::LoadModule() {
    if (const KovaErrorCode code = m_Module.Load(m_Context, PARAM_HALFTONE_LIBRARY_PATH, "Halftone")) {
        return code | KOVA_ORIGIN_HALFTONE;
    }
    const KovaErrorCode code = m_Context.RunChecks([this](const Checker& check) {
        const char* path = m_Context.params.Text(PARAM_HALFTONE_RESOURCE_PATH);
        check.Require(path, KOVA_ERR_FILE_OPEN, "Halftone resource path = KV_NULL\n");
        const KovaErrorCode kind = CheckKind(path, "JAR");
        check.Require(kind == KOVA_OK, kind, "Halftone resource file or path wrong [%s]\n", path);
    });
    return WithOrigin(code, KOVA_ORIGIN_HALFTONE);
}

void HalftoneProcessor::StartJob() {
    m_Dumps.StartJob();
    m_BannerOffset = 0;
}

void HalftoneProcessor::TerminateEngines() {
    m_Workers.clear();
    m_BannerOffset = 0;
}

KovaErrorCode HalftoneProcessor::StartPage(bool banner, bool repeat_mode) {
    const int32_t thread_count = GetThreadCount();
    if (thread_count < 1) return m_Context.Fail(KOVA_ERR_PARAM, " Thread num <= 0\n");
    if (const KovaErrorCode code = PreparePage()) return code;
    if (const KovaErrorCode code = LoadInkSet()) return code;
    if (const KovaErrorCode code = StartEngines(thread_count)) return code;
    if (const KovaErrorCode code = ReadPageSettings()) return code;
    if (const KovaErrorCode code = SizeLineBuffers()) return code;

    m_Banner = banner && !repeat_mode;
    if (const KovaErrorCode code = m_Banner && m_BannerOffset > 0 ? KOVA_OK : Rewind()) return code;
    if (!repeat_mode) m_Context.params.SetInt(PARAM_PLANE_COUNTER, 0);
    m_DeepestBottom = 0;
    m_RowsTaken = 0;
    m_FirstWorker = 0;
    return CompletePageStart();
}

int32_t HalftoneProcessor::GetThreadCount() const {
    return std::min<int32_t>(m_Context.params.Int(PARAM_THREAD_COUNT).value_or(1), platform::MAX_THREADS);
}

KovaErrorCode HalftoneProcessor::LoadInkSet() {
    m_PrinterInks = {};
    if (m_Context.params.GetInkSet(KVIDS32_PRT_INKSET_ALL, m_PrinterInks)) {
        return m_Context.Fail(KOVA_ERR_INTERNAL, "PrintModeIndex resource file(KVIDS32_PRT_INKSET_ALL) is wrong. \n");
    }
    const HSCtrl& page = m_Context.description;
    m_OutputInks = {};
    for (size_t group = 0; group < page.OutGroups().size(); ++group) {
        for (const int32_t ink : page.Inks().all) {
            if (page.GroupPrintsInk(group, ink) && !m_OutputInks.Contains(ink)) m_OutputInks.Append(ink);
        }
    }
    return KOVA_OK;
}

HtInitParam HalftoneProcessor::FillEngineInitRecord(std::span<const IMAGE_INFO> images) {
    const HSCtrl& page = m_Context.description;
    return {
        .m_getValueParam = &m_Context.params.Table(),
        .m_getValueFunc = ParamTableGetValue,
        .reserved2 = {-1, -1, -1, -1},
        .ht_image_info_num = static_cast<int32_t>(images.size()),
        .ht_conv_info_num = static_cast<int32_t>(page.Conversions().size()),
        .p_base_info = &page.BaseInfo(),
        .p_image_info = images.data(),
        .p_conv_info = page.Conversions().data(),
        .color_conv_ch_info_num = page.BaseInfo().color_conv_ch_info_num,
        .p_color_conv_ch_info = page.BaseInfo().p_color_conv_ch_info,
        .msgBuf = m_MessageBuffer.data(),
        .log = m_Context.logger.GetLogCore(),
        .ht_mode = ConvertsOnly() ? HT_MODE_CONVERT_ONLY : HT_MODE_HALFTONE,
        .m_setValueParam = &m_ParameterWriter,
        .m_setValueFunc = ParameterWriter::SetValue,
    };
}

KovaErrorCode HalftoneProcessor::StartEngines(size_t worker_count) {
    const HSCtrl& page = m_Context.description;
    const auto plane_values = AssignPlaneValues(m_Context.params, page.OutGroups());
    if (!plane_values) return KOVA_ERR_PARAM_OUTRANGE;

    std::vector<IMAGE_INFO> images;
    for (const IMAGE_INFO& image : page.Images()) images.push_back(AfterReduction(image));
    HtInitParam record = FillEngineInitRecord(images);

    const size_t conversion_count = page.Conversions().size();
    m_Workers.resize(worker_count);
    for (Worker& worker : m_Workers) {
        while (worker.lanes.size() < conversion_count) worker.lanes.push_back(MakeLane());
        worker.lanes.resize(conversion_count);
    }
    for (size_t conversion = 0; conversion < conversion_count; ++conversion) {
        record.ht_conv_index = static_cast<int32_t>(conversion);
        record.ht_input_img_is_white = page.UsesTintedWhite(conversion);
        record.cmm_subtype_proper = (*plane_values)[conversion];
        if (const KovaErrorCode code = StartLanes(record)) return code;
    }
    return KOVA_OK;
}

// New engines take longer to build their tables than to halftone a band, so the workers' lanes start side by side;
// but one after the other while logs are kept, since each handle then looks for the next free file name.
KovaErrorCode HalftoneProcessor::StartLanes(const HtInitParam& record) {
    const size_t thread_count = *record.log->GetLogPrefix() == '\0' ? m_Workers.size() : 1;
    return m_Context.workers.Run(m_Workers.size(), thread_count, [&](size_t worker) {
        ConversionLane& lane = *m_Workers[worker].lanes[record.ht_conv_index];
        if (const KovaErrorCode code = lane.Initialize(record)) return code;
        return lane.StartPage();
    });
}

KovaErrorCode HalftoneProcessor::ReadPageSettings() {
    if (const KovaErrorCode code = m_Module.GetProcessLine(FirstLane()->OutputEngine(), &m_ProcessLine)) return code;
    const auto bits = m_Context.params.Int(IDS32_H_PRT_BIT_P_COLOR);
    if (!bits || m_ProcessLine < 1) return KOVA_ERR_INTERNAL;
    m_PrinterResolutionY = m_Context.params.Int(KVIDS32_PRT_RES_y).value_or(0);

    const bool direct = m_Context.description.IsHalftoneDirect();
    if (direct && *bits != 1 && *bits != 2) return KOVA_ERR_PARAM_OUTRANGE;
    m_DirectBits = direct ? *bits : 0;
    return KOVA_OK;
}

// All images of a page have one width, and so all conversions have one line size.
KovaErrorCode HalftoneProcessor::SizeLineBuffers() {
    const auto get_size = ConvertsOnly() ? m_Module.GetInkBufferSize : m_Module.GetOutputBufferSize;
    int32_t pair_size = 0;
    if (const KovaErrorCode code = get_size(FirstLane()->OutputEngine(), &pair_size, HT_PROCESS_LINES, 1)) {
        return m_Context.Fail(code, "fail GetBufferSize()\n");
    }
    if (pair_size < HT_PROCESS_LINES) return KOVA_ERR_INTERNAL;
    if (!CheckedProduct({pair_size, KOVA_INK_NUM_MAX, static_cast<int64_t>(LayerCount())})) return KOVA_ERR_MEMORY;
    const int32_t line_bytes = pair_size / HT_PROCESS_LINES;

    const HSCtrl& page = m_Context.description;
    m_Planes.StartPage(page.OutGroups(), page.Conversions(), m_OutputInks, LayerCount(), line_bytes);
    return m_Context.Allocate("new fail(Alloc Halftone Buffer)\n", [&] {
        for (Worker& worker : m_Workers) {
            worker.buffers.clear();
            for (const CONV_INFO& conversion : page.Conversions()) {
                worker.buffers.emplace_back(LayerCount(), conversion.out_ink_num, line_bytes);
            }
        }
    });
}

KovaErrorCode HalftoneProcessor::GetInkOrder(InkOrder& order) const {
    if (m_OutputInks.Count() == 0 || !FirstLane()) return KOVA_ERR_INTERNAL;
    int32_t count = 0;
    const uint8_t* engine_codes = nullptr;
    if (const KovaErrorCode code = m_Module.GetInkOrder(FirstLane()->OutputEngine(), &count, &engine_codes)) {
        return m_Context.Fail(code, "Can't get ink order\n");
    }
    order = {.codes = {m_OutputInks.begin(), m_OutputInks.end()}};
    for (const int32_t ink : m_OutputInks) {
        const int position = FindIdIndex(m_PrinterInks, ink);
        order.engine_codes.push_back(position >= 0 && position < count ? engine_codes[position] : 0);
    }
    return KOVA_OK;
}

template <typename Call>
KovaErrorCode HalftoneProcessor::ForEachHandle(Call&& call) const {
    for (const Worker& worker : m_Workers) {
        for (const auto& lane : worker.lanes) {
            for (HtHandle handle : lane->Handles()) {
                if (const KovaErrorCode code = handle ? call(handle) : KOVA_OK) return code | KOVA_ORIGIN_HALFTONE;
            }
        }
    }
    return KOVA_OK;
}

KovaErrorCode HalftoneProcessor::Rewind() {
    m_BannerOffset = 0;
    return ForEachHandle([this](HtHandle handle) { return m_Module.SetVPosition(handle, 0); });
}

KovaErrorCode HalftoneProcessor::EndPage() {
    m_BannerOffset += std::exchange(m_DeepestBottom, 0);
    if (const KovaErrorCode code = m_Banner ? KOVA_OK : Rewind()) return code;
    return ForEachHandle(m_Module.EndPage);
}

const ConversionLane* HalftoneProcessor::FirstLane(size_t conversion) const {
    if (m_Workers.empty() || conversion >= m_Workers.front().lanes.size()) return nullptr;
    return m_Workers.front().lanes[conversion].get();
}

}  // namespace kova::render
