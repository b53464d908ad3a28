#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

#include "base/platform/thread.h"
#include "include/kova/kova.h"

namespace kova::render {

// A ring of records between the host's thread, which calls everything here, and a writer thread that delivers them.
// A record is a 32-bit length and that many bytes; one that wraps at the ring's end is delivered in two pieces.
//
// A refused delivery drops all that is queued. The next call that returns a bool then returns false, once.
class SpoolBuffer {
public:
    // Hands bytes to the host; false when it refuses them.
    using Deliver = std::function<bool(std::span<const uint8_t>)>;

    explicit SpoolBuffer(Deliver deliver) : m_Deliver(std::move(deliver)) {}
    ~SpoolBuffer() { Stop(); }

    // Stops any running writer first. KOVA_ERR_MEMORY when there is no room for the ring.
    KovaErrorCode Start(size_t ring_size);
    // Delivers what is queued, ends the writer and frees the ring.
    KovaErrorCode Stop();
    bool IsRunning() const { return m_Ring != nullptr; }

    // Needs a running writer. Waits for room; a record that the ring could never hold is delivered on this thread.
    bool Push(std::span<const uint8_t> bytes);

    // These succeed at once without a running writer.
    bool PushMarker();
    bool WaitEmpty();
    // Waits while the records before the next marker are delivered, and drops those behind it.
    bool DropAfterMarker();

private:
    using Lock = std::unique_lock<std::mutex>;

    bool WaitSpace(Lock& lock, size_t size);
    bool Append(int32_t length_word, std::span<const uint8_t> bytes);
    size_t CopyIn(size_t position, std::span<const uint8_t> bytes);

    KovaErrorCode RunWriter();
    int32_t LengthWordAt(size_t position) const;
    bool DeliverRange(size_t position, size_t size) const;

    Deliver m_Deliver;
    std::unique_ptr<uint8_t[]> m_Ring;
    size_t m_Size = 0;

    // The producer copies into free space and the writer reads committed records, both without the lock.
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    size_t m_ReadPosition = 0;
    size_t m_Used = 0;
    bool m_StopRequested = false;
    bool m_DropRequested = false;
    bool m_Refused = false;

    platform::ThreadRecord m_Writer;
};

}  // namespace kova::render
