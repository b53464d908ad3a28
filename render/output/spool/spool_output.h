#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "include/kova/kova.h"
#include "render/output/spool/spool_buffer.h"
#include "render/params/api_logger.h"

namespace kova::render {

// What the host gave at instance creation.
struct HostCallback {
    int32_t spool_func_type = KOVA_SPOOL_BYTES;
    KovaCallback function = nullptr;
    void* user_data = nullptr;

    bool TakesPlanes() const {
        return spool_func_type == KOVA_SPOOL_INK_AMOUNT || spool_func_type == KOVA_SPOOL_HALFTONE;
    }
};

// The only road to the host's callback. Bytes are delivered at once, or through a ring while the buffer runs.
// Whatever the host refuses comes out as KOVA_ERR_OUTPUT, from the call that wrote it or, with the ring, a later one.
class SpoolOutput {
public:
    explicit SpoolOutput(const HostCallback& host);

    const HostCallback& Host() const { return m_Host; }

    KovaErrorCode Write(std::span<const uint8_t> bytes);
    // Calls CallBack_Halftone or CallBack_InkAmount, never through the ring.
    KovaErrorCode WritePlanes(const RasterPlanes& raster);

    // The tag of the bytes written from now on. A change waits until the earlier ones have been delivered.
    KovaErrorCode SetTag(int32_t tag);
    int32_t Tag() const { return m_Tag; }

    // Starts a ring of that many megabytes, if any. Each size that cannot be had lowers the value, in the end to 0.
    // After a failure delivery is direct.
    KovaErrorCode StartBuffer(int32_t* megabytes);
    KovaErrorCode StopBuffer() { return m_Buffer.Stop(); }

    // A marker separates the output of two operations; cancelling cuts the queue at the next one.
    KovaErrorCode PushMarker() { return ResultOf(m_Buffer.PushMarker()); }
    KovaErrorCode DropAfterMarker() { return ResultOf(m_Buffer.DropAfterMarker()); }
    KovaErrorCode WaitDrained() { return ResultOf(m_Buffer.WaitEmpty()); }

    // A job that has lost bytes or state that it cannot make again cannot go on: every later call of the job fails.
    void LoseJob() { m_JobLost = true; }
    bool JobLost() const { return m_JobLost; }

    // Counts the writes handed on to the host or queued for it, refused ones included. A call that fails for want of
    // memory after this has moved cannot be made again, since what went out cannot be taken back.
    uint64_t HandedOn() const { return m_HandedOn; }

private:
    static KovaErrorCode ResultOf(bool accepted) { return accepted ? KOVA_OK : KOVA_ERR_OUTPUT; }

    bool CallHost(std::span<const uint8_t> bytes) const;

    const HostCallback m_Host;
    int32_t m_Tag = 0;  // changed only while the ring is empty, so the writer reads it without a lock
    SpoolBuffer m_Buffer;
    std::atomic<uint64_t> m_HandedOn = 0;  // also written by the threads of a band
    bool m_JobLost = false;
};

}  // namespace kova::render
