/*
 * Runs print pages through the engine. Initialize derives the geometry, starts a new job when it
 * has changed and opens a page; DoMicroWeave and MoveDown then feed that page, and Terminate ends
 * the job. The geometry, page inks and band size found in Initialize are kept for the calls that
 * follow. Failures travel as exceptions inside and become error codes before an export returns.
 */
#include "microweave/microweave_context.h"

#include <algorithm>

#include "base/util/kova_exception.h"
#include "microweave/command_parameters.h"

namespace kova::microweave {
namespace {

constexpr JobIdentifier JOB_IDENTIFIER{.version_major = 1, .version_minor = 5};
constexpr std::array<int8_t, MAX_INKS> NO_SHIFTS{};
// KOVA_KG feeds the paper itself, once all layers of a band are out.
constexpr CommandOption COMMAND_OPTION{.flags = OPTION_NO_VERTICAL_MOVE};
// Also the size of the pointer array in DrawLines, and small enough for the engine's 16-bit line
// count.
constexpr int32_t LINES_PER_CALL = 2;

// Answers 1 because 0 would tell the engine that the write was refused.
int32_t KOVA_CALL DiscardBytes(void*, const uint8_t*, int32_t) {
    return 1;
}

// Turns a step without a result into an error code, for callers that must still do something after
// a failure.
template <typename Step>
KovaErrorCode Attempt(Step&& step) {
    return CatchErrors([&] {
        step();
        return KOVA_OK;
    });
}

}  // namespace

MicroweaveContext::~MicroweaveContext() {
    // Output still pending is dropped. After Terminate there is no job left and this does nothing.
    EndJob(false);
}

// Runs the body of an export whose record is open, and closes the record.
template <typename Body>
KovaErrorCode MicroweaveContext::RunLogged(Body&& body) {
    // Exceptions become a code here, so the record is closed on failure too.
    const KovaErrorCode result = CatchErrors(body);
    m_Logger.Return(result);
    return result;
}

KovaErrorCode MicroweaveContext::Initialize(MwInitParam* init) {
    // The log has to be set before the record is opened, because it arrives in the same init
    // record.
    if (init) m_Logger.SetLog(init->log);
    m_Logger.Initialize(init);
    return RunLogged([&] {
        // The inner Attempt stops an exception from SetUp here. Without it the throw would leave
        // this body and skip the EndJob below.
        const KovaErrorCode result = init ? Attempt([&] { SetUp(*init); }) : KOVA_ERR_INTERNAL;
        if (result != KOVA_OK) EndJob(false);
        return result;
    });
}

void MicroweaveContext::SetUp(MwInitParam& init) {
    const CallbackParameters parameters(init.m_getValueFunc, init.m_getValueParam);
    // The stored geometry starts out all zero and a derived one has resolutions of at least 1, so
    // the first call always finds a change and starts a job.
    if (SyncParameters(init, parameters)) {
        // The old job sends its pending output before StartJob replaces the output record.
        if (const KovaErrorCode result = EndJob(true); result != KOVA_OK) throw KovaException(result);
        StartJob(init, parameters);
    }
    if (!WritePageParameters(parameters, m_Geometry, *init.p_base_info)) throw KovaException(KOVA_ERR_INTERNAL);

    // A missing page kind counts as cut paper, which begins a new page on every Initialize. For
    // the other kinds a page that is still open goes on, with the inks and band size it began
    // with.
    const bool page_goes_on = parameters.Int(PARAM_PAGE_KIND).value_or(KOVA_PAGE_CUT_PAPER) != KOVA_PAGE_CUT_PAPER;
    if (!page_goes_on || !m_Engine.IsPageOpen()) BeginPage(init, parameters);
    init.rasterUnit = m_BandRasters;
}

bool MicroweaveContext::SyncParameters(const MwInitParam& init, const CallbackParameters& parameters) {
    const auto geometry = DeriveJobGeometry(init, parameters);
    if (!geometry) throw KovaException(KOVA_ERR_INTERNAL);
    const bool changed = *geometry != m_Geometry;
    m_Geometry = *geometry;
    return changed;
}

void MicroweaveContext::OpenResources(const CallbackParameters& parameters) {
    // The halftone path stands in when no microweave path is given; with neither, the job cannot
    // start.
    std::string_view path = parameters.Text(PARAM_MICROWEAVE_RESOURCE_PATH);
    if (path.empty()) path = parameters.Text(PARAM_HALFTONE_RESOURCE_PATH);
    if (path.empty()) throw KovaException(KOVA_ERR_PARAM);

    m_Cache.emplace().SetPath(path);
    // The environment points into this object's own cache, so the context must stay at one
    // address.
    m_Environment.resource_context = &*m_Cache;
    m_Environment.table_context = &*m_Cache;
    UnpackResource();
}

// The packed bytes stay on loan until the return, since both engine calls read them. The unpacked
// block is stored under the same key. An empty resource is no error here and leaves the cache as
// it is.
void MicroweaveContext::UnpackResource() {
    const ResourceLoan packed(m_Environment, m_Environment.resource_context, WEAVE_RESOURCE_KEY);
    if (packed.Bytes().empty()) return;
    MicroweaveResourceCache::Block unpacked(static_cast<size_t>(m_Engine.GetResourceDataSize(packed.Bytes())));
    m_Engine.DecompressResource(packed.Bytes(), unpacked);
    m_Cache->Store(WEAVE_RESOURCE_KEY, std::move(unpacked));
}

// A count that does not fit stays one that the engine refuses.
int16_t MicroweaveContext::InkCount() const {
    // A plain cast would turn 65537 into 1, a count that looks valid; clamping gives 32767.
    return static_cast<int16_t>(std::clamp<int64_t>(m_Geometry.ink_count, INT16_MIN, INT16_MAX));
}

void MicroweaveContext::StartJob(const MwInitParam& init, const CallbackParameters& parameters) {
    // The cache is opened for the first job and kept for later ones.
    if (!m_Cache) OpenResources(parameters);
    // The environment keeps a pointer to this member, and RasterOut reads it on each write. EndJob
    // can therefore redirect the output just by changing the member.
    m_RasterOut = {init.rasterOutParam, init.rasterOut};
    m_Environment.raster_out_record = &m_RasterOut;
    WriteUnitParameters(parameters, m_Geometry);

    m_Engine.StartJob(JOB_IDENTIFIER, {m_Geometry.line_bytes, m_Geometry.length, InkCount()},
                      {.p_shift = NO_SHIFTS.data(), .instruction = INSTRUCTION_SIMPLE_TRANSFORM});
    const auto header_form = static_cast<uint8_t>(parameters.Int(PARAM_RASTER_HEADER_FORM).value_or(0));
    m_Engine.SetValue(SetKind::ESCi_FORM, &header_form);
    m_Engine.SetValue(SetKind::HEAD_NO, &init.headNo);
    m_Engine.SetValue(SetKind::COMMAND_OPTION, &COMMAND_OPTION);
}

void MicroweaveContext::BeginPage(const MwInitParam& init, const CallbackParameters& parameters) {
    // The page before must be closed first; at the start of a new job there is none.
    if (m_Engine.IsPageOpen()) m_Engine.EndPage();

    const int32_t bit_length = parameters.Int(IDS32_H_PRT_BIT_P_COLOR).value_or(0);
    m_Engine.SetValue(SetKind::BITLEN, &bit_length);
    m_Engine.GetValue(GetKind::BAND_RASTERS, &m_BandRasters);

    // Cleared so that no code of the page before remains in a slot that the query leaves unfilled.
    m_PageInks = {};
    LayersInkCode query{init.p_base_info->out_group_info_num, init.inkNum, init.ht_inkCode, InkCount(),
                        m_PageInks.data()};
    // The codes land in m_PageInks, which StartPage needs next and Flush uses again.
    m_Engine.GetValue(GetKind::LAYERS_INK_CODE, &query);
    m_Engine.StartPage(0, m_PageInks.data());
}

KovaErrorCode MicroweaveContext::DoMicroWeave(const MwDoParam* param) {
    m_Logger.DoMicroWeave(param);
    return RunLogged([&] {
        if (!param) return KOVA_ERR_PARAM;
        // Lines halftoned at a lower resolution than the printer's would be read past their end.
        if (param->data && param->inkNum > 0 && param->size / param->inkNum < m_Geometry.line_bytes)
            return KOVA_ERR_PARAM_OUTRANGE;
        // Just a page end without data closes the page. When data comes along, the lines are drawn
        // and the page stays open.
        if (param->bPageEnd == 1 && !param->data)
            m_Engine.EndPage();
        else
            DrawLines(*param);
        return KOVA_OK;
    });
}

// Hands the lines over in pairs. With 4000 bytes, inkNum 4, three lines and vPosition 10, the
// stride is 1000: the lines at 0 and 1000 go out at position 10, then the one at 2000 alone at 12.
void MicroweaveContext::DrawLines(const MwDoParam& param) {
    const auto stride = static_cast<ptrdiff_t>(param.inkNum != 0 ? int64_t{param.size} / param.inkNum : 0);
    for (int32_t first = 0; first < param.htLineNum;) {
        const int32_t count = std::min(LINES_PER_CALL, param.htLineNum - first);
        std::array<const uint8_t*, LINES_PER_CALL> lines{};
        // Without data the pointers stay null, but the engine is still called for these lines.
        for (int32_t i = 0; param.data && i < count; ++i) lines[i] = param.data + (first + i) * stride;
        // A position past the last raster stays one that the engine refuses.
        const auto position = static_cast<int32_t>(std::min<int64_t>(int64_t{param.vPosition} + first, INT32_MAX));
        m_Engine.DrawData({lines.data(), param.inkOffset, static_cast<int16_t>(count), position});
        first += count;
    }
}

KovaErrorCode MicroweaveContext::MoveDown(int32_t rasters, int32_t position) {
    m_Logger.Call("MWIF_MoveDown");
    return RunLogged([&] {
        const RasterData no_lines{nullptr, 0, static_cast<int16_t>(rasters), position};
        // Every failure is reduced to KOVA_ERR_INTERNAL; the engine's own code shows up just in
        // the logs.
        return Attempt([&] { m_Engine.DrawData(no_lines); }) == KOVA_OK ? KOVA_OK : KOVA_ERR_INTERNAL;
    });
}

// Ends the page and opens another with the inks of the last BeginPage. If ending fails, no new
// page is opened. No record is written for the export itself, just those of the two engine calls.
KovaErrorCode MicroweaveContext::Flush() {
    return Attempt([&] {
        m_Engine.EndPage();
        m_Engine.StartPage(0, m_PageInks.data());
    });
}

KovaErrorCode MicroweaveContext::Terminate(bool send_pending) {
    m_Logger.Call("MWIF_Terminate");
    return RunLogged([&] { return EndJob(send_pending); });
}

KovaErrorCode MicroweaveContext::EndJob(bool send_pending) {
    if (!m_Engine.HasJob()) return KOVA_OK;
    // Must come before the page is ended, so that whatever the engine writes while closing it is
    // dropped. The redirection lasts until StartJob sets the output again.
    if (!send_pending) m_RasterOut.write = DiscardBytes;
    // The failure is caught and kept, so that the job is ended even when its page could not be.
    const KovaErrorCode result = m_Engine.IsPageOpen() ? Attempt([&] { m_Engine.EndPage(); }) : KOVA_OK;
    m_Engine.EndJob();
    return result;
}

}  // namespace kova::microweave
