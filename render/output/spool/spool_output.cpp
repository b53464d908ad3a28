#include "render/output/spool/spool_output.h"

#include "base/util/arithmetic.h"

namespace kova::render {
namespace {

constexpr int64_t MEGABYTE = 1 << 20;
constexpr int32_t RETRY_STEP_MEGABYTES = 50;

}  // namespace

SpoolOutput::SpoolOutput(const HostCallback& host)
    : m_Host(host), m_Buffer([this](std::span<const uint8_t> bytes) { return CallHost(bytes); }) {}

KovaErrorCode SpoolOutput::Write(std::span<const uint8_t> bytes) {
    ++m_HandedOn;
    return ResultOf(m_Buffer.IsRunning() ? m_Buffer.Push(bytes) : CallHost(bytes));
}

KovaErrorCode SpoolOutput::WritePlanes(const RasterPlanes& raster) {
    if (!m_Host.function || !m_Host.TakesPlanes()) return KOVA_ERR_OUTPUT;
    ++m_HandedOn;
    const auto callback = reinterpret_cast<CallBack_Halftone>(m_Host.function);
    return ResultOf(callback(m_Host.user_data, raster.pp_data, raster.ink_num, raster.p_ink_order, &raster.data_rect,
                             raster.bit_per_pixel, raster.bytes_for_next_line, raster.layer_number) != 0);
}

KovaErrorCode SpoolOutput::SetTag(int32_t tag) {
    if (tag == m_Tag) return KOVA_OK;
    const KovaErrorCode code = WaitDrained();
    m_Tag = tag;
    return code;
}

KovaErrorCode SpoolOutput::StartBuffer(int32_t* megabytes) {
    // A job that failed to start may have left its writer running.
    m_Buffer.Stop();
    if (m_Host.TakesPlanes() || !megabytes || *megabytes == 0) return KOVA_OK;

    for (; *megabytes >= 1; *megabytes -= RETRY_STEP_MEGABYTES) {
        const auto size = CheckedProduct({*megabytes, MEGABYTE});
        const KovaErrorCode code = size ? m_Buffer.Start(static_cast<size_t>(*size)) : KOVA_ERR_MEMORY;
        if (code != KOVA_ERR_MEMORY) return code;
    }
    *megabytes = 0;
    return KOVA_ERR_MEMORY;
}

bool SpoolOutput::CallHost(std::span<const uint8_t> bytes) const {
    if (!m_Host.function || m_Host.TakesPlanes()) return false;
    const auto length = static_cast<int32_t>(bytes.size());
    if (m_Host.spool_func_type == KOVA_SPOOL_TAGGED) {
        return reinterpret_cast<TaggedSpoolFunc>(m_Host.function)(m_Host.user_data, bytes.data(), length, m_Tag) != 0;
    }
    return reinterpret_cast<SpoolFunc>(m_Host.function)(m_Host.user_data, bytes.data(), length) != 0;
}

}  // namespace kova::render
