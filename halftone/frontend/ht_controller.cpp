#include "halftone/frontend/ht_controller.h"

#include <utility>

#include "base/util/arithmetic.h"
#include "base/util/kova_exception.h"
#include "halftone/frontend/setup/ink_sets.h"

namespace kova::halftone {
namespace {

BufferOwner OwnerOf(const HtInitParam& init) {
    return init.ht_caller_buffers == 1 ? BufferOwner::Caller : BufferOwner::Controller;
}

EngineChoice ChoiceOf(const HtInitParam& init) {
    if (OwnerOf(init) == BufferOwner::Controller) return {.use_nqm = true, .use_cpr = false};
    return {.use_nqm = init.ht_use_nqm != 0, .use_cpr = init.ht_use_cpr != 0};
}

bool CanReadParameters(const HtInitParam& init) {
    return init.m_getValueFunc && init.m_getValueParam;
}

int64_t WholeLinePairs(int32_t lines) {
    return lines > 0 ? RoundUp<int64_t>(lines, HT_PROCESS_LINES) : HT_PROCESS_LINES;
}

KovaErrorCode StoreProduct(int32_t* size, std::initializer_list<int64_t> factors) {
    if (!size) return KOVA_ERR_PARAM;
    const std::optional<int32_t> product = CheckedProduct(factors);
    *size = product.value_or(0);
    return product ? KOVA_OK : KOVA_ERR_MEMORY;
}

}  // namespace

HtController::HtController(const HtInitParam& init)
    : m_Engines(ChoiceOf(init), m_Logger), m_Bands(OwnerOf(init), m_Logger) {}

KovaErrorCode HtController::Initialize(const HtInitParam& init) {
    if (!CanReadParameters(init)) return KOVA_ERR_INTERNAL;
    const SetupRequest request(init, m_Logger);
    m_Logger.SetInkCounts(static_cast<int32_t>(request.Params().Ints(PARAM_SRC_INKSET_ALL).size()),
                          static_cast<int32_t>(request.Params().Ints(KVIDS32_PRT_INKSET_ALL).size()));

    const bool needs_engines = NeedsNewEngines(request);
    const bool needs_resources = m_Resources && m_Resources->HasChanged(request.Params());
    if (needs_engines || needs_resources) m_Engines.DestroyEngines();
    if (needs_resources) DeleteResource();

    const InkSets inks = ReadInkSets(request);
    if (!m_Resources) InitializeResource(request);
    if (m_Engines.AreMissing()) m_Engines.Start(request, inks.printer, *m_Resources);

    LineLayout layout = MakeLineLayout(request, inks, m_Engines.Records());
    CccMask mask;
    if (request.IsHalftonedAlready()) {
        // The caller copies the dots itself and only asks for sizes and the ink order.
        Terminate();
    } else {
        mask = CccMask::SetupColourConvertChannels(request, layout);
    }
    m_Bands.Configure(std::move(layout), std::move(mask));
    return KOVA_OK;
}

KovaErrorCode HtController::ReInitCheck(const HtInitParam* init, int32_t* need) {
    if (!init || !need) return KOVA_ERR_PARAM;
    *need = 1;
    if (!CanReadParameters(*init)) return KOVA_ERR_PARAM;
    *need = NeedsNewEngines(SetupRequest(*init, m_Logger)) ? 1 : 0;
    return KOVA_OK;
}

bool HtController::NeedsNewEngines(const SetupRequest& request) const {
    return !m_Engines.Records().Match(request) ||
           request.Params().Text(PARAM_RESOURCE_DIRECTORY) != m_ResourceDirectory ||
           !m_Engines.Options().Match(request);
}

void HtController::InitializeResource(const SetupRequest& request) {
    m_Logger.LogText("InitializeResource()");
    const ResourceSource source = ReadResourceSource(request.Params());
    m_ResourceDirectory = source.directory;
    m_Resources = std::make_unique<ResourceManager>();
    if (const KovaErrorCode result = m_Resources->Open(source, request.Init()))
        request.Fail(result, "HT: resource initialize error\n");
}

void HtController::DeleteResource() {
    m_Logger.LogText("DeleteResource()");
    m_Resources.reset();
}

void HtController::Terminate() {
    m_Engines.DestroyEngines();
    DeleteResource();
}

KovaErrorCode HtController::StartPage(const HtSwitch* switching) {
    if (const KovaErrorCode result = m_Engines.StartPage(switching)) return result;
    return m_Engines.PixelEngine() ? m_Bands.StartPage() : KOVA_OK;
}

KovaErrorCode HtController::EndPage() {
    m_Bands.EndPage();
    return m_Engines.EndPage();
}

KovaErrorCode HtController::ConvertColor(HtDoParam* param, HtDoOutput* output) {
    NqmEngine* engine = m_Engines.PixelEngine();
    return engine ? m_Bands.ConvertColor(*engine, param, output) : KOVA_OK;
}

KovaErrorCode HtController::Halftone(HtDoParam* param, HtDoOutput* output) {
    NqmEngine* engine = m_Engines.PixelEngine();
    return engine ? m_Bands.Halftone(*engine, param, output) : KOVA_OK;
}

KovaErrorCode HtController::HalftoneRemainder(HtDoOutput* output) {
    NqmEngine* engine = m_Engines.PixelEngine();
    return engine ? m_Bands.HalftoneRemainder(*engine, output) : KOVA_OK;
}

KovaErrorCode HtController::GetInkBufferSize(int32_t* size, int32_t lines, int32_t inks) const {
    return StoreProduct(size, {WholeLinePairs(lines), m_Bands.Layout().width, InksOrAll(inks)});
}

KovaErrorCode HtController::GetOutputBufferSize(int32_t* size, int32_t lines, int32_t inks) const {
    return StoreProduct(size,
                        {lines > 0 ? lines : HT_PROCESS_LINES, m_Bands.Layout().OutputLineBytes(), InksOrAll(inks)});
}

KovaErrorCode HtController::GetInputBufferSize(int32_t* size, int32_t lines) const {
    return StoreProduct(size, {WholeLinePairs(lines), m_Bands.Layout().InputLineBytes()});
}

KovaErrorCode HtController::GetIntentBufferSize(int32_t* size, int32_t lines) const {
    return StoreProduct(size, {WholeLinePairs(lines), m_Bands.Layout().width});
}

KovaErrorCode HtController::GetCCCBufferSize(int32_t* size, int32_t lines) const {
    return StoreProduct(size, {WholeLinePairs(lines), m_Bands.CccWidth(), sizeof(int32_t)});
}

KovaErrorCode HtController::GetInputBufferExpansion(int32_t* expansion) const {
    if (m_Bands.Owner() == BufferOwner::Controller) return KOVA_OK;
    return StoreProduct(expansion, {m_Bands.Layout().expansion});
}

}  // namespace kova::halftone
